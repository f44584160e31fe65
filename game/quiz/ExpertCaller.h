// The ask-an-expert booster: the level's experts who know its category (collected ones with a
// star, best first, then the locked ones), the button's face, and the paid opening of the list.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"
#include "game/economy/Expert.h"

namespace qb {

class Image;

using ExpertRef = std::shared_ptr<Expert>;

class ExpertCaller : public Behaviour, public IPointerHandler {
public:
    static ExpertCaller* single;

    std::string Category;
    Image* btn = nullptr;
    SpritePtr normal, grey;
    std::vector<ExpertRef> Helpers;  // unlock, then locked
    std::vector<ExpertRef> unlock;   // collected, with a star in the category, best first
    std::vector<ExpertRef> locked;   // not collected yet, with a skill in the category
    int price = 30;
    bool greyFace = false;  // the used-up face is showing

    void Awake() override;
    void OnDestroy() override;
    void OnPointerDown(const PointerEvent&) override { OnClickHelp(); }

    void OnNewLevel(const std::string& category);
    void OnNewQuestion();
    void GetExpertList();
    void OnClickHelp();
    bool IsGrey() const { return greyFace; }
    void SetFace(bool isGrey);
    // Lifts the clock hold taken when the list opened (the list closed, or the hint did).
    void ReleaseClock();

    // Stable: highest stars in `skill` first, incoming order kept among equals.
    static std::vector<ExpertRef>& RankExpertSkillLevel(std::vector<ExpertRef>& experts, const std::string& skill);
    static int Stars(const Expert& e, const std::string& category);
};

}  // namespace qb
