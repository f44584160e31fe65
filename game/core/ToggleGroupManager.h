// The language list of the settings panel: marks the stored language, brings it into view each
// time the panel opens, and shows whether more of the list lies above or below.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace qb {

class ToggleGroup;
class Toggle;
class RectTransform;
class ScrollRect;
class GameObject;

class ToggleGroupManager : public Behaviour {
public:
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> langs;  // each named by its language code
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::string lang;
    GameObject* moreAbove = nullptr;  // shown while rows are scrolled away above
    GameObject* moreBelow = nullptr;  // shown while rows lie below the visible part

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // Scrolls so the stored language's row sits in the middle of the view, or as near as the
    // list's ends allow.
    void ScrollToSelected();
    void OnClickToggle(const std::string& Lang) { lang = Lang; }
};

}  // namespace qb
