// The quiz scene's pause screen: holds the question clock while it is shown; resume closes it,
// home leaves for the home scene.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace qb {

class PausePanel : public Behaviour {
public:
    static PausePanel* single;

    // Wired by the layout; the music and sound switches on them work by themselves.
    GameObject* btns = nullptr;
    GameObject* soundbtn = nullptr;
    GameObject* musicbtn = nullptr;

    // Calls into screens of other folders, set by the layout or by that screen itself; each
    // looks its target up when called and an empty one does nothing.
    std::function<void(const std::string&)> loadScene;  // through the curtain (CutAnim.LoadScene)

    void Close();  // resume button
    void Back();   // home button

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace qb
