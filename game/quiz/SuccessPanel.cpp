// The success panel's opening sequence, the multiplier draw and the reward figures.
#include "game/quiz/SuccessPanel.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdManager.h"
#include "game/ads/FlurryMsg.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEvents.h"
#include "game/economy/CoinPanel.h"
#include "game/economy/EnergyPanel.h"
#include "game/economy/FamePanel.h"
#include "game/home/CutAnim.h"
#include "game/quiz/GoldenBox.h"
#include "game/quiz/PassBox.h"
#include "game/ui/AudioManager.h"

namespace qb {

SuccessPanel* SuccessPanel::single = nullptr;

// Three events drive the panel: LevelWon clears the box state, LevelCleared sets the reward and
// opens, NextLevelChosen closes. The reward is set ahead of Open so that the panel appears with
// the new figures.
void SuccessPanel::Awake() {
    single = this;
    GameEvents::LevelWon.AddListener(this, [this] { Init(); });
    GameEvents::LevelCleared.AddListener(this, [this](int restTime) {
        SetPassReward(restTime);
        Open();
    });
    GameEvents::NextLevelChosen.AddListener(this, [this] { Close(); });
    if (hikari) {
        // Made once and kept: Open pauses it while the glow fades in again.
        tweenHikari =
            TweenFade(hikari, 0.8f, 2).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).SetAutoKill(false).Pause();
    }
}

void SuccessPanel::OnDestroy() {
    if (single == this) single = nullptr;
}

// Treats the chances as bands laid end to end. With chances {50, 20, 15, 10, 5}, a roll of 60
// misses the first band (0 to 49) and lands in the second (50 to 69), giving t[1]. A roll past the
// last band keeps the previous multiplier.
int SuccessPanel::TimesForRoll(int r, const std::array<int, 5>& t, const std::array<int, 5>& c, int previous) {
    if (r < c[0]) return t[0];
    int s = c[0];
    for (size_t i = 1; i < t.size(); ++i) {
        if (s <= r && r < s + c[i]) return t[i];
        s += c[i];
    }
    return previous;
}

void SuccessPanel::Init() {
    // Makes the pass box openable again for this win; OpenBox sets the flag once it is used.
    isopen = false;
    if (goldenBox) goldenBox->InitProgress();
}

void SuccessPanel::SetPassReward(int restTime) {
    // Integer division drops the half: 45 seconds left give 22 fame. The coins start at 10
    // whatever the time.
    rewardFame = restTime / 2;
    rewardCoin = 10;
    RefreshTexts();
}

void SuccessPanel::RefreshTexts() {
    if (cointext) cointext->text = "X " + std::to_string(rewardCoin);
    if (fameText) fameText->text = "X " + std::to_string(rewardFame);
}

// Starts a chain in which each stage calls the next: flag, stars, then content. A missing flag,
// star set or canvas group is skipped by calling the next stage directly, so the sequence does not
// stall.
void SuccessPanel::Open() {
    if (CoinPanel::single) CoinPanel::single->SetHighSorting();
    if (EnergyPanel::single) EnergyPanel::single->SetHighSorting();
    if (FamePanel::single) FamePanel::single->SetHighSorting();

    for (GameObject* s : star)
        if (s) s->transform()->localScale = {0, 0, 1};
    // The pulse must stop before the alpha is cleared, or it would go on writing its own value
    // over it.
    tweenHikari.Pause();
    if (hikari) hikari->color = Color(1, 1, 1, 0);
    gameObject()->SetActive(true);
    if (salute) salute->Play();
    if (canvaGroup) canvaGroup->alpha = 0;
    if (!flagImg) {
        OnFlagFilled();
        return;
    }
    flagImg->fillAmount = 0.105f;
    TweenFillAmount(flagImg, 1, 0.25f).SetEase(Ease::OutQuad).OnComplete([this] { OnFlagFilled(); });
}

void SuccessPanel::OnFlagFilled() {
    // The last star present carries the callback, as empty slots may follow it. With stars in
    // slots 0 to 2, the last starts at 0.2 s and lands at 0.5 s.
    GameObject* last = nullptr;
    for (GameObject* s : star)
        if (s) last = s;
    for (size_t i = 0; i < star.size(); ++i) {
        if (!star[i]) continue;
        auto t = TweenScale(star[i]->transform(), 1, 0.3f).SetEase(Ease::OutBack, 2).SetDelay(0.1f * float(i));
        if (star[i] == last) t.OnComplete([this] { OnStarsIn(); });
    }
    CallLater("StopPartical", 4.75f, [this] { StopPartical(); });
    if (!last) OnStarsIn();
}

