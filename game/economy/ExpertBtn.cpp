// The collection button and its arrow.
#include "game/economy/ExpertBtn.h"

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/ExpertManager.h"
#include "game/ui/AudioManager.h"

namespace qb {

// Shows or hides the arrow according to ExpertManager and keeps its animation repeating. OnEnable
// does both: Check decides on visibility, then ArrowLoop restarts ArrowAnim at a fixed interval.
// The loop does not call Check, so a change in the cards shows only when Check runs again.
ExpertBtn* ExpertBtn::single = nullptr;

void ExpertBtn::Awake() { single = this; }

void ExpertBtn::OnDestroy() {
    if (single == this) single = nullptr;
}

void ExpertBtn::OnEnable() {
    Check();
    StartCoroutine(ArrowLoop());
}

void ExpertBtn::Check() {
    if (!arrow) return;
    // Without a manager there is nothing to ask, so the arrow stays hidden.
    const bool up = ExpertManager::single && ExpertManager::single->isHasUpgrade();
    arrow->gameObject()->SetActive(up);
}

Routine ExpertBtn::ArrowLoop() {
    for (;;) {
        ArrowAnim();
        // Equals the length of one pass of ArrowAnim: 0.8 fade in + 1.5 hold + 0.35 fade out.
        // Change them together, or the next pass cuts the fade short or leaves a gap.
        co_await Seconds(2.65);
    }
}

void ExpertBtn::ArrowAnim() {
    if (!arrow) return;
    RectTransform* rt = arrow->transform();
    // The colour tween runs on the image and the move on its transform, so both are killed before
    // the start state is set.
    Tweens::Kill(arrow);
    Tweens::Kill(rt);
    arrow->color = Color(1, 1, 1, 0);
    rt->SetLocalPosition({150, 35});
    Image* a = arrow;
    TweenColor(arrow, Color::White(), 0.8f).OnComplete([a] {
        // Tweening white to white changes nothing visible; it only holds the arrow before the
        // fade.
        TweenColor(a, Color::White(), 1.5f).OnComplete([a] { TweenFade(a, 0.f, 0.35f); });
    });
    TweenLocalMove(rt, Vec2{150, 55}, 0.8f).SetEase(Ease::OutQuad);
}

void ExpertBtn::OnClick() {
    if (AudioManager::single) AudioManager::single->PlayClick();
    if (loadScene) loadScene("Expert");
}

}  // namespace qb
