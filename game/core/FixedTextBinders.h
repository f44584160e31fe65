// Texts set once when their screen starts; they keep that language until the screen is rebuilt.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace qb {

class TitleText : public Behaviour {
public:
    std::string key;
    void Start() override;
};

class DailyRewardText : public Behaviour {
public:
    void Start() override;
};

class ShopButtonText : public Behaviour {
public:
    void Start() override;
};

// The settings title follows the text binder on the same screen; this one has nothing to do.
class SettingsTitleText : public Behaviour {};

}  // namespace qb
