// The fail panel: after a wrong answer or a time-out it offers a free continue (once every 15
// minutes) or one paid in energy, or giving up, which brings up the try-again / home buttons.
#pragma once
#include "engine/core/Component.h"

namespace qb {

class FailButton;
class GameObject;

class FailPanel : public Behaviour {
public:
    static FailPanel* single;

    GameObject* ContinueGroup = nullptr;  // the free continue
    GameObject* CoinGroup = nullptr;      // the continue paid in energy
    FailButton* Buttons = nullptr;        // try again / home, shown after a give-up

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void GiveUp();
    void Relife();
    void RelifeByEnergy();
    void Close();

    // The panel is up and taking offers: not yet closing (its buttons stay under the finger while
    // it shrinks away, and a second tap must not continue or pay twice).
    bool IsOpen() const;

    // Whether the free continue is charged now (the stored "RelifeTime" is 900 s or more ago).
    static bool FreeContinueReady();
};

}  // namespace qb
