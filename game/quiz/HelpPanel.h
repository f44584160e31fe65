// The expert's hint: a sentence naming one to three options, the right one among them, and a
// mark on each named answer button.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"
#include "game/quiz/ExpertCaller.h"

namespace qb {

class Image;
class Text;
class Random;

class HelpPanel : public Behaviour {
public:
    static HelpPanel* single;

    Image* expertHead = nullptr;
    Image* qulityImg = nullptr;
    std::vector<SpritePtr> qulitySpr;
    Text* hintText = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    void Init(const ExpertRef& expert);
    void ShowHint(const Skill* skill);
    // The screen positions to name, top to bottom; the right option is always one of them.
    std::vector<int> GetRandom(int count);
    void Close();

    // How many options a skill of `stars` names; `coin` is a fair 0/1 draw.
    static int NamesFor(int stars, int coin);
    // `count` positions of the other three, drawn at random, with `right` placed among them in order.
    static std::vector<int> HintPositions(int right, int count, Random& random);
    // count distinct elements of nums in draw order; nothing (and an error line) when too few.
    static std::optional<std::vector<int>> GetRandom(const std::vector<int>& nums, int count, Random& random);
    static std::string Sentence(const std::vector<std::string>& names);
};

}  // namespace qb
