// The expert card tile's face and card bar.
#include "game/economy/ExpertItem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/economy/ExpertManager.h"
#include "game/economy/ExpertNames.h"

namespace qb {

namespace {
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
    if (!InCollection()) {
        if (lockImg) lockImg->SetActive(false);
        if (redPoint) redPoint->SetActive(false);
        return;
    }
    // The collection's own tile (lock, red point, unlock and taps) belongs to the collection
    // screen; here the tile shows its face and bar.
    needCardNum = NeedCards(*expert);
    int cards = ExpertManager::GetCardNumber(expert->name);
    if (fillAmoutImg)
        fillAmoutImg->fillAmount = (needCardNum != 0 && cards < needCardNum) ? float(cards) / needCardNum : 1.f;
    ShowCount(cards);
}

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
            if (cards < needCardNum)
                TweenFillAmount(fillAmoutImg, float(cards) / needCardNum, 0.3f).SetEase(Ease::OutQuad);
            else fillAmoutImg->fillAmount = 1;
        }
    }
    ShowCount(cards);
}

}  // namespace qb
