#include "engine/ui/Sprite.h"

#include <atomic>

namespace qb {

uint64_t PixelImage::NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

std::shared_ptr<Sprite> Sprite::FromImage(std::string name, std::shared_ptr<PixelImage> img, Vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    if (img) s->rect = {0, 0, float(img->width), float(img->height)};
    s->image = std::move(img);
    s->pivot = pivot;
    return s;
}

}  // namespace qb
