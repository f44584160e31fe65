// One answer button of the quiz.
#include "game/quiz/Option.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/FlurryMsg.h"
#include "game/quiz/GameControl.h"
#include "game/ui/AudioManager.h"

namespace qb {

void Option::SetOutlines(float r, float g, float b, float a) {
    if (!optionText) return;
    auto outlines = optionText->gameObject()->GetComponents<Outline>();
    // Only the first two outlines are recoloured; a text with fewer is fine.
    for (size_t i = 0; i < outlines.size() && i < 2; ++i) outlines[i]->effectColor = Color(r, g, b, a);
}

// Buttons are reused between questions, so this also undoes the colour, hint and verdict marks
// left by the last one.
void Option::InitOption(const std::string& text) {
    option = text;
    if (optionText) optionText->text = text;
    if (optionBtn) optionBtn->sprite = blue;
    SetOutlines(0, 0.25f, 0.35f, 0.25f);
    SetMark(false);
    if (rightMark) rightMark->SetActive(false);
    if (wrongMark) wrongMark->SetActive(false);
}

void Option::SetShownNow(bool shown) {
    // A reveal still running or waiting out its delay would otherwise overwrite the scale set
    // here.
    Tweens::Kill(transform());
    const float s = shown ? 1.f : 0.f;
    transform()->localScale = Vec3{s, s, s};
}

// Sets no starting scale: the growth shows only if SetShownNow(false) shrank the button first.
void Option::Appear(float delay, std::function<void()> onShown) {
    Tweens::Kill(transform());
    auto t = TweenScale(transform(), 1.f, 0.25f).SetDelay(delay);
    if (onShown) t.OnComplete(std::move(onShown));
}

void Option::SetRight() {
    if (optionBtn) optionBtn->sprite = green;
    SetOutlines(0.35f, 0.1f, 0.25f, 0.25f);
    // The opposite mark goes off first, so the two verdict marks are not shown together.
    if (wrongMark) wrongMark->SetActive(false);
    if (rightMark) rightMark->SetActive(true);
}

void Option::SetWrong() {
    if (optionBtn) optionBtn->sprite = red;
    SetOutlines(0.45f, 0.15f, 0, 0.25f);
    if (rightMark) rightMark->SetActive(false);
    if (wrongMark) wrongMark->SetActive(true);
}

void Option::SetMark(bool show) {
    if (hintMark) hintMark->SetActive(show);
}

void Option::OnPointerClick(const PointerEvent&) {
    GameControl* gc = GameControl::single;
    // Taps count only while a question is running and unanswered. OnClickOption does not test this
    // itself.
    if (!gc || !gc->isStart || gc->isAnswered) return;
    OnClickOption();
}

void Option::OnClickOption() {
    GameControl* gc = GameControl::single;
    if (!gc) return;
    // Reported ahead of Check, so the category and question id are those the player tapped on.
    FlurryMsg::Report_ClickOption(gc->category, gc->questID, option);
    gc->Check(this);
    // isWin is read after Check, which has just been handed this button to judge.
    if (gc->isWin) {
        Log::Info("GREEN");
        if (AudioManager::single) AudioManager::single->PlaySound(AudioManager::single->hint);
        SetRight();
    } else {
        Log::Info("RED");
        if (AudioManager::single) AudioManager::single->PlaySound(AudioManager::single->fail);
        SetWrong();
    }
}

}  // namespace qb
