// The quiz-finished notice.
#include "game/quiz/QuizFinish.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace qb {

QuizFinish* QuizFinish::_instance = nullptr;

void QuizFinish::Awake() { _instance = this; }

void QuizFinish::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void QuizFinish::OnEnable() {
    if (zheim) zheim->color = Color(0, 0, 0, 0.6f);
    if (!panel) return;
    // Stops a shrink still running from Close, which would fight the pop-in over the scale and
    // then switch the notice off.
    anim_.Kill();
    anim_ = TweenScale(panel, 1.f, 0.3f).SetEase(Ease::OutBack);
}

void QuizFinish::Close() {
    // With no box to shrink there is no animation to wait for, so the notice goes off at once.
    if (!panel) {
        gameObject()->SetActive(false);
        return;
    }
    anim_.Kill();
    // The notice may be destroyed during the 0.3 s shrink; the callback checks through this handle
    // instead of using a bare this.
    Ref<QuizFinish> self(this);
    anim_ = TweenScale(panel, 0.f, 0.3f).OnComplete([self] {
        QuizFinish* q = self.Get();
        if (!q) return;
        if (q->zheim) q->zheim->color = Color(0, 0, 0, 0);
        q->gameObject()->SetActive(false);
    });
}

}  // namespace qb
