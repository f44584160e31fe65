// The expert list of the ask-an-expert booster: one row per expert of the level, those not yet
// asked first, then those already asked, then the locked ones under their cover.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"
#include "game/quiz/ExpertCaller.h"

namespace qb {

class GameObject;
class Image;
class Text;
class SkillItem;
class SkillOption;

class ExpertPanel : public Behaviour {
public:
    static ExpertPanel* single;

    GameObject* list = nullptr;                           // the rows' container
    std::function<SkillOption*(GameObject*)> optionpref;  // builds one row under the container
    std::vector<ExpertRef> unusedList, usedList, lockList;
    std::vector<SkillOption*> optionsList;  // display order

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;

    void Reset();
    void Init();
    void UpdateList();
    // The close button and the Back key: the price stays paid, the clock runs again.
    void Close();
    static Vec2 RowPosition(int k) { return {0, -125.f - 210.f * k}; }
};

class SkillOption : public Behaviour, public IPointerHandler {
public:
    ExpertRef expert;
    const Skill* skill = nullptr;
    SkillItem* skillItem = nullptr;
    Text* name = nullptr;
    Image* expertHead = nullptr;
    Image* type = nullptr;
    SpritePtr usedSpr, unusedSpr;
    GameObject* mask = nullptr;  // cover over a locked expert
    Image* qulityImg = nullptr;
    std::vector<SpritePtr> qulaitySpr;
    bool beUsed = false;

    void Init(const ExpertRef& expert, const std::string& category);
    void OnPointerClick(const PointerEvent&) override { OnClick(); }
    void OnClick();
};

}  // namespace qb
