/*
 * Sizes an image to its sprite and combines the canvas groups that affect an object. The three
 * group walks start at the object itself and stop after a group that ignores its parents.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace qb {

void Image::SetNativeSize() {
    if (!sprite) return;
    transform()->sizeDelta = sprite->size();
    transform()->anchorMax = transform()->anchorMin;
}

float GroupAlpha(const GameObject* go) {
    float a = 1;
    for (const GameObject* g = go; g; g = g->parent()) {
        if (auto* cg = g->GetComponent<CanvasGroup>()) {
            // Alphas of 0.5 on the object and 0.5 on its parent give 0.25, or 0.5 if the object's
            // group ignores its parents.
            a *= cg->alpha;
            if (cg->ignoreParentGroups) break;
        }
    }
    return a;
}

bool GroupInteractable(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parent())
        if (auto* cg = g->GetComponent<CanvasGroup>()) {
            // Checked before ignoreParentGroups, so a group's own false still counts when it
            // ignores those above.
            if (!cg->interactable) return false;
            if (cg->ignoreParentGroups) break;
        }
    return true;
}

bool GroupBlocksRaycasts(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parent())
        if (auto* cg = g->GetComponent<CanvasGroup>()) {
            if (!cg->blocksRaycasts) return false;
            if (cg->ignoreParentGroups) break;
        }
    return true;
}

}  // namespace qb
