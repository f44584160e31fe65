// One per scene: opens and closes every modal screen, at most one panel plus one stacked over
// it, dims the screen behind them with a shared mask, and turns the Back key into the scene's
// action (pause in the quiz, the quit dialog at home, a return from the collection).
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/ui/Panel.h"

namespace qb {

class Image;

class PanelManager : public Behaviour {
public:
    static PanelManager* single;

    Image* mask = nullptr;  // full-screen black dimmer behind the panels
    Ref<Panel> activePanel;
    Ref<Panel> subPanel;

    // The scene's screens, wired by the layout; one the scene lacks stays empty and every
    // operation on it does nothing.
    Ref<Panel> shopPanel, settingPanel, pausePanel, rollingPanel, failPanel, expertCard, expertPanel, helpPanel,
        quitPanel, updatePanel, ratePanel;

    // Calls into screens of other folders, set by the layout or by that screen itself. Each
    // looks its target up when called (the target may be gone by then); an empty one does nothing.
    std::function<bool()> isGuide;        // the tutorial runs (GameControl.single.others_isGuide)
    std::function<void()> onForceUpdate;  // the update dialog turns forced (UpdatePanel.SetForceUpdate(true))
    std::function<void()> loadLastScene;  // back through the curtain (CutAnim.LoadLastScene)

    // Mask.
    void SetMaskTrue(float alpha, float dt);
    void SetMaskFalse(float dt);

    // Opening.
    void OpenSettingPanel();
    void OpenPausePanel();
    void OpenShopPanel();
    void OpenRollingPanel();
    void OpenFailPanel();
    void OpenExpertCard();
    void OpenExpertPanel();
    void OpenHelpPanel();
    void OpenQuitPanel();
    void OpenUpdatePanel();
    void OpenRatePanel();
    void OpenPanelAsSub(Panel* panel);
    void SetSubPanel(Panel* panel);
    void OpenSubPanel();

    // Closing.
    void CloseSettingPanel();
    void ClosePausePanel();
    void CloseShopPanel();
    void CloseRollingPanel();
    void CloseFailPanel();
    void CloseExpertCard();
    void CloseExpertPanel();
    void CloseHelpPanel();
    void CloseQuitPanel();
    void CloseUpdatePanel();
    void CloseRatePanel();
    void CloseActivePanel();

    // The Back key as the current scene understands it (Update calls it when the key goes down).
    void OnBack();
    // Space or Enter: taps the default button of the panel on top, if it has one.
    void PressDefaultButton();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    enum class Restore { AtOnce, Animated };
    void OpenPlain(const Ref<Panel>& panel, float dt = 0.3f);
    void OpenMaybeSub(const Ref<Panel>& panel, bool pause);
    void ClosePanel(const Ref<Panel>& panel, bool lowerMask, Restore restore);
    // The named close for a panel, so Back on a stacked panel closes it the way its button would.
    void CloseNamed(Panel* panel);

    TweenHandle maskAnim_;
};

}  // namespace qb
