// The pass box's show, opening and reset animations, and the delayed between-level ad.
#include "game/quiz/PassBox.h"

#include "engine/core/Format.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameCommon.h"
#include "game/quiz/LevelPacing.h"
#include "game/ui/TapCue.h"

namespace qb {

namespace {
void SetAlpha(Graphic* g, float a) {
    if (g) g->color = Color(1, 1, 1, a);
}
}  // namespace

void PassBox::Show() {
    gameObject()->SetActive(true);
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        TweenFade(canvasGroup, 1, 0.25f).SetDelay(0.1f);
    }
    CallLater("DelayShowAd", 0.5f, [this] { DelayShowAd(); });
    // The level counter has already moved on: 2 means this is the first level ever cleared.
    const bool firstEver = GameCommon::level() == 2;
    if (tapExp) tapExp->SetActive(firstEver);
    // The first-level hint has its own hand; every other time the plain cue says where to tap.
    if (tapCue && !firstEver) tapCue->Show();
}

void PassBox::Hide() {
    if (tapCue) tapCue->Hide();
    if (canvasGroup) canvasGroup->alpha = 0;
    gameObject()->SetActive(false);
}

void PassBox::SetTimeText(int n) {
    if (text) text->text = Format("X{0}", n);
}

void PassBox::BoxAnim() {
    if (tapCue) tapCue->Hide();
    if (hat) TweenLocalMoveY(hat, 150, 0.65f);
    if (shadow) TweenFade(shadow, 0, 0.1f);
    if (hat1) TweenFade(hat1, 0, 0.35f).SetEase(Ease::InQuad).SetDelay(0.1f);
    if (hat2) TweenFade(hat2, 1, 0.35f).SetEase(Ease::OutQuad).SetDelay(0.3f);
    if (card) TweenScale(card, 1, 0.3f).SetDelay(0.25f);
    if (hikari) {
        TweenFade(hikari, 1, 0.45f).SetDelay(0.2f);
        spin_.Kill();
        // A steady clockwise turn: each quarter turn is added to where the rays already are.
        spin_ = TweenLocalRotate(hikari->transform(), -90, 0.6f, RotateMode::FastBeyond360)
                    .SetRelative()
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Incremental)
                    .SetDelay(0.2f);
    }
    CallLater("ResetBoxAnim", 3, [this] { ResetBoxAnim(); });
}

void PassBox::ResetBoxAnim() {
    spin_.Kill();
    if (hat) hat->SetLocalPosition({0, 20});
    SetAlpha(hat1, 1);
    SetAlpha(shadow, 1);
    SetAlpha(hat2, 0);
    SetAlpha(hikari, 0);
    if (card) card->localScale = {0, 0, 1};
    Hide();
}

void PassBox::DelayShowAd() {
    if (LevelPacing::PassesNow() && LevelPacing::IsDelay()) LevelPacing::ShowDelayAd();
}

}  // namespace qb
