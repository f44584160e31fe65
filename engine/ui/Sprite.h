// Decoded pictures and the sprites cut from them; the renderer uploads them on first draw.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace qb {

struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // row-major from the top row, 4 bytes a pixel, straight alpha
    uint64_t id = 0;            // unique per image, for texture caches
    static uint64_t NextId();
};

struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

struct Sprite {
    std::string name;
    std::shared_ptr<PixelImage> image;
    Rect rect;  // pixels within the image, y from the bottom
    Vec2 pivot{0.5f, 0.5f};
    Border border;  // nine-slice insets in pixels
    float pixelsPerUnit = 100;
    Vec2 size() const { return {rect.w, rect.h}; }
    static std::shared_ptr<Sprite> FromImage(std::string name, std::shared_ptr<PixelImage> img,
                                             Vec2 pivot = {0.5f, 0.5f});
};
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace qb
