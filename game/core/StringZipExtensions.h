// gzip of strings (UTF-8 only: the game has no other text encoding).
#pragma once
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace qb {

class StringZipExtensions {
public:
    static std::vector<uint8_t> Compress(const std::string& text);
    // "" and a log line when the bytes are not a gzip stream.
    static std::string DecompressToString(const std::vector<uint8_t>& bytes);
    static std::vector<uint8_t> ReadAllBytes(std::istream& reader);

    // A question file is well under a megabyte; a stream that inflates past this is refused.
    static constexpr size_t kMaxInflatedBytes = 16u << 20;
    // gunzip of a whole buffer (several members allowed); nullopt with the reason on failure.
    static std::optional<std::string> Gunzip(const uint8_t* data, size_t size, std::string* error = nullptr,
                                             size_t maxOut = kMaxInflatedBytes);
};

}  // namespace qb
