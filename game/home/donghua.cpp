/*
 * Starts a looping tween, chosen by Type, when the object is enabled. Kinds 0 to 2 keep their
 * handle in tween, through which OnDisable and Pause halt them and Restart begins them again.
 * suDongh is separate and plays once.
 */
#include "game/home/donghua.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace qb {

void donghua::OnEnable() {
    // A kept tween is started over rather than built a second time on the same transform.
    if (tween.IsActive()) {
        tween.Restart();
        return;
    }
    RectTransform* rt = transform();
    switch (Type) {
        case 0:
            // A zerotype of 2 makes two turns in 10 s, -1 one turn backwards. Each loop starts
            // over from the first angle, so only whole turns join without a jump.
            tween = TweenLocalRotate(rt, zerotype * 360.f, 10.f, RotateMode::FastBeyond360)
                        .SetEase(Ease::Linear)
                        .SetLoops(-1, LoopType::Restart);
            break;
        case 1:
            if (auto* g = GetComponent<Graphic>()) {
                tween = TweenFade(g, 0.f, 1.f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
            } else {
                Log::Warning("donghua: nothing to fade on " + gameObject()->name);
            }
            break;
        case 2:
            // Set just below 1 so that the yoyo swings evenly around it, from 0.99 to 1.01 and
            // back, 1.6 s each way.
            rt->localScale = {1, 0.99f, 1};
            tween = TweenScaleY(rt, 1.01f, 1.6f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
            break;
        case 3: {
            // Not kept: built anew each time it shows.
            auto seq = Tweens::Sequence();
            seq.Append(TweenScale(rt, 1.05f, 0.3f).SetEase(Ease::Linear));
            seq.Append(TweenScale(rt, 0.95f, 0.3f).SetEase(Ease::Linear));
            seq.Append(TweenScale(rt, 1.f, 0.3f).SetEase(Ease::Linear));
            seq.SetLoops(-1, LoopType::Restart).SetTarget(rt);
            break;
        }
        default: Log::Warning("donghua: unknown kind " + std::to_string(Type)); break;
    }
}

void donghua::OnDisable() { tween.Pause(); }

void donghua::Pause() { tween.Pause(); }

void donghua::Restart() { tween.Restart(); }

void donghua::suDongh() {
    RectTransform* rt = transform();
    auto seq = Tweens::Sequence();
    seq.Append(TweenScaleY(rt, 1.05f, 0.1f).SetEase(Ease::Linear));
    seq.Append(TweenScaleY(rt, 0.95f, 0.1f).SetEase(Ease::Linear));
    // Ends at 1, so the height returns to normal after 0.3 s.
    seq.Append(TweenScaleY(rt, 1.f, 0.1f).SetEase(Ease::Linear));
    seq.SetTarget(rt);
}

}  // namespace qb
