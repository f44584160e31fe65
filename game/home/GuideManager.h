// The tutorial of the quiz scene: darkens the screen, lifts the one control the player must reach
// above the overlay and shows the speech bubble until the player does what it says. Two stored
// counters say how far a player has come: the wheel's two tutorials and the four in-level ones.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/routine/Routine.h"

namespace qb {

class Image;
class Text;
class GameObject;
class Tips;

class GuideManager : public Behaviour {
public:
    static GuideManager* single;

    Image* mask13 = nullptr;   // cut-out over the question counter
    Image* maskbtn = nullptr;  // button-sized cut-out over a booster
    Image* activemask = nullptr;
    Image* guidemask = nullptr;  // the dark overlay; lifted controls live under it meanwhile
    Text* guideText = nullptr;
    Tips* guideTips = nullptr;
    GameObject* jindu = nullptr;
    GameObject* rollingpanel = nullptr;
    GameObject* rollItems = nullptr;
    GameObject* rerollBtn = nullptr;
    GameObject* trashBtn = nullptr;
    GameObject* resetBtn = nullptr;
    GameObject* expertBtn = nullptr;
    GameObject* buttonParent = nullptr;
    GameObject* adBtn = nullptr;
    GameObject* guideObject = nullptr;  // the bubble's container, placed per step
    bool endRolling = false;
    bool wasReroll = true;
    int running = 0;  // the program running: 1..4 in-level, 10 the expert bubble, 11/12 the wheel's

    void Awake() override;
    void OnDestroy() override;

    static int GetStep();
    static void SetGuideStep(int step);
    static int GetRollStep();
    static void SetGuideRollStep(int step);

    void RollingStep();
    void ShowGuide();
    void ShowGuide(const std::string& key, Image* mask);
    void HideGuide(float t);
    void ClearCutout();
    void Step1();
    void Step2();
    void Step3();
    void Step4();
    // The ask-an-expert bubble for a player whose expert tutorial was passed over; no counter moves.
    void ExpertHint();
    // The level start's booster buttons: remove two and change question, and the expert button
    // when the player has someone to ask.
    void ShowBoosters();

private:
    struct Lifted {
        GameObject* go = nullptr;
        GameObject* parent = nullptr;
        int index = 0;
        Vec2 local;
    };
    Routine GuideRolling();
    Routine GuideReRolling();
    Routine RulesRoutine();
    Routine BoosterRoutine(int program, GameObject* btn, std::string booster, std::string text,
                           std::function<bool()> done, int nextStep, std::vector<GameObject*> shown);
    static bool Tapped();
    void SetGuiding(bool on, const std::string& booster = "");
    void HideBoosters(bool withAd);
    void Lift(GameObject* go);
    void PutBack(GameObject* go);
    void PlaceContainer(float y);
    void PlaceCutout(Image* cut, GameObject* over);
    std::vector<Lifted> lifted_;
};

}  // namespace qb
