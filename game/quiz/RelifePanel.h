// The heart of the free continue in the top bar: "1" on a red heart while it is charged, else the
// time to the recharge on a grey one. Moves between the same three drawing layers as the counters.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace qb {

class GameObject;
class Image;
class Text;

class RelifePanel : public Behaviour {
public:
    static RelifePanel* single;

    Text* relifeTime = nullptr;
    Image* heartImg = nullptr;
    SpritePtr redHeart;
    SpritePtr greyHeart;
    GameObject* normalSorting = nullptr;
    GameObject* highSorting = nullptr;
    GameObject* hideSorting = nullptr;

    // 1 while the free continue is charged, else 0.
    int relife() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetHideSorting();
    void SetNormalSorting();
    void SetHighSorting();

    // What the heart shows for a number of seconds since the last free continue: "1" when
    // charged, else the time left as mm:ss.
    static std::string RelifeText(int secondsSince);

private:
    int shown_ = -1;  // seconds-left figure on screen (0: charged), so the text is set only on change
};

}  // namespace qb
