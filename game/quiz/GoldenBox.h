// The success panel's second half: a bar in tenths that fills one step per cleared level; every
// tenth level it turns into a golden box with two expert cards and 50 coins. It credits the
// level's coins and then offers Next, with or without a reward video beside it.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"

namespace qb {

class CanvasGroup;
class ExpertItem;
class GameObject;
class Image;
class TapCue;

class GoldenBox : public Behaviour {
public:
    Image* progressImg = nullptr;
    int progress = 0;                    // filled tenths, 0..10
    CanvasGroup* canvasGroup = nullptr;  // the progress group
    GameObject* ADButton = nullptr;      // Next beside the reward-video button
    GameObject* NoAdButton = nullptr;    // Next alone
    Image* box = nullptr;
    std::vector<SpritePtr> boxSprite;  // opening frames; 0 is the closed box
    CanvasGroup* reward = nullptr;     // the two cards
    ExpertItem* card1 = nullptr;
    ExpertItem* card2 = nullptr;
    GameObject* adbtn = nullptr;  // the reward-video button; it pulses
    bool showing = false;
    bool waitOpen = false;
    TapCue* tapCue = nullptr;  // wobbles the box and points at it while it waits
    TweenHandle tween;
    AnimationCurve ease;
    bool haswatch = false;

    void InitProgress();
    void Show();
    void SetProgress();
    void AddReward();
    void ShowBox();
    void WaitForTap();  // the box is in; a tap on the panel opens it
    void OpenBox();
    void ShowReward();
    void Getcoin();
    void ShowButton();
    void ResetBox();
    void WatchAds_WithEnergy();

    // Filled tenths before the level is raised (L: the level just cleared) and after (stored level).
    static int StartProgress(int clearedLevel);
    static int ProgressAfter(int storedLevel);

private:
    Routine OpenFrames();
    void ShowGroup(GameObject* group);
    void RefreshNext(GameObject* group);
};

}  // namespace qb
