// The language list of the settings panel: marks the stored language and scrolls to it.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace qb {

class ToggleGroup;
class Toggle;
class RectTransform;
class ScrollRect;

class ToggleGroupManager : public Behaviour {
public:
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> langs;  // each named by its language code
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::string lang;

    void Awake() override;
    void OnClickToggle(const std::string& Lang) { lang = Lang; }
};

}  // namespace qb
