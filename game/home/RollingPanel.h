// The category wheel: spins three slots through the unlocked categories, settles on three
// distinct ones, marks a just-unlocked category as new, names the next unlock and offers a paid
// re-spin.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace qb {

class Text;
class GameObject;
class RollingItem;
class Random;

class RollingPanel : public Behaviour {
public:
    static RollingPanel* single;

    std::vector<RollingItem*> items;
    Text* nextCategory = nullptr;
    Text* title = nullptr;
    Text* tapCategoryText = nullptr;
    Text* rerollText = nullptr;
    std::vector<std::string> unlock_Category;
    std::vector<std::string> lock_Category;
    std::string newCategory;
    GameObject* light1 = nullptr;
    GameObject* light2 = nullptr;
    bool isRolling = false;
    // The tutorial made the next re-spin free (it asks for one re-spin and pays for it).
    bool freeRespin = false;
    std::vector<std::string> category;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Rolling();
    void UpdateCategoryList();
    void ShowNextCategory();
    // count distinct entries of nums in random order; nothing (and an error line) when too few.
    static std::optional<std::vector<std::string>> GetRandom(const std::vector<std::string>& nums, int count);
    static std::optional<std::vector<std::string>> GetRandom(const std::vector<std::string>& nums, int count,
                                                             Random& random);
    void SetItems(const std::vector<std::string>& list);
    void SetItemsEnabled(bool on);
    void Rerolling();
    void Close();

private:
    Routine SlotAnim();
    Routine LightAnim();
    static int RollStep();
};

}  // namespace qb
