// The expert card panel.
#include "game/economy/ExpertCard.h"

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/FlurryMsg.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEvents.h"
#include "game/core/multiLangConst.h"
#include "game/economy/CoinPanel.h"
#include "game/economy/ExpertItem.h"
#include "game/economy/ExpertItemParent.h"
#include "game/economy/ExpertManager.h"
#include "game/economy/SkillItem.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelManager.h"

namespace qb {

// Fills the panel for one expert and carries out its two transactions, raising a level and selling
// spare cards. InitExpertCard takes the expert, rebuilds the skill rows, then calls UpdateButton
// to choose between the two buttons and ShowBar to set needCardNum and the bar. Upgrade relies on
// that needCardNum, so the panel must have been initialised for the expert first. Both
// transactions change the shared Expert or its card count, then refresh this panel and the
// matching tile in the collection grid.
ExpertCard* ExpertCard::single = nullptr;

namespace {
void Click() {
    if (AudioManager::single) AudioManager::single->PlayClick();
}
}  // namespace

void ExpertCard::Awake() { single = this; }

void ExpertCard::OnDestroy() {
    if (single == this) single = nullptr;
}

bool ExpertCard::isFullLevel() const {
    // No expert counts as full level, which keeps Upgrade blocked. Without a manager, a need of 0
    // cards is the sign of a full expert.
    return !expert || (ExpertManager::single ? ExpertManager::single->isFullLevel(expert.get())
                                             : ExpertItem::NeedCards(*expert) == 0);
}

bool ExpertCard::isUpEnough() const {
    // The full-level test has to come first: ShowBar sets needCardNum to 0 there, and any card
    // count would pass the comparison below.
    if (!expert || isFullLevel()) return false;
    return ExpertManager::GetCardNumber(expert->name) >= needCardNum;
}

int ExpertCard::needupCoin() const { return expert ? ExpertManager::CoinsForNextLevel(expert->level) : 0; }

void ExpertCard::InitExpertCard(std::shared_ptr<Expert> e, bool) {
    // The rows belong to the previous expert, or to the levels before an upgrade, so they are
    // removed even when the new expert turns out to be null.
    for (SkillItem* row : skillitems)
        if (row) Destroy(row->gameObject());
    skillitems.clear();
    expert = std::move(e);
    if (!expert) {
        Log::Warning("ExpertCard: no expert to show");
        return;
    }
    if (cardType) {
        switch (expert->quality) {
            case Quality::low: cardType->sprite = lowqual; break;
            case Quality::mid: cardType->sprite = midqual; break;
            case Quality::high: cardType->sprite = highqual; break;
            // An unknown quality leaves the frame as it was.
            default: break;
        }
    }
    if (name) name->text = ExpertItem::DisplayName(expert->name);
    // Qualities start at 0, so the comparison includes equality: a mid expert (1) fills stars 0
    // and 1.
    for (size_t i = 0; i < qualityStars.size(); ++i)
        if (qualityStars[i]) qualityStars[i]->sprite = int(i) <= expert->quality ? starFull : starEmpty;
    if (level) level->text = std::to_string(expert->level);
    if (needcoinText) needcoinText->text = std::to_string(needupCoin());
    if (expertHead) {
        // When no portrait is found, the current picture stays.
        if (SpritePtr icon = ExpertManager::GetExpertIcon(expert->name)) expertHead->sprite = icon;
    }
    if (skillPref && skillparent) {
        for (size_t i = 0; i < expert->skills.size(); ++i) {
            SkillItem* row = skillPref(skillparent);
            if (!row) continue;
            // Two columns, filled row by row: skill 0 goes to (-155, 120), skill 1 to (155, 120)
            // and skill 2 to (-155, 0).
            row->transform()->SetLocalPosition({(float(i % 2) - 0.5f) * 310.f, (1.f - float(i / 2)) * 120.f});
            row->Init(&expert->skills[i], false);
            skillitems.push_back(row);
        }
    }
    UpdateButton();
    ShowBar();
}

void ExpertCard::ShowBar() {
    if (!expert) return;
    const int cards = ExpertManager::GetCardNumber(expert->name);
    if (isFullLevel()) {
        // A full expert needs no more cards, so five spare ones read "5/0" beside a full bar.
        needCardNum = 0;
        if (fillamoutImg) fillamoutImg->fillAmount = 1;
    } else {
        needCardNum = ExpertManager::CardsForNextLevel(expert->level);
        if (fillamoutImg) {
            // The division happens only below the need: 1 card of 2 moves the bar to 0.5, while a
            // surplus such as 3 of 2 just fills it.
            if (cards < needCardNum)
                TweenFillAmount(fillamoutImg, float(cards) / needCardNum, 0.3f).SetEase(Ease::OutQuad);
            else fillamoutImg->fillAmount = 1;
        }
    }
    if (partText) partText->text = Format("{0}/{1}", cards, needCardNum);
}

void ExpertCard::UpdateButton() {
    if (!expert) return;
    const bool full = isFullLevel();
    if (upgradebtn) upgradebtn->SetActive(!full);
    if (convert) convert->SetActive(full);
    // The offer shows the card count and the coins paid per card, so it has to be refreshed
    // whenever the count changes.
    if (full && convertText)
        convertText->text = Format(multiLangConst::GetValue("ConvertCards"), ExpertManager::GetCardNumber(expert->name),
                                   ExpertManager::CoinsPerSpareCard(expert->quality));
}

void ExpertCard::Upgrade() {
    if (!isUpEnough()) return;
    // Read before the level goes up, because needupCoin depends on the current level.
    const int price = needupCoin();
    if (GameCommon::totalCoin() < price) {
        // Not enough coins: the shop's coin offer opens over this panel and returns to it.
        GameEvents::ShopPageRequested.Emit(ShopPage::Coins);
        if (PanelManager::single) PanelManager::single->OpenShopPanel();
        return;
    }
    Click();
    if (CoinPanel::single) CoinPanel::single->SpendCoin(price);
    else GameCommon::AddCoin(-price);  // no counter on screen to write it
    // needCardNum still holds the need of the old level here; InitExpertCard below replaces it.
    ExpertManager::AddCardNumber(expert->name, -needCardNum);
    ++expert->level;
    // RaiseStars returns the indices of the raised skills, kept so that their rows can be animated
    // once they are rebuilt.
    const std::vector<int> raised = ExpertItem::RaiseStars(*expert, expert->quality == Quality::high ? 2 : 1);
    // Saved after level and stars have both changed, so the file receives the finished upgrade.
    ExpertManager::Saves(expert.get());
    ExpertManager::UpgradeExpert(expert);
    FlurryMsg::Report_ExpertUpgrade(expert->name);
    InitExpertCard(expert, true);
    // Runs after InitExpertCard, since that call destroys the old rows and any animation on them.
    // The levels are already raised, so level - 1 is passed: a skill that went from 2 to 3 gets 2.
    for (int i : raised)
        if (i < int(skillitems.size()) && skillitems[size_t(i)])
            skillitems[size_t(i)]->UpAnim(expert->skills[size_t(i)].level - 1);
    if (ExpertItemParent::single) ExpertItemParent::single->UpdateItem(expert);
}

void ExpertCard::convertToCoin() {
    if (!expert || !isFullLevel()) return;
    const int cards = ExpertManager::GetCardNumber(expert->name);
    if (cards <= 0) return;
    // All spare cards go at once, and the payout is worked out before the count is taken down. At
    // a rate of 5, for example, 4 cards would give 20 coins.
    const int coins = cards * ExpertManager::CoinsPerSpareCard(expert->quality);
    Click();
    if (CoinPanel::single) CoinPanel::single->AddCoin_New(coins, true);
    else GameCommon::AddCoin(coins);
    ExpertManager::AddCardNumber(expert->name, -cards);
    // The expert itself has not changed, so only the bar and the offer are redrawn and the skill
    // rows stay.
    ShowBar();
    UpdateButton();
    if (ExpertItemParent::single) ExpertItemParent::single->UpdateItem(expert);
}

void ExpertCard::Close() {
    if (PanelManager::single) PanelManager::single->CloseExpertCard();
    Click();
}

}  // namespace qb
