// Interactive widgets: Button, Toggle with ToggleGroup, ScrollRect.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace qb {

class RectTransform;

class Selectable : public Behaviour, public IPointerHandler {
public:
    bool interactable = true;
    bool IsInteractable() const;
};

class Button : public Selectable {
public:
    Event<> onClick;
    void OnPointerClick(const PointerEvent&) override;
};

class ToggleGroup;

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    ToggleGroup* group = nullptr;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);  // notifies listeners when it changes
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* g);
    void OnPointerClick(const PointerEvent&) override;
    void OnDestroy() override;

private:
    bool isOn_ = false;
};

class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* t);
    bool AnyTogglesOn() const;
    const std::vector<Toggle*>& toggles() const { return toggles_; }

private:
    std::vector<Toggle*> toggles_;
};

// Content is expected anchored at the top of the viewport (pivot y = 1): 1 is the top, 0 the bottom.
class ScrollRect : public Behaviour {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // own rect when null
    bool vertical = true, horizontal = false;

    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
};

// Clips the drawing of everything under its object to the object's rect (a scroll view's viewport).
class RectMask2D : public Behaviour {};

}  // namespace qb
