// The success panel's next-level button.
#include "game/quiz/NextBtn.h"

#include <string>

#include "engine/ui/Graphic.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEvents.h"
#include "game/core/Loader.h"
#include "game/core/multiLangConst.h"
#include "game/economy/CoinPanel.h"
#include "game/quiz/GameControl.h"
#include "game/quiz/LevelPacing.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelManager.h"

namespace qb {

void NextBtn::SetLevelText() {
    if (levelText) levelText->text = multiLangConst::GetValue("Level") + " " + std::to_string(GameCommon::level());
}

void NextBtn::Next() {
    int price = Loader::play_coins;
    // Too few coins ends the tap before any event, sound or payment.
    if (GameCommon::totalCoin() < price) return;
    // SuccessPanel closes itself on this event, so it may go out only once the price is known to
    // be covered.
    GameEvents::NextLevelChosen.Emit();
    // Either branch takes the price once; the store is charged directly only when no coin counter
    // exists.
    if (CoinPanel::single) CoinPanel::single->SpendCoin(price);
    else GameCommon::AddCoin(-price);
    if (AudioManager::single) AudioManager::single->PlayClick();
    if (PanelManager::single) PanelManager::single->OpenRollingPanel();
    if (LevelPacing::PassesNow() && LevelPacing::IsOnPay()) LevelPacing::ShowOnPayAd();
}

}  // namespace qb
