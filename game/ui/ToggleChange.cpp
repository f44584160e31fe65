/*
 * Keeps a background picture in step with the toggle on the same object, by tint alone: white
 * shows it, clear hides it.
 */
#include "game/ui/ToggleChange.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

namespace qb {

void ToggleChange::Awake() {
    if (bg) bg->color = Color::Clear();
    toggle_ = GetComponent<Toggle>();
    if (!toggle_) {
        Log::Warning("ToggleChange " + name() + ": no toggle on this object");
        return;
    }
    // The listener holds a Ref and checks it when the event fires, instead of using a bare this.
    Ref<ToggleChange> self(this);
    toggle_->onValueChanged.AddListener([self](bool) {
        if (auto* t = self.Get()) t->OnValueChanged();
    });
    // The event reports changes only, so the starting state is applied here.
    OnValueChanged();
}

void ToggleChange::OnValueChanged() {
    if (!bg) return;
    bool on = toggle_ && toggle_->isOn();
    bg->color = on ? Color::White() : Color::Clear();
}

}  // namespace qb
