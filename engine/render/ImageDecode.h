// Picture decoding: PNG and JPEG through SDL2_image, WebP through libwebp.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"

namespace qb {

// Pictures bigger than this are refused before any pixel memory is taken (64 MB as RGBA).
constexpr uint64_t kMaxImagePixels = uint64_t(4096) * 4096;

// Empty when a PNG, JPEG or WebP is whole and sound enough to hand to a decoder (signature, every
// chunk inside the buffer, PNG CRCs and IEND, the declared size within kMaxImagePixels),
// otherwise why not. Any other format is refused. Decoders can loop for ever on a cut-off file.
std::string CheckImageStructure(const uint8_t* data, size_t size);

// The picture's size from its header alone (PNG IHDR, JPEG frame header, WebP header), without
// decoding; false when the bytes do not start a PNG, JPEG or WebP whose size can be read there.
bool ReadImageSize(const uint8_t* data, size_t size, int& width, int& height);

// Both decoders run CheckImageStructure first.
std::shared_ptr<PixelImage> DecodeImage(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
// WebP only; error names the decoder's status (such as "VP8_STATUS_BITSTREAM_ERROR").
std::shared_ptr<PixelImage> DecodeWebP(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

}  // namespace qb
