/*
 * Holds pictures whose pixels can be decoded late, and wraps them in sprites. EnsurePixels reads
 * and decodes the file when pixels are missing, DropPixels frees them until the next call, and a
 * failure is remembered so that later calls return false at once. Atomic counters shared by all
 * images track decodes and live pictures.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Log.h"
#include "engine/render/ImageDecode.h"

namespace qb {

namespace {
std::atomic<uint64_t> gDecodes{0};
std::atomic<size_t> gAlive{0};
}  // namespace

uint64_t PixelImage::NextId() {
    // Starts at 1, so ids from here differ from the field's default of 0.
    static std::atomic<uint64_t> next{1};
    return next++;
}

PixelImage::PixelImage() { gAlive.fetch_add(1, std::memory_order_relaxed); }
PixelImage::~PixelImage() { gAlive.fetch_sub(1, std::memory_order_relaxed); }

uint64_t PixelImage::Decodes() { return gDecodes.load(std::memory_order_relaxed); }
size_t PixelImage::Alive() { return gAlive.load(std::memory_order_relaxed); }

bool PixelImage::EnsurePixels() {
    if (HasPixels()) return true;
    if (!encoded || failed_) return false;
    // Counts attempts, so a decode that fails is included.
    gDecodes.fetch_add(1, std::memory_order_relaxed);
    std::string why;
    std::shared_ptr<PixelImage> decoded;
    if (auto bytes = encoded()) decoded = DecodeImage(*bytes, &why);
    else why = "the file cannot be read any more";
    // A size mismatch is refused because sprite rects are cut from the width and height already
    // known.
    if (decoded && (decoded->width != width || decoded->height != height))
        why = "its pixels are " + std::to_string(decoded->width) + "x" + std::to_string(decoded->height) +
              ", its header said " + std::to_string(width) + "x" + std::to_string(height);
    else if (decoded) rgba = std::move(decoded->rgba);
    if (HasPixels()) return true;
    // Once: a broken file stays broken, and a frame must not retry it sixty times a second.
    failed_ = true;
    rgba.clear();
    Log::Warning("Sprite could not be decoded: " + label + " (" + why + ")");
    return false;
}

void PixelImage::DropPixels() {
    if (!encoded) return;
    rgba.clear();
    // clear() keeps the capacity; this asks for the memory itself back.
    rgba.shrink_to_fit();
}

std::shared_ptr<Sprite> Sprite::FromImage(std::string name, std::shared_ptr<PixelImage> img, Vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    // Must precede the move below, which leaves img empty. Without an image the rect keeps its
    // default.
    if (img) s->rect = {0, 0, float(img->width), float(img->height)};
    s->image = std::move(img);
    s->pivot = pivot;
    return s;
}

}  // namespace qb
