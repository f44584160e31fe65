#include "engine/ui/ProgressImg.h"

#include "engine/ui/RectTransform.h"

namespace qb {

void ProgressImg::Awake() {
    RectTransform* rt = transform();
    // Moving the pivot to the left edge keeps the bar where the layout put it.
    Vec2 size = rt->rectSize();
    rt->anchoredPosition.x += (0.0f - rt->pivot.x) * size.x;
    rt->anchoredPosition.y += (0.5f - rt->pivot.y) * size.y;
    rt->pivot = {0.0f, 0.5f};
    width = rt->sizeDelta.x;
    height = rt->sizeDelta.y;
}

void ProgressImg::UpdateProgress(float progress) { transform()->sizeDelta = {width * progress, height}; }

}  // namespace qb
