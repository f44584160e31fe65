// The shop, the cross-promotion button and the testers' panel.
#include "game/economy/ShoppingPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdManager.h"
#include "game/ads/FlurryMsg.h"
#include "game/core/GameCommon.h"
#include "game/core/GameData.h"
#include "game/economy/CoinPanel.h"
#include "game/economy/EnergyPanel.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ButtonColor.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UpdatePanel.h"

namespace qb {

namespace {
// True only when the ad manager exists, so the two watch functions may use _instance after this
// check.
bool VideoReady() { return AdManager::_instance && AdManager::_instance->rewardedAdIsLoaded(); }
void Click() {
    if (AudioManager::single) AudioManager::single->PlayClick();
}
}  // namespace

// ---- spinner ----

void loading::SetLoading() {
    // The spinner is hidden by making it transparent, not by switching its object off. Each state
    // sets both the button and the image, so repeated calls do no harm.
    if (VideoReady()) {
        if (button) button->SetNormal();
        if (image) image->color = Color(1, 1, 1, 0);
    } else {
        if (image) image->color = Color::White();
        if (button) button->SetGrey();
    }
}

// Scaled by the frame time to keep the speed independent of the frame rate: a frame of 0.02 s
// subtracts 3.6.
void loading::Update() { transform()->localRotation -= 180.f * float(Engine::Get().time().deltaTime); }

// ---- shop ----

ShoppingPanel* ShoppingPanel::single = nullptr;

// The listeners are added before the panel hides itself, so a page can be requested while the shop
// is still closed. The object has to start active in the scene for this to run at all.
void ShoppingPanel::Awake() {
    single = this;
    GameEvents::ShopPageRequested.AddListener(this, [this](ShopPage p) {
        if (p == ShopPage::Energy) SetShop2();
        else SetShop1();
    });
    GameEvents::RewardedVideoReadyChanged.AddListener(this, [this] { UpdateBtn(); });
    gameObject()->SetActive(false);
}

void ShoppingPanel::OnDestroy() {
    if (single == this) single = nullptr;
}

void ShoppingPanel::OnEnable() {
    if (GameCommon::single) GameCommon::single->pause = true;
    // Brings both buttons up to date on opening; the listener from Awake handles later changes.
    UpdateBtn();
    // Held while the shop is open, by the shop alone: another panel's or a video's release
    // leaves this hold in place.
    HoldQuestionClock(this, PauseReason::ModalPanel);
}

// Owner and reason must match those given in OnEnable, or the hold would not be the one released.
void ShoppingPanel::OnDisable() { ReleaseQuestionClock(this, PauseReason::ModalPanel); }

// Exactly one page is active at a time, and page_ is kept in step because shown() reports it.
void ShoppingPanel::SetShop1() {
    page_ = ShopPage::Coins;
    if (shop1) shop1->SetActive(true);
    if (shop2) shop2->SetActive(false);
}

void ShoppingPanel::SetShop2() {
    page_ = ShopPage::Energy;
    if (shop2) shop2->SetActive(true);
    if (shop1) shop1->SetActive(false);
}

void ShoppingPanel::UpdateBtn() {
    if (loading1) loading1->SetLoading();
    if (loading2) loading2->SetLoading();
}

// Readiness is asked again at the click, since the button may have been drawn earlier. No coins
// are added here: the constant tells the ad manager which reward the video is for.
void ShoppingPanel::WacthAds_shop1() {
    if (!VideoReady()) return;
    Click();
    AdManager::_instance->UserChoseToWatchAd(AdManager::kRewardShopCoins);
    FlurryMsg::Report_RewardAd("shop1");
}

// Works like the coin offer, with the energy reward and its own label in the report.
void ShoppingPanel::WacthAds_shop2() {
    if (!VideoReady()) return;
    Click();
    AdManager::_instance->UserChoseToWatchAd(AdManager::kRewardShopEnergy);
    FlurryMsg::Report_RewardAd("shop2");
}

void ShoppingPanel::Close() {
    if (PanelManager::single) PanelManager::single->CloseShopPanel();
}

void ShoppingPanel::ClosePanel() {
    Close();
    Click();
}

// ---- cross-promotion ----

void Push::Start() { gameObject()->SetActive(!packageName.empty()); }

// Checks the name again because Start hides the button only once, while packageName is public and
// can change later.
void Push::OnClick() {
    if (packageName.empty()) return;
    OpenStorePage(packageName);
}

// ---- testers' panel ----

void TestPanel::Start() { gameObject()->SetActive(GameData::TestMode); }

// The coins are added even when the scene has no coin counter; the second step only refreshes the
// display.
void TestPanel::Get20G() {
    GameCommon::AddCoin(20);
    if (CoinPanel::single) CoinPanel::single->UpdateCoin();
}

// As with the coins, the stored energy changes first, so the counter reads the new amount.
void TestPanel::Get20E() {
    GameCommon::AddEnergy(20);
    if (EnergyPanel::single) EnergyPanel::single->UpdateEnergy();
}

}  // namespace qb
