/*
 * Handles clicks and value changes for buttons, toggles and scroll areas. A toggle click that
 * passes the checks goes to SetIsOn, which stores the state, has the group switch its other
 * toggles off and emits the change. Toggles and groups point at each other, and SetGroup and
 * OnDestroy keep the group's list in step.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace qb {

bool Selectable::IsInteractable() const { return interactable && GroupInteractable(gameObject()); }

void Button::OnPointerClick(const PointerEvent&) {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Emit();
}

void Toggle::SetIsOn(bool on) {
    // Besides sparing listeners, this stops repeated calls from notifying the group again.
    if (on == isOn_) return;
    isOn_ = on;
    // The state is already stored, so listeners of the toggles switched off here see this one on;
    // their events come before this one's.
    if (on && group) group->NotifyToggleOn(this);
    onValueChanged.Emit(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    if (on && group) {
        // Writes the other toggles' state directly, so that no listener hears of them either.
        for (auto* t : group->toggles())
            if (t != this) t->isOn_ = false;
    }
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (group) group->Unregister(this);
    group = g;
    if (g) g->Register(this);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // Without allowSwitchOff, clicking the toggle that is on does nothing, so a click cannot leave
    // the group with none on.
    if (isOn_ && group && !group->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
    if (group) group->Unregister(this);
    group = nullptr;
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}
void ToggleGroup::Unregister(Toggle* t) { std::erase(toggles_, t); }
void ToggleGroup::NotifyToggleOn(Toggle* on) {
    for (auto* t : toggles_)
        if (t != on && t->isOn()) t->SetIsOn(false);
}
bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

// How far the content can scroll: its height beyond the viewport's, or 0 when it fits or is
// missing.
static float ScrollRange(const ScrollRect& s) {
    RectTransform* vp = s.viewport ? s.viewport : s.transform();
    if (!s.content) return 0;
    return std::max(0.f, s.content->rectSize().y - vp->rectSize().y);
}

float ScrollRect::verticalNormalizedPosition() const {
    float range = ScrollRange(*this);
    if (range <= 0) return 1;
    // With content 1500 high in a viewport of 500 the range is 1000, so y = 250 gives 0.75.
    return Clamp01(1 - content->anchoredPosition.y / range);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    float range = ScrollRange(*this);
    if (!content) return;
    // The reverse mapping: 0.75 over a range of 1000 sets y to 250. Content that fits goes to y =
    // 0.
    content->anchoredPosition.y = (1 - Clamp01(v)) * range;
}

}  // namespace qb
