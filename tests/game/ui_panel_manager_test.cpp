// Panel manager: stacking, the mask, the Back key per scene, and the pause panel.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ClockPause.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEvents.h"
#include "game/core/Loader.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PausePanel.h"
#include "ui_fixture.h"

using namespace qb;
using namespace qb::uitest;

namespace {

// What a scene layout would wire, with only the panels a test asks for.
struct Layout {
    PanelManager* pm = nullptr;
    Image* mask = nullptr;
    std::map<std::string, Panel*> panels;
};

// A test opens a scene with just the panels it names, then drives the manager through its calls or
// the Back key. Panel references and the mask are read through L, which Build fills while the
// scene is being loaded.
class PanelManagerTest : public UiTest {
protected:
    void Open(const std::string& scene, std::vector<std::string> names) {
        // The names are captured by copy, because the engine keeps the registered factory after
        // Open has returned and its parameter is gone.
        Load(scene, [this, names](Scene&) { Build(names); });
        Step();
    }
    void Build(const std::vector<std::string>& names) {
        auto* gc = GameObject::Create("GameCommon")->AddComponent<GameCommon>();
        // The question clock's holds, as the quiz controller keeps them.
        GameEvents::ClockPauseRequested.AddListener(gc, [this](const Object* h, PauseReason w) { holds.Hold(h, w); });
        GameEvents::ClockPauseReleased.AddListener(gc, [this](const Object* h, PauseReason w) { holds.Release(h, w); });
        auto* sound = GameObject::Create("AudioManager");
        auto* am = sound->AddComponent<AudioManager>();
        // The clip's name is what Clicks looks for among the played clips, so the two must stay
        // the same.
        am->click = std::make_shared<AudioClip>("click", 0.1);

        auto* canvas = MakeCanvas();
        auto* maskGo = GameObject::Create("mask", canvas);
        maskGo->transform()->Stretch();
        L.mask = maskGo->AddComponent<Image>();
        maskGo->SetActive(false);
        L.pm = canvas->AddComponent<PanelManager>();
        L.pm->mask = L.mask;
        // Maps a panel's name to the manager's member for it, so the loop below can wire whatever
        // a test asks for. Members without a name in the list are left unset, and an unknown name
        // makes at() throw.
        const std::map<std::string, Ref<Panel> PanelManager::*> slots = {
            {"shopPanel", &PanelManager::shopPanel},     {"settingPanel", &PanelManager::settingPanel},
            {"pausePanel", &PanelManager::pausePanel},   {"rollingPanel", &PanelManager::rollingPanel},
            {"failPanel", &PanelManager::failPanel},     {"expertCard", &PanelManager::expertCard},
            {"expertPanel", &PanelManager::expertPanel}, {"helpPanel", &PanelManager::helpPanel},
            {"quitPanel", &PanelManager::quitPanel},     {"updatePanel", &PanelManager::updatePanel},
            {"ratePanel", &PanelManager::ratePanel},
        };
        for (auto& n : names) {
            auto* go = GameObject::Create(n, canvas);
            go->transform()->SetSize(800, 600);
            go->AddComponent<Image>();
            auto* p = go->AddComponent<Panel>();
            if (n == "pausePanel") {
                auto* pp = go->AddComponent<PausePanel>();
                // Stands in for the real scene change: the requested name is recorded and the test
                // stays in its scene.
                pp->loadScene = [this](const std::string& s) { loaded.push_back(s); };
            } else {
                go->SetActive(false);
            }
            L.pm->*slots.at(n) = p;
            L.panels[n] = p;
        }
    }
    Panel* P(const std::string& n) { return L.panels.at(n); }
    static float Scale(Panel* p) { return p->transform()->localScale.x; }
    static bool Shown(Panel* p) { return p->gameObject()->activeSelf(); }
    bool MaskShown() const { return L.mask->gameObject()->activeSelf(); }
    float MaskAlpha() const { return L.mask->color.a; }
    // The key is only queued here; the frame that follows is the one in which the manager sees it.
    void Back() {
        engine->input().QueueKey(KeyCode::Escape);
        Step();
    }
    // Counts over the whole test, so a later check needs either the running total or a value taken
    // before the action.
    int Clicks() const {
        int n = 0;
        for (auto& c : AudioManager::single->effects()->playedClips()) n += c == "click";
        return n;
    }

