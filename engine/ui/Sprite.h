// Pictures and the sprites cut from them. A picture from a file knows its size from the file's
// header and decodes its pixels only when the renderer first needs them.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace qb {

struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // row-major from the top row, 4 bytes a pixel, straight alpha
    uint64_t id = 0;            // unique per image, for texture caches
    static uint64_t NextId();

    // Lazy pictures: the encoded file, read again whenever the pixels are wanted. Without it the
    // pixels in rgba are the only copy and are never dropped.
    std::function<std::optional<std::vector<uint8_t>>()> encoded;
    std::string label;  // for log lines

    PixelImage();
    ~PixelImage();
    PixelImage(const PixelImage&) = delete;
    PixelImage& operator=(const PixelImage&) = delete;

    bool HasPixels() const { return width > 0 && height > 0 && rgba.size() >= size_t(width) * size_t(height) * 4; }
    // Decodes a lazy picture when its pixels are not held; false (and one warning) when it cannot.
    bool EnsurePixels();
    // Frees the pixels of a lazy picture (once they live in a texture); they can come back.
    void DropPixels();
    bool failed() const { return failed_; }

    // Every decode of a lazy picture, and the pictures alive, since start (for tests and benchmarks).
    static uint64_t Decodes();
    static size_t Alive();

private:
    bool failed_ = false;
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
