/*
 * Keeps track of the open panels: activePanel is the base one and subPanel the one stacked over
 * it. The named open calls go through OpenPlain, which refuses while a panel is open, or
 * OpenMaybeSub, which stacks instead. ClosePanel works out which of the two is leaving and either
 * promotes or restores the other. Update turns keys into the same calls, and the mask and the
 * pause flag in GameCommon are changed along the way.
 */
#include "game/ui/PanelManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/ads/FlurryMsg.h"
#include "game/core/GameCommon.h"
#include "game/core/Loader.h"
#include "game/ui/AudioManager.h"

namespace qb {

PanelManager* PanelManager::single = nullptr;

namespace {
constexpr float kMaskAlpha = 0.65f;
constexpr float kMaskTime = 0.25f;
constexpr float kPanelTime = 0.3f;

void Click() {
    if (AudioManager::single) AudioManager::single->PlayClick();
}
void SetPauseFlag(bool p) {
    if (GameCommon::single) GameCommon::single->pause = p;
}
}  // namespace

void PanelManager::Awake() { single = this; }

void PanelManager::OnDestroy() {
    // Another manager may have taken over the pointer in its Awake already; that one must stay.
    if (single == this) single = nullptr;
}

// ---- mask ----

void PanelManager::SetMaskTrue(float alpha, float dt) {
    if (!mask) return;
    // A fade-out still running would switch the mask object off when it completes, under the panel
    // just opened.
    maskAnim_.Kill();
    mask->gameObject()->SetActive(true);
    mask->color = Color{0, 0, 0, 0};
    maskAnim_ = TweenFade(mask, alpha, dt);
}

void PanelManager::SetMaskFalse(float dt) {
    if (subPanel) return;  // the panel underneath still wants the dimming
    if (!mask) return;
    maskAnim_.Kill();
    Image* m = mask;
    maskAnim_ = TweenFade(mask, 0.f, dt).OnComplete([m] { m->gameObject()->SetActive(false); });
}

// ---- opening ----

void PanelManager::OpenPlain(const Ref<Panel>& panel, float dt) {
    if (activePanel || !panel) return;
    SetMaskTrue(kMaskAlpha, kMaskTime);
    panel->Open(dt);
    activePanel = panel;
}

void PanelManager::OpenMaybeSub(const Ref<Panel>& panel, bool pause) {
    if (!panel) return;
    // With one panel open the new one is stacked, with two the request is dropped. The pause flag
    // is set only when the panel opens as the base one.
    if (activePanel) {
        if (subPanel) return;
        OpenPanelAsSub(panel.Get());
        return;
    }
    OpenPlain(panel);
    if (pause) SetPauseFlag(true);
}

void PanelManager::OpenSettingPanel() {
    if (!activePanel && settingPanel) {
        OpenPlain(settingPanel);
        SetPauseFlag(true);
    }
    // Outside the condition, so the click sounds even when no panel opens.
    Click();
}

void PanelManager::OpenPausePanel() { OpenMaybeSub(pausePanel, true); }
void PanelManager::OpenShopPanel() { OpenMaybeSub(shopPanel, false); }
// A duration of 0 makes Panel::Open skip the scale-in.
void PanelManager::OpenRollingPanel() { OpenPlain(rollingPanel, 0.f); }
void PanelManager::OpenFailPanel() { OpenPlain(failPanel); }
void PanelManager::OpenExpertCard() { OpenPlain(expertCard); }
void PanelManager::OpenExpertPanel() { OpenPlain(expertPanel); }
void PanelManager::OpenHelpPanel() { OpenPlain(helpPanel); }
void PanelManager::OpenQuitPanel() { OpenPlain(quitPanel); }
void PanelManager::OpenRatePanel() { OpenPlain(ratePanel); }

void PanelManager::OpenUpdatePanel() {
    if (activePanel || !updatePanel) return;
    // Comes after the check above, so the dialog is switched to forced only when it is about to
    // open.
    if (Loader::update_type == 2 && onForceUpdate) onForceUpdate();
    OpenPlain(updatePanel);
}

void PanelManager::OpenPanelAsSub(Panel* panel) {
    if (!panel || activePanel == panel) return;
    SetSubPanel(panel);
    OpenSubPanel();
}

void PanelManager::SetSubPanel(Panel* panel) {
    // Without a base panel there is nothing to stack on, and the request is ignored.
    if (activePanel) subPanel = panel;
}

void PanelManager::OpenSubPanel() {
    if (!subPanel) return;
    if (activePanel) {
        // The panel below stays open, only shrunk out of sight, so it comes back as it was.
        activePanel->SetScaleNow(0);
        SetMaskTrue(kMaskAlpha, kMaskTime);
        subPanel->Open(kPanelTime);
        return;
    }
    // The base panel is gone by now: the stacked one takes its place, and subPanel is emptied so
    // that the same panel does not fill both slots.
    subPanel->Open(kPanelTime);
    activePanel = subPanel;
    subPanel.Reset();
}

// ---- closing ----

void PanelManager::ClosePanel(const Ref<Panel>& panel, bool lowerMask, Restore restore) {
    if (!panel) return;
    Panel* p = panel.Get();
    // With no active panel this test fails and the code below still closes the panel.
    if (activePanel && activePanel != p && subPanel != p) {
        // Not one of the open panels: make sure it is hidden, and leave the open ones as they are.
        p->Close(kPanelTime);
        return;
    }
    // Must run while subPanel is still set. SetMaskFalse does nothing then, so closing one of two
    // panels keeps the dimming for the other.
    if (lowerMask) SetMaskFalse(kMaskTime);
    p->Close(kPanelTime);
    // Nothing was stacked, so no panel is open after this. The slot is freed at once, and another
    // panel can open while this one is still shrinking.
    if (!subPanel) {
        activePanel.Reset();
        return;
    }
    if (activePanel == p) {
        // The one underneath went first: the stacked panel stays, now alone, over the mask.
        activePanel = subPanel;
        subPanel.Reset();
        return;
    }
    // The stacked panel closed: bring back the one underneath.
    subPanel.Reset();
    // The animated return waits 0.2 s and then grows for 0.3 s, so the lower panel is at full size
    // after 0.5 s.
    if (restore == Restore::Animated) activePanel->ScaleBack(kPanelTime, 0.2f);
    else activePanel->SetScaleNow(1);
}

void PanelManager::CloseSettingPanel() {
    ClosePanel(settingPanel, true, Restore::Animated);
    // Cleared as soon as the closing starts, without waiting for the 0.3 s animation.
    if (settingPanel) SetPauseFlag(false);
}

void PanelManager::ClosePausePanel() {
    ClosePanel(pausePanel, true, Restore::Animated);
    if (pausePanel) SetPauseFlag(false);
}

void PanelManager::CloseShopPanel() { ClosePanel(shopPanel, true, Restore::AtOnce); }
void PanelManager::CloseRollingPanel() { ClosePanel(rollingPanel, true, Restore::AtOnce); }
void PanelManager::CloseFailPanel() { ClosePanel(failPanel, true, Restore::AtOnce); }
void PanelManager::CloseExpertCard() { ClosePanel(expertCard, true, Restore::AtOnce); }
// The hint panel opens right after the list, so the dimming stays up for it.
void PanelManager::CloseExpertPanel() { ClosePanel(expertPanel, false, Restore::AtOnce); }
void PanelManager::CloseHelpPanel() { ClosePanel(helpPanel, true, Restore::AtOnce); }
void PanelManager::CloseQuitPanel() { ClosePanel(quitPanel, true, Restore::AtOnce); }
void PanelManager::CloseUpdatePanel() { ClosePanel(updatePanel, true, Restore::AtOnce); }
void PanelManager::CloseRatePanel() { ClosePanel(ratePanel, true, Restore::AtOnce); }

void PanelManager::CloseNamed(Panel* panel) {
    // Pairs the address of each panel slot with its close method, so that the extras of that
    // method apply too, such as clearing the pause flag or leaving the mask up for expertPanel.
    const std::pair<Ref<Panel>*, void (PanelManager::*)()> named[] = {
        {&shopPanel, &PanelManager::CloseShopPanel},     {&settingPanel, &PanelManager::CloseSettingPanel},
        {&pausePanel, &PanelManager::ClosePausePanel},   {&rollingPanel, &PanelManager::CloseRollingPanel},
        {&failPanel, &PanelManager::CloseFailPanel},     {&expertCard, &PanelManager::CloseExpertCard},
        {&expertPanel, &PanelManager::CloseExpertPanel}, {&helpPanel, &PanelManager::CloseHelpPanel},
        {&quitPanel, &PanelManager::CloseQuitPanel},     {&updatePanel, &PanelManager::CloseUpdatePanel},
        {&ratePanel, &PanelManager::CloseRatePanel},
    };
    for (auto& [ref, close] : named)
        if (*ref == panel) {
            (this->*close)();
            return;
        }
    // A panel outside the table, for example one passed to OpenPanelAsSub, gets the plain close.
    ClosePanel(Ref<Panel>(panel), true, Restore::AtOnce);
}

void PanelManager::CloseActivePanel() {
    if (!activePanel) return;
    if (subPanel) {
        // The stacked panel is the one on top: Back closes it as its own button would and the
        // panel below comes back.
        if (subPanel->easytoClose) CloseNamed(subPanel.Get());
        // Returns even if the stacked panel may not be closed, so Back never reaches the panel
        // hidden below it.
        return;
    }
    if (!activePanel->easytoClose) return;
    SetMaskFalse(kMaskTime);
    activePanel->Close(kPanelTime);
    // Emptied after Close has been called on it; from here on a new panel may open.
    activePanel.Reset();
}

// ---- Back key and app pause ----

void PanelManager::Update() {
    // While this flag is set, Back, Return and Space are all ignored.
    if (GameCommon::single && GameCommon::single->escape) return;
    const Input& in = Engine::Get().input();
    // Escape is the Android Back key; the desktop build and the driver send it the same way.
    if (in.GetKeyDown(KeyCode::Escape)) OnBack();
    else if (in.GetKeyDown(KeyCode::Return) || in.GetKeyDown(KeyCode::Space)) PressDefaultButton();
}

void PanelManager::PressDefaultButton() {
    // The stacked panel wins, because the base one is scaled to 0 beneath it.
    Panel* top = subPanel ? subPanel.Get() : activePanel.Get();
    Button* b = top ? top->defaultButton.Get() : nullptr;
    // The same gate a tap passes: a hidden or disabled button does nothing.
    if (b && b->isActiveAndEnabled() && b->IsInteractable()) b->onClick.Emit();
}

void PanelManager::OnBack() {
    // An open panel uses up the key even when its easytoClose is off, so the scene actions below
    // run only with no panel open.
    if (activePanel) {
        CloseActivePanel();
        return;
    }
    Scene* scene = Engine::Get().GetActiveScene();
    const std::string sceneName = scene ? scene->name() : std::string();
    if (sceneName == "Game") {
        // During the tutorial Back does nothing here, and the pause panel stays closed.
        if (isGuide && isGuide()) return;
        OpenPausePanel();
    } else if (sceneName == "Start") {
        Click();
        OpenQuitPanel();
    } else if (sceneName == "Expert") {
        if (loadLastScene) loadLastScene();
        Click();
    }
}

void PanelManager::OnApplicationPause(bool paused) {
    // Reports are sent on the way into the pause, not on the return from it.
    if (!paused) return;
    FlurryMsg::Report_Prestige(GameCommon::fame());
    FlurryMsg::Report_Coin();
}

}  // namespace qb
