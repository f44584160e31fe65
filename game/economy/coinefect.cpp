// The landing flash of a flying icon.
#include "game/economy/coinefect.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace qb {

// Scale and colour are set back first, since a finished run leaves them at s and alpha 0. Both
// tweens take 0.35 s, as long as Theme_CoinAnim::Land keeps the icon.
void coinefect::OnEnable() {
    auto* img = GetComponent<Image>();
    transform()->localScale = Vec3::One();
    TweenScale(transform(), s, 0.35f).SetEase(Ease::OutSine);
    if (img) {
        img->color = Color{1, 1, 1, 0.8f};
        TweenColor(img, Color{1, 1, 1, 0}, 0.35f).SetEase(Ease::InQuad);
    }
}

}  // namespace qb
