// The home screen: its intro (emblem, ribbon, album, then the two main buttons) and the update
// reminder, checked once per process on the first entry.
#pragma once
#include "engine/core/Component.h"

namespace qb {

class GameObject;
class Image;
class RectTransform;

class StartGame : public Behaviour {
public:
    static StartGame* _instance;
    static bool firstflag;  // true until the first update check of the process

    static constexpr int kVersion = 50;  // this build's version number for the update policy

    GameObject* playbtn = nullptr;
    GameObject* expertbtn = nullptr;
    RectTransform* round = nullptr;  // emblem
    Image* ribbon = nullptr;
    Image* book = nullptr;

    static bool IsShowUpdateDialog();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine Intro();
};

}  // namespace qb
