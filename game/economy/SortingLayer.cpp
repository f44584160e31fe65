// Moves a display between its drawing containers, keeping its world position.
#include "game/economy/SortingLayer.h"

#include "game/home/RollingPanel.h"
#include "game/quiz/SuccessPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace qb {

bool MoveToSortingLayer(GameObject* display, GameObject* container, const std::string& who, const char* layer) {
    if (!display) return false;
    if (!container) {
        Log::Warning(who + ": no " + layer + " container in the layout; left where it is");
        return false;
    }
    // Already in place counts as success, and the sibling order stays as it is.
    if (display->parent() == container) return true;
    // Parenting the display under its own descendant would close a loop in the hierarchy.
    if (container == display || container->IsChildOf(display)) {
        Log::Error(who + ": the " + std::string(layer) + " container lies inside the display itself");
        return false;
    }
    RectTransform* rt = display->transform();
    // Read before SetParent and written back after it, since the same local position means another
    // place under a new parent.
    Vec3 world = rt ? rt->position() : Vec3{};
    display->SetParent(container);
    if (rt) rt->SetPosition(world);
    return true;
}

namespace {
// activeInHierarchy is also false when a parent is switched off, so a panel inside a hidden screen
// does not count as shown.
bool Shown(const Behaviour* b) { return b && b->gameObject() && b->gameObject()->activeInHierarchy(); }
}  // namespace

bool WheelShown() { return Shown(RollingPanel::single); }
bool SuccessPanelShown() { return Shown(SuccessPanel::single); }

}  // namespace qb
