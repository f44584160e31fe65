// The card panel of the collection: one expert's portrait, name, level, skill rows, card bar and
// the coin price of the next level, with Upgrade or, at full level, the conversion of spare cards.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"
#include "game/economy/Expert.h"

namespace qb {

class GameObject;
class Image;
class SkillItem;
class Text;

class ExpertCard : public Behaviour {
public:
    static ExpertCard* single;

    std::shared_ptr<Expert> expert;

    std::vector<SkillItem*> skillitems;  // in skill order
    GameObject* skillparent = nullptr;
    std::function<SkillItem*(GameObject* parent)> skillPref;  // builds one row

    Image* expertHead = nullptr;
    Image* cardType = nullptr;  // the quality frame
    SpritePtr lowqual, midqual, highqual;
    Text* name = nullptr;
    std::vector<Image*> qualityStars;  // one per quality step, filled up to the expert's quality
    SpritePtr starFull, starEmpty;
    Text* level = nullptr;
    Text* partText = nullptr;      // "{0}/{1}"
    Text* needcoinText = nullptr;  // coins for the next level
    Image* fillamoutImg = nullptr;
    GameObject* upgradebtn = nullptr;
    GameObject* convert = nullptr;
    Text* convertText = nullptr;  // the conversion button's offer

    int needCardNum = 1;

    void Awake() override;
    void OnDestroy() override;

    void InitExpertCard(std::shared_ptr<Expert> e, bool isupAnim);
    void Upgrade();
    void convertToCoin();
    void UpdateButton();
    void Close();

    bool isUpEnough() const;
    bool isFullLevel() const;
    int needupCoin() const;

private:
    void ShowBar();
};

}  // namespace qb
