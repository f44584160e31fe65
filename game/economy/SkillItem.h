// One skill row of an expert: the category icon and up to five star slots, the filled ones
// showing the stars earned. Used by the expert list of the quiz and the expert card screens.
#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace qb {

class Image;
class GameObject;
struct Skill;

class SkillItem : public Behaviour {
public:
    static constexpr int kSlots = 5;

    const Skill* skill = nullptr;
    Image* icon = nullptr;           // the skill's category icon
    GameObject* flash = nullptr;     // light streak played over a new star
    std::vector<GameObject*> stars;  // slots; each slot's first child is the filled star

    // Slot i shows while i < maxlevel, its filled star while i < level. A missing skill shows none.
    void Init(const Skill* skill, bool isUpAnim);
    // Pops star slot i in, with the light streak over it.
    void UpAnim(int i);
};

}  // namespace qb
