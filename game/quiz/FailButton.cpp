// The try-again / home buttons after a give-up.
#include "game/quiz/FailButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEvents.h"
#include "game/core/Loader.h"
#include "game/economy/CoinPanel.h"
#include "game/quiz/Clock.h"
#include "game/quiz/GameControl.h"
#include "game/quiz/LevelPacing.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelManager.h"

namespace qb {

namespace {
void ShowBoosters(GameObject* daoju, bool on) {
    if (daoju) daoju->SetActive(on);
}
}  // namespace

void FailButton::OnEnable() {
    if (continuebtn) {
        continuebtn->localScale = Vec3::One();
        tween.Kill();
        tween = TweenScale(continuebtn, 1.05f, 1.2f).SetEase(ease).SetLoops(-1, LoopType::Restart);
    }
    Log::Info("play anim");
    ShowBoosters(daoju, false);
    if (group) {
        group->alpha = 0;
        TweenFade(group, 1.f, 0.5f);
    }
    if (CoinPanel::single) CoinPanel::single->SetNormalSorting();
    if (quiz::Clock::single) quiz::Clock::single->SetHideSorting();

    // The give-up gate resets the give-up timer whenever it passes; the ad itself follows the
    // configured placement.
    if (!LevelPacing::GiveUpGate()) return;
    if (LevelPacing::IsNoDelay()) LevelPacing::ShowNoDelayAd();
    else if (LevelPacing::IsDelay()) CallLater("DelayShowAd", 0.5f, [this] { DelayShowAd(); });
}

void FailButton::OnDisable() {
    tween.Kill();
    tween = TweenHandle();
    // The scene is going down: the others are being torn down too, leave them be.
    if (gameObject()->IsPendingDestroy()) return;
    ShowBoosters(daoju, true);
    if (CoinPanel::single) CoinPanel::single->SetHideSorting();
    if (quiz::Clock::single) quiz::Clock::single->SetNormalSorting();
}

void FailButton::TryAgain() {
    const int price = Loader::play_coins;
    if (GameCommon::totalCoin() < price) {
        // Not enough coins: the shop's coin page, and these buttons stay.
        if (GameEvents::ShopPageRequested.Emit(ShopPage::Coins) == 0)
            Log::Warning("FailButton: no shop in this scene for the coin page");
        if (PanelManager::single) PanelManager::single->OpenShopPanel();
        return;
    }
    ShowBoosters(daoju, true);
    if (CoinPanel::single) CoinPanel::single->SpendCoin(price);
    else GameCommon::AddCoin(-price);  // no counter to write it
    if (GameControl::single) GameControl::single->Reset();
    gameObject()->SetActive(false);
    if (GameControl::single) GameControl::single->Rolling();
    if (quiz::Clock::single) quiz::Clock::single->SetNormalSorting();
    if (AudioManager::single) AudioManager::single->PlaySound(AudioManager::single->playbtnclick);
    if (LevelPacing::PassesNow() && LevelPacing::IsOnPay()) LevelPacing::ShowOnPayAd();
}

void FailButton::Home() {
    if (loadScene) loadScene("Start");
    else Log::Warning("FailButton: no way to the home scene wired");
    if (AudioManager::single) AudioManager::single->PlayClick();
}

void FailButton::DelayShowAd() { LevelPacing::ShowDelayAd(); }

}  // namespace qb