void SuccessPanel::OnStarsIn() {
    // The pulse resumes only after the fade-in, so two tweens do not drive the same alpha.
    if (hikari) TweenFade(hikari, 1, 0.35f).OnComplete([this] { tweenHikari.Play(); });
    if (AudioManager::single) AudioManager::single->PlaySound(AudioManager::single->levelclear);
    if (!canvaGroup) {
        OnContentIn();
        return;
    }
    TweenFade(canvaGroup, 1, 0.25f).SetDelay(0.1f).OnComplete([this] { OnContentIn(); });
}

void SuccessPanel::OnContentIn() {
    RectTransform* body = box ? box->box : nullptr;
    // The player may tap before the content is in. The box is then already open and must stand
    // upright instead of starting to wobble.
    if (!isopen) {
        // 99 turns of 0.8 s keep the box wobbling for about 79 s unless a tap stops it.
        if (body) tweenBox = TweenRotate(body, 3.5f, 0.8f).SetEase(ease).SetLoops(99, LoopType::Restart);
    } else {
        tweenBox.Kill();
        if (body) body->localRotation = 0;
        Log::Info(std::string("isOpen :") + (isopen ? "true" : "false"));
    }
    if (box) box->Show();
}

void SuccessPanel::OnClick() {
    // isopen lets only the first tap draw a multiplier; later ones can just open the golden box,
    // once it is showing and waiting.
    if (!isopen) {
        OpenBox();
        tweenBox.Kill();
        if (box && box->box) box->box->localRotation = 0;
    }
    if (goldenBox && goldenBox->showing && goldenBox->waitOpen) goldenBox->OpenBox();
}

void SuccessPanel::OpenBox() {
    isopen = true;
    // The multiplier has to be drawn before the card text is set from it.
    GetCardTimes();
    if (box) {
        box->SetTimeText(time);
        box->BoxAnim();
    }
    if (AudioManager::single) AudioManager::single->PlaySound(AudioManager::single->boxopen);
    // The figures change two seconds in, when the card is out but the box has not yet gone; the
    // golden box follows two seconds after that.
    CallLater("UpdateReward", 2, [this] { UpdateReward(); });
}

void SuccessPanel::GetCardTimes() {
    int r = Engine::Get().random().Range(0, 100);
    // Passing the current time as the fallback means chances that add up to less than 100 leave
    // the top rolls on the last multiplier.
    time = TimesForRoll(r, times, chance, time);
    Log::Info("倍数概率：" + std::to_string(time) + " " + std::to_string(r));
}

void SuccessPanel::UpdateReward() {
    // Multiplies in place, so it may run only once per SetPassReward: with a multiplier of 2, a
    // second run would turn 10 coins into 40 instead of 20.
    rewardCoin *= time;
    rewardFame *= time;
    RefreshTexts();
    CallLater("ShowProgress", 2, [this] { ShowProgress(); });
}

void SuccessPanel::ShowProgress() {
    if (goldenBox) goldenBox->Show();
}

void SuccessPanel::AddReward() {
    if (CoinPanel::single) {
        CoinPanel::single->AddCoin_New(rewardCoin, false);
    } else {
        Log::Warning("SuccessPanel: no coin counter; storing the reward directly");
        GameCommon::AddCoin(rewardCoin);
    }
}

// Pays the whole coin total, not just the box's share: 20 coins and a box of 30 pay 50 together. A
// second call for the same level would pay the earlier coins again.
void SuccessPanel::AddBoxCoins(int coins) {
    rewardCoin += coins;
    RefreshTexts();
    AddReward();
}

void SuccessPanel::Close() {
    if (CoinPanel::single) CoinPanel::single->SetHideSorting();
    if (FamePanel::single) FamePanel::single->SetHideSorting();
    // Energy goes back to its normal layer, while the coin and fame counters go to the hidden one.
    if (EnergyPanel::single) EnergyPanel::single->SetNormalSorting();
    if (goldenBox) goldenBox->ResetBox();
    gameObject()->SetActive(false);
}

void SuccessPanel::BackToHome() {
    CutAnim::Go("Start");
    if (AudioManager::single) AudioManager::single->PlayClick();
}

void SuccessPanel::WacthAds() {
    // Without a loaded ad the tap does nothing, not even the click sound or the report.
    if (!AdManager::_instance || !AdManager::_instance->rewardedAdIsLoaded()) return;
    if (AudioManager::single) AudioManager::single->PlayClick();
    AdManager::_instance->UserChoseToWatchAd(AdManager::kRewardLevelEnergy);
    FlurryMsg::Report_RewardAd("levelpass");
}

// Scheduled by OnFlagFilled, 4.75 s after the flag is full, to end the burst that Open started.
void SuccessPanel::StopPartical() {
    Log::Info("停止");
    if (salute) salute->Stop();
}

}  // namespace qb
