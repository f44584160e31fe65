// One expert card tile: portrait, level, quality frame, card bar and count. Outside the
// collection scene it shows the face only (reward boxes): no lock, no red point, no taps.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"
#include "game/economy/Expert.h"

namespace qb {

class GameObject;
class Image;
class Text;

class ExpertItem : public Behaviour {
public:
    std::shared_ptr<Expert> expert;

    Image* head = nullptr;  // portrait
    Text* levelText = nullptr;
    Text* partsText = nullptr;             // "{0}/{1}": cards in hand / cards needed
    Image* fillAmoutImg = nullptr;         // card bar
    Image* cardBase = nullptr;             // the frame; its picture follows the quality
    std::array<SpritePtr, 3> qualityBase;  // low, mid, high frames
    GameObject* redPoint = nullptr;
    GameObject* lockImg = nullptr;
    // Face extras of the reward tiles: the display name and one star per quality step.
    Text* nameText = nullptr;
    std::vector<Image*> stars;
    SpritePtr starFull, starEmpty;

    int needCardNum = 1;

    void Init(std::shared_ptr<Expert> e);
    void UpdateCard(std::shared_ptr<Expert> e);

    // Collection only. Unlock or raise the tile's expert with the cards in hand (no coins): takes
    // needCardNum cards, adds a level and, for a low or mid expert, one star.
    void Upgrade();
    // Opens the expert's card panel (collected experts only).
    void OnClick();
    void ShowRedPoint();
    void HideRedPoint();
    bool isUpEnough() const;
    bool isFullLevel() const;
    int needupCoin() const;

    // Raises the stars of `times` skills below their maximum, each drawn uniformly among those
    // left; returns the raised indices (fewer when the skills run out). Never past a maximum.
    static std::vector<int> RaiseStars(Expert& e, int times);

    // Cards needed for the next level: 0 at full level, else 1 at levels 0 and 1, 2 at 2, 3 after.
    static int NeedCards(const Expert& e);
    // The expert's name in the interface language (ExpertNames).
    static std::string DisplayName(const std::string& name);
    // In the collection scene the tile is interactive; anywhere else it is a face.
    bool InCollection() const;

private:
    void ShowFace();
    void ShowCount(int cards);
    void ShowBar(int cards);
};

}  // namespace qb
