// Golden box: progress step, box opening, card draw, coin credit and the way on.
#include "game/quiz/GoldenBox.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdManager.h"
#include "game/ads/FlurryMsg.h"
#include "game/core/GameCommon.h"
#include "game/economy/ExpertItem.h"
#include "game/economy/ExpertManager.h"
#include "game/quiz/NextBtn.h"
#include "game/quiz/SuccessPanel.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ButtonColor.h"
#include "game/ui/TapCue.h"

namespace qb {

namespace {
// C++ % keeps the sign of the dividend, so the second step brings a negative remainder back into
// 0..9: -1 becomes 9.
int Mod10(int v) { return ((v % 10) + 10) % 10; }

// Takes a pointer to member so that the clip is read only after the manager is known to exist.
void Play(AudioClipPtr AudioManager::*clip) {
    if (AudioManager::single) AudioManager::single->PlaySound(AudioManager::single->*clip);
}

bool VideoReady() { return AdManager::_instance && AdManager::_instance->rewardedAdIsLoaded(); }
}  // namespace

int GoldenBox::StartProgress(int clearedLevel) { return Mod10(clearedLevel - 1); }

// A finished ten must read as a full bar, not an empty one: stored level 11 gives remainder 0 and
// returns 10, stored level 8 returns 7.
int GoldenBox::ProgressAfter(int storedLevel) {
    int p = Mod10(storedLevel - 1);
    return p == 0 ? 10 : p;
}

// Must run before the stored level is raised, because SetProgress reads the same value afterwards.
// Clearing level 7 then starts the bar at 0.6 and fills it to 0.7.
void GoldenBox::InitProgress() {
    progress = StartProgress(GameCommon::level());
    if (progressImg) progressImg->fillAmount = progress / 10.f;
    if (canvasGroup) canvasGroup->alpha = 0;
}

void GoldenBox::Show() {
    if (!canvasGroup) {
        SetProgress();
        showing = true;
        return;
    }
    canvasGroup->gameObject()->SetActive(true);
    // The bar moves and showing turns true only when the fade has ended; without a canvas group
    // both happen at once.
    TweenFade(canvasGroup, 1, 0.25f).OnComplete([this] {
        SetProgress();
        showing = true;
    });
}

void GoldenBox::SetProgress() {
    int p = ProgressAfter(GameCommon::level());
    progress = p;
    if (progressImg) TweenFillAmount(progressImg, p / 10.f, 0.25f);
    Play(&AudioManager::speciallevel);
    // Only a full bar leads to the box, where the buttons wait until the cards are out. On other
    // levels both delays count from here, so the buttons follow the reward by 1.9 seconds.
    if (p == 10) {
        CallLater("ShowBox", 0.85f, [this] { ShowBox(); });
    } else {
        CallLater("AddReward", 0.85f, [this] { AddReward(); });
        CallLater("ShowButton", 2.75f, [this] { ShowButton(); });
    }
}

void GoldenBox::AddReward() {
    if (SuccessPanel::single) SuccessPanel::single->AddReward();
}

void GoldenBox::ShowBox() {
    Log::Info("### Open Box");
    if (canvasGroup) TweenFade(canvasGroup, 0, 0.35f);
    // Without a box image the wait for a tap still begins, so the sequence can go on to the cards.
    if (!box) {
        WaitForTap();
        return;
    }
    if (!boxSprite.empty()) box->sprite = boxSprite[0];
    box->gameObject()->SetActive(true);
    box->color = Color(1, 1, 1, 0);
    TweenFade(box, 1, 0.35f).OnComplete([this] { WaitForTap(); });
}

void GoldenBox::WaitForTap() {
    waitOpen = true;
    if (tapCue) tapCue->Show();
}

void GoldenBox::OpenBox() {
    waitOpen = false;
    if (tapCue) tapCue->Hide();
    Play(&AudioManager::boxopen);
    StartCoroutine(OpenFrames());
}

// Each frame stays for 0.1 seconds, the closed one included, so six frames bring the cards after
// 0.75 seconds. With no frames they come after 0.15.
Routine GoldenBox::OpenFrames() {
    for (const SpritePtr& s : boxSprite) {
        if (box) box->sprite = s;
        co_await Seconds(0.1);
    }
    co_await Seconds(0.15);
    ShowReward();
}

void GoldenBox::ShowReward() {
    // Two separate draws: the same expert may come twice, and then gets both cards.
    std::shared_ptr<Expert> first = ExpertManager::GetExpertReward();
    std::shared_ptr<Expert> second = ExpertManager::GetExpertReward();
    // A failed draw leaves its tile out rather than showing an empty card.
    if (card1) {
        card1->gameObject()->SetActive(first != nullptr);
        if (first) card1->Init(first);
    }
    if (card2) {
        card2->gameObject()->SetActive(second != nullptr);
        if (second) card2->Init(second);
    }
    // The cards are credited before the fade starts, so the credit doesn't depend on the animation
    // finishing; UpdateCard waits for its end.
    if (first) ExpertManager::AddCardNumber(first->name, 1);
    if (second) ExpertManager::AddCardNumber(second->name, 1);
    // Captures both experts by value, which keeps them alive until the fade completes.
    auto done = [this, first, second] {
        if (card1 && first) card1->UpdateCard(first);
        if (card2 && second) card2->UpdateCard(second);
        if (first) FlurryMsg::Report_CardCount(first->name);
        if (second) FlurryMsg::Report_CardCount(second->name);
        if (box) box->gameObject()->SetActive(false);
        // Both delays start when the cards have faded in: coins after 0.75 seconds, buttons 2
        // seconds later.
        CallLater("Getcoin", 0.75f, [this] { Getcoin(); });
        CallLater("ShowButton", 2.75f, [this] { ShowButton(); });
    };
    if (!reward) {
        done();
        return;
    }
    reward->gameObject()->SetActive(true);
    TweenFade(reward, 1, 0.5f).SetEase(Ease::OutQuad).OnComplete(done);
}

void GoldenBox::Getcoin() {
    if (SuccessPanel::single) SuccessPanel::single->AddBoxCoins(50);
}

void GoldenBox::ShowGroup(GameObject* group) {
    if (!group) return;
    group->SetActive(true);
    if (auto* g = group->GetComponent<CanvasGroup>()) {
        g->alpha = 0;
        TweenFade(g, 1, 0.3f);
    }
}

void GoldenBox::RefreshNext(GameObject* group) {
    if (!group) return;
    if (auto* next = group->GetComponentInChildren<NextBtn>(true)) next->SetLevelText();
}

void GoldenBox::ShowButton() {
    RectTransform* rt = adbtn ? adbtn->transform() : nullptr;
    // An earlier pulse may have stopped part-way, so the scale returns to 1 before a new tween is
    // built on it. The tween is created paused and plays only if a video is ready.
    if (rt) rt->localScale = {1, 1, 1};
    tween.Kill();
    if (rt) tween = TweenScale(rt, 1.05f, 1.2f).SetEase(ease).SetLoops(-1, LoopType::Restart).Pause();

    if (VideoReady()) {
        ShowGroup(ADButton);
        // A new offer may be used once, so the mark and the grey look left by WatchAds_WithEnergy
        // are undone in this branch.
        haswatch = false;
        if (NoAdButton) NoAdButton->SetActive(false);
        RefreshNext(ADButton);
        if (adbtn)
            if (auto* look = adbtn->GetComponent<ButtonColor>()) look->SetNormal();
        tween.Play();
    } else {
        if (ADButton) ADButton->SetActive(false);
        ShowGroup(NoAdButton);
        RefreshNext(NoAdButton);
    }
}

void GoldenBox::WatchAds_WithEnergy() {
    // One request per offer. VideoReady is asked again because the video may have gone since the
    // button appeared, and it also ensures that _instance is not null below.
    if (haswatch || !VideoReady()) return;
    // The pulse has to end before the scale is reset, or its next step would overwrite the value.
    tween.Kill();
    if (adbtn) adbtn->transform()->localScale = {1, 1, 1};
    if (AudioManager::single) AudioManager::single->PlayClick();
    AdManager::_instance->UserChoseToWatchAd(AdManager::kRewardLevelEnergy);
    FlurryMsg::Report_RewardAd("levelpass");
    haswatch = true;
    if (adbtn)
        if (auto* look = adbtn->GetComponent<ButtonColor>()) look->SetGrey();
}

void GoldenBox::ResetBox() {
    // ShowReward fades this group to 1 without setting a start value, so it has to be back at 0
    // for the next box.
    if (reward) reward->alpha = 0;
    if (box) {
        if (!boxSprite.empty()) box->sprite = boxSprite[0];
        box->gameObject()->SetActive(false);
    }
    if (ADButton) ADButton->SetActive(false);
    if (NoAdButton) NoAdButton->SetActive(false);
    showing = false;
    waitOpen = false;  // a box left unopened must not answer the next level's taps
    if (tapCue) tapCue->Hide();
}

}  // namespace qb
