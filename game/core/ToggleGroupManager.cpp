/*
 * Selects the toggle whose name equals the stored language code and scrolls its row into view.
 * Awake makes the selection, OnEnable repeats only the scrolling, and Update sets the two markers
 * from the content's current position.
 */
#include "game/core/ToggleGroupManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/core/MPlayerPrefs.h"
#include "game/core/multiLangConst.h"

namespace qb {

void ToggleGroupManager::Awake() {
    GameObject* groupObject = group ? group->gameObject() : nullptr;
    if (groupObject) groupObject->SetActive(false);
    if (content) content->anchoredPosition = {0, 0};
    std::string code = MPlayerPrefs::GetLanguage();
    for (Toggle* t : langs) {
        if (!t || t->name() != code) continue;
        Log::Info(t->name() + code);
        t->SetIsOn(true);
    }
    if (groupObject) groupObject->SetActive(true);
    ScrollToSelected();
}

void ToggleGroupManager::OnEnable() { ScrollToSelected(); }

namespace {
float ViewHeight(const ScrollRect& s) {
    const RectTransform* view = s.viewport ? s.viewport : s.transform();
    return view->rectSize().y;
}
}  // namespace

void ToggleGroupManager::ScrollToSelected() {
    if (!scroll || !content) return;
    const float range = content->rectSize().y - ViewHeight(*scroll);
    // A list no taller than its view has nothing to scroll; leaving here also keeps zero out of
    // the division below.
    if (range <= 0) return;
    const std::string code = MPlayerPrefs::GetLanguage();
    for (Toggle* t : langs) {
        if (!t || t->name() != code) continue;
        // Rows hang from the content's top edge: their y is minus the distance down.
        const float down = -t->transform()->anchoredPosition.y;
        // Content 1000 high in a view of 400 gives a range of 600. A row 500 down gets offset 300
        // and position 0.5; one 100 down is clamped to offset 0 and position 1, the top.
        const float offset = std::clamp(down - ViewHeight(*scroll) / 2, 0.f, range);
        scroll->SetVerticalNormalizedPosition(1 - offset / range);
        return;
    }
}

void ToggleGroupManager::Update() {
    if (!scroll || !content) return;
    const float range = content->rectSize().y - ViewHeight(*scroll);
    const float y = content->anchoredPosition.y;
    // The one unit of slack at either end keeps a tiny position remainder from showing a marker.
    if (moreAbove) moreAbove->SetActive(range > 0 && y > 1);
    if (moreBelow) moreBelow->SetActive(range > 0 && y < range - 1);
}

}  // namespace qb
