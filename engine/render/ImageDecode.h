// Picture decoding: PNG and JPEG through SDL2_image, WebP through libwebp.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"

namespace qb {

std::shared_ptr<PixelImage> DecodeImage(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
// WebP only; error names the decoder's status (such as "VP8_STATUS_BITSTREAM_ERROR").
std::shared_ptr<PixelImage> DecodeWebP(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

}  // namespace qb