    Layout L;
    // Fed by the two clock events wired in Build. A hold is kept by holder and reason, and the
    // clock counts as paused while any hold remains.
    ClockPause holds;
    bool clockPaused() const { return holds.IsHeld(); }
    std::vector<std::string> loaded;
};

TEST_F(PanelManagerTest, BackAtHomeOpensTheQuitDialogAndBackAgainClosesIt) {
    Open("Start", {"quitPanel"});
    Panel* quit = P("quitPanel");
    ASSERT_FALSE(Shown(quit));

    Back();
    EXPECT_TRUE(Shown(quit));
    EXPECT_EQ(L.pm->activePanel.Get(), quit);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(MaskShown());
    EXPECT_LT(MaskAlpha(), 0.65f);  // fading in
    EXPECT_LT(Scale(quit), 1.f);    // growing
    StepSeconds(0.35);
    EXPECT_NEAR(MaskAlpha(), 0.65f, 1e-4);
    EXPECT_FLOAT_EQ(Scale(quit), 1.f);

    Back();
    // The manager lets go of the panel as soon as closing starts, while the object and the mask
    // stay visible until the shrinking ends, between 0.2 s and 0.35 s later.
    EXPECT_EQ(L.pm->activePanel.Get(), nullptr);
    EXPECT_TRUE(Shown(quit));  // still shrinking
    StepSeconds(0.2);
    EXPECT_TRUE(MaskShown());
    StepSeconds(0.15);
    EXPECT_FALSE(Shown(quit));
    EXPECT_FALSE(MaskShown());
    EXPECT_NEAR(MaskAlpha(), 0.f, 1e-4);
    EXPECT_EQ(Clicks(), 1);  // closing by Back makes no click

    // Idle again: the next Back opens it once more.
    Back();
    EXPECT_EQ(L.pm->activePanel.Get(), quit);
}

TEST_F(PanelManagerTest, BackLeavesAPanelThatIsNotEasyToCloseAlone) {
    Open("Start", {"quitPanel"});
    // The flag stops Back from closing the panel, not from opening it: the first Back below opens
    // the dialog and the second has no effect.
    P("quitPanel")->easytoClose = false;
    Back();
    StepSeconds(0.4);
    Back();
    StepSeconds(0.4);
    EXPECT_TRUE(Shown(P("quitPanel")));
    EXPECT_EQ(L.pm->activePanel.Get(), P("quitPanel"));
    EXPECT_TRUE(MaskShown());
}

TEST_F(PanelManagerTest, BackInTheQuizPausesTheClockUnlessTheTutorialRuns) {
    Open("Game", {"pausePanel"});
    Panel* pause = P("pausePanel");
    ASSERT_FALSE(Shown(pause));  // the pause panel hides itself when created
    bool guide = true;
    // The local is captured by reference, so setting it to false further down changes the
    // manager's answer without wiring it again.
    L.pm->isGuide = [&guide] { return guide; };

    Back();
    StepSeconds(0.4);
    EXPECT_FALSE(Shown(pause));
    EXPECT_FALSE(MaskShown());
    EXPECT_FALSE(clockPaused());

    guide = false;
    Back();
    EXPECT_TRUE(Shown(pause));
    EXPECT_TRUE(clockPaused());
    EXPECT_TRUE(GameCommon::single->pause);
    StepSeconds(0.4);

    // Resume: click, the panel shrinks away and the clock runs again once it is hidden.
    int clicks = Clicks();
    PausePanel::single->Close();
    EXPECT_EQ(Clicks(), clicks + 1);
    // The pause flag drops at once, but the clock's hold lasts until the panel is hidden, so the
    // question clock does not run behind a panel that is still shrinking.
    EXPECT_FALSE(GameCommon::single->pause);
    EXPECT_TRUE(clockPaused());
    StepSeconds(0.4);
    EXPECT_FALSE(Shown(pause));
    EXPECT_FALSE(clockPaused());
    EXPECT_FALSE(MaskShown());

    // Home: through the curtain to "Start".
    Back();
    PausePanel::single->Back();
    EXPECT_EQ(loaded, std::vector<std::string>{"Start"});
}

TEST_F(PanelManagerTest, ShopOverTheFailPanelComesOffAtOnceAndKeepsTheMask) {
    Open("Game", {"failPanel", "shopPanel", "settingPanel"});
    Panel* fail = P("failPanel");
    Panel* shop = P("shopPanel");
    L.pm->OpenFailPanel();
    StepSeconds(0.4);

    // The paid continue without energy: the shop goes over the fail panel.
    L.pm->SetSubPanel(shop);
    L.pm->OpenSubPanel();
    EXPECT_EQ(L.pm->activePanel.Get(), fail);
    EXPECT_EQ(L.pm->subPanel.Get(), shop);
    EXPECT_TRUE(Shown(fail));
    // The covered panel is hidden by a scale of 0 and remains active, so its activeSelf alone does
    // not tell whether the player sees it.
    EXPECT_FLOAT_EQ(Scale(fail), 0.f);
    EXPECT_TRUE(Shown(shop));
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(Scale(fail), 0.f);
    EXPECT_FLOAT_EQ(Scale(shop), 1.f);

    // At most two: no plain opening and no second sub-panel while stacked.
    L.pm->OpenSettingPanel();
    L.pm->OpenShopPanel();
    EXPECT_FALSE(Shown(P("settingPanel")));
    EXPECT_EQ(L.pm->subPanel.Get(), shop);

    L.pm->CloseShopPanel();
    // No frame has run since the close, so the fail panel is back at full size at once, while the
    // shop is still shrinking away.
    EXPECT_FLOAT_EQ(Scale(fail), 1.f);
    EXPECT_EQ(L.pm->activePanel.Get(), fail);
    EXPECT_EQ(L.pm->subPanel.Get(), nullptr);
    StepSeconds(0.4);
    EXPECT_FALSE(Shown(shop));
    EXPECT_TRUE(Shown(fail));
    EXPECT_FLOAT_EQ(Scale(fail), 1.f);
    EXPECT_TRUE(MaskShown());
    EXPECT_NEAR(MaskAlpha(), 0.65f, 1e-4);

    L.pm->CloseFailPanel();
    StepSeconds(0.4);
    EXPECT_FALSE(Shown(fail));
    EXPECT_FALSE(MaskShown());
    EXPECT_EQ(L.pm->activePanel.Get(), nullptr);
}

TEST_F(PanelManagerTest, ClosingAPanelThatIsNotOnTopKeepsTrackOfTheOpenOnes) {
    Open("Game", {"failPanel", "shopPanel"});
    Panel* fail = P("failPanel");
    Panel* shop = P("shopPanel");

    // A panel that is not open at all: it stays hidden and the open one keeps its place.
    L.pm->OpenFailPanel();
    StepSeconds(0.4);
    // Closing a panel that is not open must not clear activePanel or fade the mask, as both belong
    // to the fail panel here.
    L.pm->CloseShopPanel();
    StepSeconds(0.4);
    EXPECT_EQ(L.pm->activePanel.Get(), fail);
    EXPECT_TRUE(Shown(fail));
    EXPECT_FALSE(Shown(shop));
    EXPECT_TRUE(MaskShown());

    // The panel underneath closes first: the stacked one is left alone on top, still dimmed.
    L.pm->OpenShopPanel();
    StepSeconds(0.4);
    L.pm->CloseFailPanel();
    StepSeconds(0.4);
    EXPECT_FALSE(Shown(fail));
    // The shop moves from subPanel to activePanel when the panel below it goes. This leaves
    // subPanel free, and the mask goes only when the shop closes too.
    EXPECT_EQ(L.pm->activePanel.Get(), shop);
    EXPECT_EQ(L.pm->subPanel.Get(), nullptr);
    EXPECT_FLOAT_EQ(Scale(shop), 1.f);
    EXPECT_TRUE(MaskShown());
    L.pm->CloseShopPanel();
    StepSeconds(0.4);
    EXPECT_EQ(L.pm->activePanel.Get(), nullptr);
    EXPECT_FALSE(MaskShown());
}

TEST_F(PanelManagerTest, PauseOverTheWheelBringsTheWheelBackAfterAPause) {
    Open("Game", {"rollingPanel", "pausePanel"});
    Panel* wheel = P("rollingPanel");
    L.pm->OpenRollingPanel();
    EXPECT_TRUE(Shown(wheel));
    EXPECT_FLOAT_EQ(Scale(wheel), 1.f);  // full size at once

    L.pm->OpenPausePanel();
    EXPECT_EQ(L.pm->subPanel.Get(), P("pausePanel"));
    EXPECT_FLOAT_EQ(Scale(wheel), 0.f);
    EXPECT_TRUE(clockPaused());
    StepSeconds(0.4);

    // The bookkeeping changes at once, but the wheel's return is delayed. The checks fall at 0.18
    // s, inside the 0.2 s wait; at 0.35 s, halfway through the growth; and at 0.55 s, past its end
    // at 0.5 s.
    L.pm->ClosePausePanel();
    EXPECT_EQ(L.pm->activePanel.Get(), wheel);
    EXPECT_EQ(L.pm->subPanel.Get(), nullptr);
    StepSeconds(0.18);
    EXPECT_FLOAT_EQ(Scale(wheel), 0.f);  // waits 0.2 s
    StepSeconds(0.17);
    EXPECT_GT(Scale(wheel), 0.f);  // then grows over 0.3 s
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(Scale(wheel), 1.f);
    EXPECT_TRUE(MaskShown());
    EXPECT_FALSE(Shown(P("pausePanel")));
}

TEST_F(PanelManagerTest, BackOnAStackedPanelClosesThatPanel) {
    Open("Game", {"failPanel", "shopPanel"});
    L.pm->OpenFailPanel();
    // With one panel open, the plain opening call stacks the shop by itself; SetSubPanel is not
    // needed first.
    L.pm->OpenShopPanel();
    ASSERT_EQ(L.pm->subPanel.Get(), P("shopPanel"));
    StepSeconds(0.4);

    P("shopPanel")->easytoClose = false;
    Back();
    EXPECT_EQ(L.pm->subPanel.Get(), P("shopPanel"));

    P("shopPanel")->easytoClose = true;
    P("failPanel")->easytoClose = false;  // only the top panel's flag counts
    Back();
    EXPECT_EQ(L.pm->subPanel.Get(), nullptr);
    EXPECT_EQ(L.pm->activePanel.Get(), P("failPanel"));
    EXPECT_FLOAT_EQ(Scale(P("failPanel")), 1.f);
    StepSeconds(0.4);
    EXPECT_TRUE(MaskShown());
    EXPECT_FALSE(Shown(P("shopPanel")));
}

TEST_F(PanelManagerTest, EscapeFlagTurnsTheBackKeyOff) {
    Open("Start", {"quitPanel"});
    // The flag stops Back before the click sound too, unlike a scene without the dialog, where the
    // click is still heard.
    GameCommon::single->escape = true;
    Back();
    StepSeconds(0.4);
    EXPECT_FALSE(Shown(P("quitPanel")));
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(PanelManagerTest, ClosingTheExpertListLeavesTheMaskForTheHint) {
    Open("Game", {"expertPanel", "helpPanel"});
    L.pm->OpenExpertPanel();
    StepSeconds(0.4);
    L.pm->CloseExpertPanel();
    StepSeconds(0.4);
    EXPECT_FALSE(Shown(P("expertPanel")));
    // No panel is active, yet the mask stays at full strength, so it does not flicker before the
    // help panel opens over it. The mask goes when the help panel closes.
    EXPECT_EQ(L.pm->activePanel.Get(), nullptr);
    EXPECT_TRUE(MaskShown());
    EXPECT_NEAR(MaskAlpha(), 0.65f, 1e-4);

    L.pm->OpenHelpPanel();
    EXPECT_EQ(L.pm->activePanel.Get(), P("helpPanel"));
    L.pm->CloseHelpPanel();
    StepSeconds(0.4);
    EXPECT_FALSE(MaskShown());
}

TEST_F(PanelManagerTest, APanelReopenedWhileClosingStaysOpen) {
    Open("Start", {"quitPanel"});
    L.pm->OpenQuitPanel();
    StepSeconds(0.4);
    L.pm->CloseQuitPanel();
    StepSeconds(0.1);
    L.pm->OpenQuitPanel();
    // Long enough for the interrupted closing to have run its course. If its end still took
    // effect, it would hide the panel and the mask that the reopening has just claimed.
    StepSeconds(0.5);
    EXPECT_TRUE(Shown(P("quitPanel")));
    EXPECT_FLOAT_EQ(Scale(P("quitPanel")), 1.f);
    EXPECT_TRUE(MaskShown());
    EXPECT_NEAR(MaskAlpha(), 0.65f, 1e-4);
}

TEST_F(PanelManagerTest, PanelsMissingFromTheSceneAreIgnored) {
    Open("Start", {});
    Back();  // no quit dialog here: only the click
    EXPECT_EQ(Clicks(), 1);
    L.pm->OpenSettingPanel();
    L.pm->OpenPausePanel();
    L.pm->OpenShopPanel();
    L.pm->OpenRollingPanel();
    L.pm->OpenFailPanel();
    L.pm->OpenExpertCard();
    L.pm->OpenExpertPanel();
    L.pm->OpenHelpPanel();
    L.pm->OpenUpdatePanel();
    L.pm->OpenRatePanel();
    // No sub-panel was set before this call, so it has to cope with an empty subPanel as well.
    L.pm->OpenSubPanel();
    L.pm->CloseSettingPanel();
    L.pm->ClosePausePanel();
    L.pm->CloseShopPanel();
    L.pm->CloseFailPanel();
    L.pm->CloseActivePanel();
    StepSeconds(0.4);
    EXPECT_FALSE(MaskShown());
    EXPECT_EQ(L.pm->activePanel.Get(), nullptr);
    // Opening a missing pause panel must not set the flag, since there would be no panel to close
    // and so clear it again.
    EXPECT_FALSE(GameCommon::single->pause);
}

TEST_F(PanelManagerTest, BackInTheCollectionReturnsToThePreviousScene) {
    Open("Expert", {});
    int returns = 0;
    // Replaces the scene change with a counter. In this scene Back leaves directly, with one click
    // and no dialog.
    L.pm->loadLastScene = [&returns] { ++returns; };
    Back();
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(PanelManagerTest, TheUpdateDialogTurnsForcedWhenConfiguredSo) {
    Open("Start", {"updatePanel"});
    int forced = 0;
    L.pm->onForceUpdate = [&forced] { ++forced; };
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        Loader::update_type = type;
        forced = 0;
        L.pm->OpenUpdatePanel();
        EXPECT_EQ(forced, type == 2 ? 1 : 0);
        EXPECT_EQ(L.pm->activePanel.Get(), P("updatePanel"));
        L.pm->OpenUpdatePanel();  // already open: refused, not forced again
        EXPECT_EQ(forced, type == 2 ? 1 : 0);
        // The panel must be closed and its shrinking finished before the next type, or the next
        // opening would be refused and onForceUpdate would not be called.
        L.pm->CloseUpdatePanel();
        StepSeconds(0.4);
    }
    // update_type is static and would otherwise carry the value 2 into later tests.
    Loader::ResetStatics();
}

TEST_F(PanelManagerTest, LeavingTheAppReportsFameAndCoins) {
    Open("Game", {});
    GameCommon::SetFame(12345);
    GameCommon::SetCoin(250);
    // Drops what opening the scene and setting the totals logged, so a match can come only from
    // the pause.
    logs.clear();
    engine->SendApplicationPause(true);
    // Event and parameter must stand in the same log line; finding them in two separate reports
    // does not count. Fame of 12345 is expected as 123, while the coins are reported in full as
    // 250.
    auto report = [this](const std::string& event, const std::string& param) {
        for (auto& [l, s] : logs)
            if (s.find("\"event\":\"" + event + "\"") != std::string::npos && s.find(param) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(report("Prestige", "\"gruop_1\":\"123\""));
    EXPECT_TRUE(report("Coins", "\"2\":\"250\""));

    logs.clear();
    engine->SendApplicationPause(false);  // coming back reports nothing
    EXPECT_FALSE(Logged("Prestige"));
    EXPECT_FALSE(Logged("Coins"));
}

}  // namespace
