/*
 * Repositions the active boosters every frame after the updates, skipping those moved to another
 * parent and changing only x.
 */
#include "game/quiz/BoosterBar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace qb {

void BoosterBar::LateUpdate() {
    if (!autoLayout) return;
    std::vector<GameObject*> shown;
    for (GameObject* g : items)
        if (g && g->activeSelf() && g->parent() == gameObject()) shown.push_back(g);
    // With spacing 280, three sit at -280, 0 and 280, two at -140 and 140.
    for (int k = 0; k < int(shown.size()); ++k) {
        RectTransform* rt = shown[k]->transform();
        rt->SetLocalPosition({SlotX(k, int(shown.size()), spacing), rt->localPosition().y});
    }
}

}  // namespace qb
