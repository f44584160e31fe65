// The expert card tile's face and card bar.
#include "game/economy/ExpertItem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/ads/FlurryMsg.h"
#include "game/economy/ExpertCard.h"
#include "game/economy/ExpertManager.h"
#include "game/economy/ExpertNames.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelManager.h"

namespace qb {

namespace {
// Draws an expert tile and, in the collection scene, its card bar, lock and red point. Init stores
// the expert, shows the face, and only in the collection works out needCardNum and the lock; an
// expert at level 0 with enough cards is raised on the spot through Upgrade, which calls Init
// again. Full level is the manager's answer when there is one, otherwise it means no skill is
// below its maximum, which is also true of an empty skill list. isUpEnough compares against
// needCardNum, so that must be current before Upgrade runs.
bool FullLevel(const Expert& e) {
    if (ExpertManager::single) return ExpertManager::single->isFullLevel(&e);
    for (auto& s : e.skills)
        if (s.level < s.maxlevel) return false;
    return true;
}
}  // namespace

int ExpertItem::NeedCards(const Expert& e) {
    if (FullLevel(e)) return 0;
    return ExpertManager::CardsForNextLevel(e.level);
}

std::string ExpertItem::DisplayName(const std::string& name) { return ExpertNames::Get(name); }

bool ExpertItem::InCollection() const {
    // The tile's own scene is asked first; the active scene is only the fallback for a tile that
    // has none.
    const Scene* s = gameObject() ? gameObject()->scene() : nullptr;
    if (!s) s = Engine::Get().GetActiveScene();
    return s && s->name() == "Expert";
}

void ExpertItem::ShowFace() {
    if (!expert) return;
    if (head) {
        if (SpritePtr icon = ExpertManager::GetExpertIcon(expert->name)) head->sprite = icon;
    }
    if (levelText) levelText->text = std::to_string(expert->level);
    int q = expert->quality;
    // The quality comes from a file and may be any integer, so it is checked against the array
    // before it is used as an index.
    if (cardBase && q >= 0 && q < int(qualityBase.size()) && qualityBase[q]) cardBase->sprite = qualityBase[q];
    if (nameText) nameText->text = DisplayName(expert->name);
    for (size_t i = 0; i < stars.size(); ++i) {
        if (!stars[i]) continue;
        stars[i]->sprite = int(i) <= q ? starFull : starEmpty;
    }
}

void ExpertItem::ShowCount(int cards) {
    if (partsText) partsText->text = std::to_string(cards) + "/" + std::to_string(needCardNum);
}

void ExpertItem::Init(std::shared_ptr<Expert> e) {
    expert = std::move(e);
    if (!expert) {
        Log::Warning("ExpertItem: no expert to show");
        return;
    }
    ShowFace();
    // Everything below depends on cards in hand, and Upgrade would spend them, so a tile shown
    // elsewhere stops after its face.
    if (!InCollection()) {
        if (lockImg) lockImg->SetActive(false);
        if (redPoint) redPoint->SetActive(false);
        return;
    }
    // Must be set before isUpEnough is asked below, which would otherwise compare with the value
    // of the previous expert or level.
    needCardNum = NeedCards(*expert);
    const bool locked = expert->level <= 0 && ExpertManager::GetCardNumber(expert->name) <= 0;
    if (lockImg) lockImg->SetActive(locked);
    if (expert->level <= 0 && !locked && isUpEnough()) {
        // A card won in a box unlocks the expert the first time the collection shows it.
        Upgrade();  // shows the tile again for its new level
        // The nested Init from Upgrade has already drawn the lock, red point and bar for the new
        // level; going on would only repeat that.
        return;
    }
    int cards = ExpertManager::GetCardNumber(expert->name);
    // The red point has two meanings: enough cards for a level, or spare cards of a full expert
    // that can be converted.
    if (isUpEnough() || (isFullLevel() && cards > 0)) ShowRedPoint();
    else HideRedPoint();
    ShowBar(cards);
}

void ExpertItem::ShowBar(int cards) {
    // A need of 0 means full level, so it is tested before the division and gives a full bar. With
    // 1 card of 2 the bar stands at 0.5.
    if (fillAmoutImg)
        fillAmoutImg->fillAmount = (needCardNum != 0 && cards < needCardNum) ? float(cards) / needCardNum : 1.f;
    ShowCount(cards);
}

bool ExpertItem::isFullLevel() const { return !expert || FullLevel(*expert); }

bool ExpertItem::isUpEnough() const {
    if (!expert || isFullLevel()) return false;
    return ExpertManager::GetCardNumber(expert->name) >= needCardNum;
}

int ExpertItem::needupCoin() const { return expert ? ExpertManager::CoinsForNextLevel(expert->level) : 0; }

void ExpertItem::ShowRedPoint() {
    if (redPoint) redPoint->SetActive(InCollection());
}

void ExpertItem::HideRedPoint() {
    if (redPoint) redPoint->SetActive(false);
}

std::vector<int> ExpertItem::RaiseStars(Expert& e, int times) {
    std::vector<int> raised;
    Random& random = Engine::Get().random();
    for (int t = 0; t < times; ++t) {
        // The list of open skills is rebuilt for each star, so one that has just reached its
        // maximum drops out, while one still below it can be drawn again. With levels 1 and 3,
        // both with maximum 3, and two stars to give, skill 0 is raised twice and the result is
        // {0, 0}.
        std::vector<int> open;
        for (int i = 0; i < int(e.skills.size()); ++i)
            if (e.skills[size_t(i)].level < e.skills[size_t(i)].maxlevel) open.push_back(i);
        if (open.empty()) break;
        const int i = open[size_t(random.Range(0, int(open.size())))];
        ++e.skills[size_t(i)].level;
        raised.push_back(i);
    }
    return raised;
}

void ExpertItem::Upgrade() {
    if (!expert || !isUpEnough()) return;
    // Takes the cards at the old level's need, before the level changes and Init works out the
    // next one.
    ExpertManager::AddCardNumber(expert->name, -needCardNum);
    ++expert->level;
    if (expert->quality == Quality::low || expert->quality == Quality::mid) RaiseStars(*expert, 1);
    ExpertManager::Saves(expert.get());
    ExpertManager::UpgradeExpert(expert);
    FlurryMsg::Report_ExpertUpgrade(expert->name);
    // Redraws the tile with the new level, need and lock state. When Init made this call for an
    // expert at level 0, the raised level keeps it from entering the unlock branch again.
    if (InCollection()) Init(expert);
}

void ExpertItem::OnClick() {
    if (!expert || !InCollection()) return;
    if (lockImg && lockImg->activeSelf()) return;
    Log::Info("Open card :" + expert->name);
    if (AudioManager::single) AudioManager::single->PlayClick();
    // The panel is filled before it is opened, so it does not come up with the previous expert.
    if (ExpertCard::single) ExpertCard::single->InitExpertCard(expert, false);
    if (PanelManager::single) PanelManager::single->OpenExpertCard();
    // Hidden once the card has been looked at; the next Init may show it again if cards are still
    // waiting.
    HideRedPoint();
}

// Refreshes the face and bar without touching the lock or red point and without the automatic
// unlock of Init. A null argument keeps the current expert and redraws it.
void ExpertItem::UpdateCard(std::shared_ptr<Expert> e) {
    if (e) expert = std::move(e);
    if (!expert) return;
    ShowFace();
    int cards = ExpertManager::GetCardNumber(expert->name);
    if (FullLevel(*expert)) {
        needCardNum = 0;
        if (fillAmoutImg) fillAmoutImg->fillAmount = 1;
    } else {
        needCardNum = ExpertManager::CardsForNextLevel(expert->level);
        if (fillAmoutImg) {
            // Below the need the bar glides to its new share, while Init sets it at once.
            if (cards < needCardNum)
                TweenFillAmount(fillAmoutImg, float(cards) / needCardNum, 0.3f).SetEase(Ease::OutQuad);
            else fillAmoutImg->fillAmount = 1;
        }
    }
    ShowCount(cards);
}

}  // namespace qb
