// gzip (RFC 1952) helpers over zlib, shared by the packer, the checker and the tests.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qbtools {

// One gzip member holding `data`; throws std::runtime_error if zlib fails.
std::string GzipCompress(std::string_view data);

// Inflates the gzip member at the start of `data`. Throws std::runtime_error on a damaged or
// truncated stream. When `trailing` is given it receives the number of bytes after the member.
std::string GzipDecompress(std::string_view data, std::size_t* trailing = nullptr);

// Inflates a zlib (RFC 1950) stream, as found in PNG image data.
std::string ZlibDecompress(std::string_view data);

}  // namespace qbtools
