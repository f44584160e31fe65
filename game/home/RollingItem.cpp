// One slot of the category wheel.
#include "game/home/RollingItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "game/ads/FlurryMsg.h"
#include "game/core/GameCommon.h"
#include "game/core/GameData.h"
#include "game/core/multiLangConst.h"
#include "game/economy/CoinPanel.h"
#include "game/home/RollingPanel.h"
#include "game/quiz/GameControl.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelManager.h"

namespace qb {

// Fills the slot in place, so the spin can call it again and again on the same item. The rank is
// read afresh on each call.
void RollingItem::SetCategory(const std::string& key) {
    category = key;
    if (name) name->text = multiLangConst::GetValue(GameCommon::language(), key);
    if (categoryIcon) {
        categoryIcon->sprite = GameData::GetCategoryIcon(key);
        if (!categoryIcon->sprite) Log::Warning("RollingItem: no icon for category \"" + key + "\"");
    }
    if (rankText) rankText->text = std::to_string(GameCommon::GetCategoryRank(key));
    // The badge belongs to the previous category, so it is cleared here; a caller that wants it
    // must call SetNew after SetCategory.
    SetNew(false);
}

// isnew is set even without a badge image, because OnClick reads it for the report.
void RollingItem::SetNew(bool active) {
    if (newTap) newTap->gameObject()->SetActive(active);
    isnew = active;
}

// The choice is made on the press, not on the release. While the wheel spins, enable is false and
// the press is dropped.
void RollingItem::OnPointerDown(const PointerEvent&) {
    if (!enable) return;
    Log::Info("Onclick");
    if (AudioManager::single) AudioManager::single->PlayClick();
    OnClick();
}

// Only logs: OnPointerDown has already made the choice, and acting here as well could choose
// twice.
void RollingItem::OnPointerClick(const PointerEvent&) {
    if (enable) Log::Info("Onclick");
}

void RollingItem::OnClick() {
    // One choice per spin: the wheel is still on screen while it scales out.
    if (RollingPanel::single) RollingPanel::single->SetItemsEnabled(false);
    if (GameControl::single) GameControl::single->InitTrivia(category);
    if (PanelManager::single) PanelManager::single->CloseRollingPanel();
    if (CoinPanel::single) CoinPanel::single->SetHideSorting();
    FlurryMsg::Report_ChoseCategory(category);
    if (isnew) FlurryMsg::Report_ChoseNewCategory(category);
}

}  // namespace qb
