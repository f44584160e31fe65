// The quit confirmation shown by Back on the home screen.
#pragma once
#include "engine/core/Component.h"

namespace qb {

class RectTransform;

class QuitPanel : public Behaviour {
public:
    static QuitPanel* single;

    RectTransform* yesbtn = nullptr;
    RectTransform* nobtn = nullptr;

    void QuitGame();  // Yes
    void Close();     // No

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace qb
