/*
 * Handles a press on Play: compares the coins with the entry price, pays, then passes "Game" to
 * the curtain. A player who is short is sent to the shop and nothing is spent. The label and price
 * are filled in whenever the button is enabled.
 */
#include "game/home/PlayBtn.h"

#include <string>

#include "engine/core/Format.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEvents.h"
#include "game/core/LanguageManager.h"
#include "game/core/Loader.h"
#include "game/core/multiLangConst.h"
#include "game/economy/CoinPanel.h"
#include "game/home/CutAnim.h"
#include "game/quiz/LevelPacing.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelManager.h"

namespace qb {

void PlayBtn::Awake() {
    // The label follows a language change made in the settings panel.
    LanguageManager::onLanguageChanged().AddListener(this, [this](const std::string&) { ShowLabel(); });
}

void PlayBtn::OnEnable() { ShowLabel(); }

void PlayBtn::ShowLabel() {
    if (levelText) levelText->text = Format("{0} {1}", multiLangConst::GetValue("Level"), GameCommon::level());
    if (priceText) priceText->text = std::to_string(Loader::play_coins);
}

void PlayBtn::OnClick() {
    const int price = Loader::play_coins;
    // Holding exactly the price is enough: with a price of 100, 100 coins play and 99 open the
    // shop. The page is requested before the panel opens.
    if (GameCommon::totalCoin() < price) {
        GameEvents::ShopPageRequested.Emit(ShopPage::Coins);
        if (PanelManager::single) PanelManager::single->OpenShopPanel();
        return;
    }
    if (CoinPanel::single) CoinPanel::single->SpendCoin(price);
    else GameCommon::AddCoin(-price);
    if (AudioManager::single) AudioManager::single->PlaySound(AudioManager::single->playbtnclick);
    CutAnim::Go("Game");
    if (LevelPacing::PassesNow() && LevelPacing::IsOnPay()) LevelPacing::ShowOnPayAd();
}

}  // namespace qb
