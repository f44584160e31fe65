// The fail panel, its try-again / home buttons and the free continue's heart, on the real layout
// of those screens over a small quiz screen: offers by the recharge, the continues, the give-up
// gate and its placements, try again and home.
#include <string>
#include <vector>

#include "engine/ui/Widgets.h"
#include "game/ads/Analytics.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEvents.h"
#include "game/core/StoredMoment.h"
#include "game/economy/CoinPanel.h"
#include "game/economy/EnergyPanel.h"
#include "game/quiz/FailButton.h"
#include "game/quiz/FailPanel.h"
#include "game/quiz/QuizFinish.h"
#include "game/quiz/RelifePanel.h"
#include "game/scenes/FailPanelLayout.h"
#include "game/ui/CanvasScale.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelManager.h"
#include "quiz_fixture.h"
#include "sdk/analytics/AnalyticsLog.h"

namespace qb::quiztest {
namespace {

// 2026-05-01 10:00:00 as the engine clock reads it (local time as seconds).
const double kStart = double(*StoredMoment::Parse("2026-05-01 10:00:00"));

// Tests act by pressing buttons or calling panel methods, step frames, then read what is active,
// which layer a widget hangs under, and what was logged or recorded. A currency widget's state is
// judged by its parent: normal for the bar, high for lifted over the mask, hide for the
// transparent group.
class FailTest : public QuizTest {
protected:
    // The clock is set before any screen exists, so that nothing built here sees an earlier time.
    // The scene objects are created and wired inside one BuildScope, one frame then runs with the
    // wheel still unassigned, and the coin and energy balances are set last.
    void SetUp() override {
        QuizTest::SetUp();
        clock.Set(kStart);
        MakeCategory("Quiz", 20);
        gc = MakeQuiz();
        canvas = gc->gameObject();
        {
            BuildScope scope;
            GameObject::Create("GameCommon")->AddComponent<GameCommon>();
            normal = Container("NormalLayers");
            mask = Container("Mask");
            panels = Container("Panels");
            high = Container("HighLayers");
            hide = Container("HideLayers");
            hide->AddComponent<CanvasGroup>()->alpha = 0;
            boosters = Container("Buttons");
            coin = Counter<CoinPanel>("CoinPanel");
            coin->cointext = coin->gameObject()->AddComponent<Text>();
            energy = Counter<EnergyPanel>("EnergyPanel");
            energy->engText = energy->gameObject()->AddComponent<Text>();
            // The singleton may not be set yet at this point, so the component is looked up on the
            // clock's own object as a fallback. Its three layers have to be the fixture's
            // containers, because the tests compare its parent with them.
            auto* clockWidget = quiz::Clock::single ? quiz::Clock::single : gc->clockTime->GetComponent<quiz::Clock>();
            clockWidget->normalSorting = normal;
            clockWidget->highSorting = high;
            clockWidget->hideSorting = hide;
            gc->clockTime->SetParent(normal);

            ui = BuildFailLayout({canvas, panels, normal, high, hide, boosters});
            // No packed art here: two stand-in sprites tell the hearts apart.
            ui.relife->redHeart = std::make_shared<Sprite>();
            // Two separate objects are needed: if both pointers stayed null they would compare
            // equal, and the check for the red heart would pass whatever the heart shows.
            ui.relife->greyHeart = std::make_shared<Sprite>();
            // Replaces the scene change with a recorder, so a test can press Home and read the
            // requested name without a real scene being registered.
            ui.buttons->loadScene = [this](const std::string& s) { scenes.push_back(s); };
            shop = PanelObject("ShoppingPanel");
            wheel = PanelObject("RollingPanel");
            GameEvents::ShopPageRequested.AddListener(
                shop, [this](ShopPage page) { shopPages.push_back(page == ShopPage::Coins ? 1 : 2); });

            auto* pmObj = GameObject::Create("PanelManager");
            pm = pmObj->AddComponent<PanelManager>();
            pm->mask = mask->AddComponent<Image>();
            pm->failPanel = ui.failPanel;
            pm->shopPanel = shop;
        }
        Step();  // the quiz's Start asks for the wheel before it is wired in
        // Assigned only after that first frame, so the quiz's opening request cannot leave the
        // wheel showing. Later requests, such as the one after try again, do find it.
        pm->rollingPanel = wheel;
        // The balances cover the prices the tests expect: 10 coins for a try again (200 to 190)
        // and 20 energy for a paid continue (45 to 25). Tests of the refusals lower them to 9 and
        // 19.
        GameCommon::SetCoin(200);
        GameCommon::SetEnergy(200);
    }

    GameObject* Container(const std::string& name) {
        auto* go = GameObject::Create(name, canvas);
        go->transform()->Stretch();
        return go;
    }
    // T must have the three sorting fields. The widget starts under normal, so a test can tell a
    // lift or a hide from the change of parent.
    template <class T>
    T* Counter(const std::string& name) {
        auto* go = GameObject::Create(name, normal);
        go->transform()->SetSize(240, 90).SetPos(0, 860);
        T* c = go->AddComponent<T>();
        c->normalSorting = normal;
        c->highSorting = high;
        c->hideSorting = hide;
        return c;
    }
    Panel* PanelObject(const std::string& name) {
        auto* go = GameObject::Create(name, panels);
        // Switched off before the Panel is added, so the panel starts hidden and is seen only once
        // something opens it.
        go->SetActive(false);
        return go->AddComponent<Panel>();
    }

    // A level under way whose current question was just answered wrong.
    void FailAQuestion() {
        // A level already under way is kept, so a test can answer some questions right before it
        // calls this, or call it again after a continue.
        if (gc->category.empty()) gc->InitTrivia("Quiz");
        UntilStart(gc);
        Button(gc, false)->OnClickOption();
        // Long enough for the wrong answer to play out and the fail panel to be asked for; the
        // 0.35 s further down lets its opening finish. A failed ASSERT here returns from this
        // helper only, and the calling test goes on.
        StepSeconds(2.05);
        ASSERT_TRUE(Logged("Open Fail"));
        StepSeconds(0.35);
    }
    void SetSecondsSince(const std::string& key, int s) {
        // Writes the time as text, in the form the game's own stamps are compared with. A negative
        // s gives a time in the future, which is how a clock set back is played: -30 stores a
        // moment 30 s ahead.
        store.SetString(key, StoredMoment::ToText(StoredMoment::NowSeconds() - s));
    }
    // Taps the named button under root the way its on-screen press would end.
    static void Press(GameObject* root, const std::string& name) {
        // The lookup and the click ignore whether the button is visible or its panel is closing.
        // OneOfferPerShowing depends on that to deliver a second tap during the shrink, so an
        // active check here would empty that test of meaning.
        GameObject* found = Find(root, name);
        ASSERT_TRUE(found) << name;
        // Qualified because the fixture also has a Button(gc, ...) helper, which hides the widget
        // type's plain name inside this class.
        auto* b = found->GetComponent<qb::Button>();
        ASSERT_TRUE(b) << name;
        b->onClick.Emit();
    }
    static GameObject* Find(GameObject* root, const std::string& name) {
        // Depth first, with the root itself tested before its children. Inactive objects are
        // searched too, the first match wins, and null means that no object under root has the
        // name.
        if (root->name == name) return root;
        for (auto& c : root->children())
            if (GameObject* f = Find(c.get(), name)) return f;
        return nullptr;
    }
    // Asks about the whole chain of parents, so an active object under a hidden panel counts as
    // not shown. Null counts as not shown too.
    bool Shown(GameObject* go) const { return go && go->activeInHierarchy(); }
    GameObject* FailObj() const { return ui.fail->gameObject(); }
    GameObject* ButtonsObj() const { return ui.buttons->gameObject(); }
    GameObject* In(Behaviour* b) const { return b->gameObject()->parent(); }
    std::string HeartText() const { return ui.relife->relifeTime->text; }

    GameControl* gc = nullptr;
    GameObject *canvas = nullptr, *normal = nullptr, *mask = nullptr, *panels = nullptr, *high = nullptr,
               *hide = nullptr, *boosters = nullptr;
    CoinPanel* coin = nullptr;
    EnergyPanel* energy = nullptr;
    Panel* shop = nullptr;
    Panel* wheel = nullptr;
    PanelManager* pm = nullptr;
    FailLayout ui;
    std::vector<std::string> scenes;
    // 1 stands for a request for the coins page, 2 for a request for another page.
    std::vector<int> shopPages;
};

// One wrong answer opens the panel in the ordinary way; after that it is closed and reopened
// directly, so only the stored time differs between cases. The edge is 900 s: at 899 the energy
// offer shows, at 900 the free one.
TEST_F(FailTest, OffersFollowTheRechargeAtEachShowing) {
    struct Case {
        const char* what;
        int secondsSince;  // -1: no stored time (a fresh install)
        bool free;
    } cases[] = {
        {"fresh install", -1, true}, {"one second short", 899, false}, {"just recharged", 900, true},
        {"long ago", 86400, true},   {"just used", 0, false},
    };
    FailAQuestion();
    pm->CloseFailPanel();
    StepSeconds(0.4);
    for (const Case& c : cases) {
        // Having no stored time must count as recharged, so the key is removed instead of being
        // given some old value.
        if (c.secondsSince < 0) store.DeleteKey("RelifeTime");
        else SetSecondsSince("RelifeTime", c.secondsSince);
        // The stored time is already in place here, since the offer is expected to be settled by
        // this opening and not by an earlier one.
        pm->OpenFailPanel();
        StepSeconds(0.35);
        EXPECT_TRUE(Shown(FailObj())) << c.what;
        EXPECT_EQ(Shown(ui.fail->ContinueGroup), c.free) << c.what;
        EXPECT_EQ(Shown(ui.fail->CoinGroup), !c.free) << c.what;
        // The offer's currency is lifted over the mask; the other stays in the bar.
        EXPECT_EQ(In(ui.relife) == ui.relife->highSorting, c.free) << c.what;
        EXPECT_EQ(In(energy) == high, !c.free) << c.what;
        ui.fail->Close();
        StepSeconds(0.4);
        EXPECT_FALSE(Shown(FailObj())) << c.what;
        EXPECT_EQ(In(ui.relife), ui.relife->normalSorting) << c.what;
        EXPECT_EQ(In(energy), normal) << c.what;
    }
}

// The countdown is 900 s less the time since the last use, as minutes and seconds: 475 s ago
// leaves 425 s, shown as 07:05. With a stored time 30 s ahead the sum would give 15:30, but the
// text must stop at 15:00.
TEST_F(FailTest, HeartShowsOneOrTheCountdown) {
    struct Case {
        int secondsSince;
        const char* text;
        bool red;
    } cases[] = {
        {0, "15:00", false}, {1, "14:59", false}, {475, "07:05", false}, {899, "00:01", false},
        {900, "1", true},    {5000, "1", true},   {-30, "15:00", false},  // clock set back
    };
    for (const Case& c : cases) {
        SetSecondsSince("RelifeTime", c.secondsSince);
        // One frame must be enough for the text, the sprite and the count to follow a changed
        // stored time.
        Step();
        EXPECT_EQ(HeartText(), c.text) << c.secondsSince;
        EXPECT_EQ(ui.relife->heartImg->sprite == ui.relife->redHeart, c.red) << c.secondsSince;
        EXPECT_EQ(ui.relife->relife(), c.red ? 1 : 0) << c.secondsSince;
    }
}

TEST_F(FailTest, FreeContinueReadsAFreshQuestionAndRestartsTheRecharge) {
    AnalyticsLog sinkLog;
    FlurryAnalytics flurry(&sinkLog);
    Analytics::Install({&flurry}, {});
    gc->InitTrivia("Quiz");
    UntilStart(gc);
    // A right answer first takes answer_count to 2, so the later checks can tell a level that
    // continues from one that restarts at 1.
    Button(gc, true)->OnClickOption();
    StepSeconds(1.9);
    ASSERT_EQ(gc->answer_count, 2);
    FailAQuestion();
    ASSERT_TRUE(Shown(ui.fail->ContinueGroup));
    // Copied now because the continue replaces questID, and the test has to show that the question
    // differs from the failed one.
    const std::string failed = gc->questID;

    Press(ui.fail->ContinueGroup, "Relife");
    Step();
    // Equality with the current time holds although a frame has run, because stepping frames does
    // not move this clock; only Advance does. The exact 899 s and 1 s steps at the end rely on the
    // same thing.
    EXPECT_EQ(store.GetString("RelifeTime"), StoredMoment::NowText());
    EXPECT_EQ(HeartText(), "15:00");
    EXPECT_EQ(ui.relife->heartImg->sprite, ui.relife->greyHeart);
    EXPECT_EQ(gc->answer_count, 2);
    EXPECT_NE(gc->questID, failed);
    EXPECT_EQ(gc->targetTime, 30);
    EXPECT_FALSE(gc->isAnswered);
    EXPECT_EQ(In(coin), hide);
    EXPECT_EQ(In(ui.relife), ui.relife->normalSorting);
    StepSeconds(0.4);
    EXPECT_FALSE(Shown(FailObj()));
    EXPECT_FALSE(pm->activePanel);
    // The analytics were given the address of a local object, so they are detached before it goes
    // out of scope. The lines they logged stay in the record and are checked afterwards.
    Analytics::Uninstall();
    EXPECT_TRUE(Logged("en_Yes")) << "continue reported";
    EXPECT_TRUE(Logged("2_1")) << "with the question number and the free type";

    // The question goes on as any other; the recharge completes 900 s after the continue.
    UntilStart(gc);
    clock.Advance(899);
    Step();
    EXPECT_EQ(HeartText(), "00:01");
    clock.Advance(1);
    Step();
    EXPECT_EQ(HeartText(), "1");
    EXPECT_EQ(ui.relife->heartImg->sprite, ui.relife->redHeart);
}

TEST_F(FailTest, PaidContinueSpendsEnergyOrOpensTheShopOverThePanel) {
    // Ten seconds into the recharge the free continue is not on offer, so the panel shows the
    // energy offer. 19 energy is one short of its price of 20.
    SetSecondsSince("RelifeTime", 10);
    GameCommon::SetEnergy(19);
    FailAQuestion();
    ASSERT_TRUE(Shown(ui.fail->CoinGroup));
    const std::string failed = gc->questID;

    // Too little energy: the shop's energy page over the panel, nothing else.
    Press(ui.fail->CoinGroup, "RelifeByEnergy");
    StepSeconds(0.4);
    EXPECT_EQ(shopPages, std::vector<int>{2});
    EXPECT_TRUE(Shown(shop->gameObject()));
    // The shop lies over the fail panel as the sub panel while the fail panel stays the active
    // one. That is what lets closing the shop lead back to the same offer.
    EXPECT_EQ(pm->subPanel, shop);
    EXPECT_EQ(pm->activePanel, ui.failPanel);
    EXPECT_EQ(GameCommon::energy(), 19);
    EXPECT_EQ(gc->questID, failed);
    EXPECT_TRUE(gc->isAnswered);

    // Bought some: closing the shop brings the panel back at once, and now it pays.
    GameCommon::SetEnergy(45);
    pm->CloseShopPanel();
    Step();
    // Full size after a single frame shows that the panel returns without playing its opening
    // again.
    EXPECT_EQ(FailObj()->transform()->localScale.x, 1.f);
    Press(ui.fail->CoinGroup, "RelifeByEnergy");
    EXPECT_EQ(GameCommon::energy(), 25);
    EXPECT_EQ(gc->answer_count, 1);
    EXPECT_NE(gc->questID, failed);
    EXPECT_FALSE(gc->isAnswered);
    EXPECT_EQ(In(energy), normal);
    StepSeconds(0.4);
    EXPECT_FALSE(Shown(FailObj()));
    // The free continue was not touched.
    EXPECT_EQ(HeartText(), "14:50");
}

// The panel shrinks for 0.3 s after an offer is taken; taps meanwhile do nothing.
TEST_F(FailTest, OneOfferPerShowing) {
    struct Case {
        std::string first, second;
    } cases[] = {
        {"Relife", "Relife"},
        {"RelifeByEnergy", "RelifeByEnergy"},
        {"Relife", "GiveUp"},
        {"GiveUp", "RelifeByEnergy"},
    };
    for (const Case& c : cases) {
        const std::string what = c.first + " then " + c.second;
        // The stored time decides which offer the panel shows: no time for the free continue, 10 s
        // ago for the energy one. It has to be set before the question is failed, as that opens
        // the panel.
        if (c.first == "Relife" || c.second == "Relife") store.DeleteKey("RelifeTime");
        else SetSecondsSince("RelifeTime", 10);
        GameCommon::SetEnergy(100);
        // From the second case on, a fresh question is read so that there is one to fail, even
        // after a give-up. The index is taken only later, so this reading does not count in the
        // comparison.
        if (!gc->category.empty()) gc->ReadQuestion();
        FailAQuestion();
        ASSERT_TRUE(ui.fail->IsOpen()) << what;
        const int index = GameCommon::GetQuestionIndex("Quiz");
        Press(FailObj(), c.first);
        // Three frames are about 0.05 s, well inside the shrink, so the second tap reaches a panel
        // that is closing but not yet gone.
        Step(3);
        EXPECT_FALSE(ui.fail->IsOpen()) << what;
        // Noted between the two taps, because a give-up as the first tap may already have shown
        // the buttons. The second tap must leave them as they are.
        const bool buttons = Shown(ButtonsObj());
        Press(FailObj(), c.second);
        // A continue moves the index by exactly one, and a give-up leaves it alone. If the second
        // tap also counted, Relife twice would give index + 2, and paying twice would leave 60
        // energy instead of 80.
        EXPECT_EQ(GameCommon::GetQuestionIndex("Quiz"), c.first == "GiveUp" ? index : index + 1) << what;
        EXPECT_EQ(GameCommon::energy(), c.first == "RelifeByEnergy" ? 80 : 100) << what;
        EXPECT_EQ(Shown(ButtonsObj()), buttons) << what;
        StepSeconds(0.4);
        ButtonsObj()->SetActive(false);
    }
}

TEST_F(FailTest, GiveUpShowsTryAgainAndHidesTheBoosters) {
    FailAQuestion();
    Press(FailObj(), "GiveUp");
    StepSeconds(0.4);
    EXPECT_FALSE(Shown(FailObj()));
    EXPECT_TRUE(Shown(ButtonsObj()));
    EXPECT_TRUE(Logged("play anim"));
    EXPECT_FALSE(Shown(boosters));
    // The options are shrunk to nothing, so their scale is checked here and not their active
    // state.
    for (Option* o : gc->OptionsList) EXPECT_EQ(o->transform()->localScale.x, 0.f);
    EXPECT_EQ(In(coin), normal);
    EXPECT_EQ(In(quiz::Clock::single), hide);
    EXPECT_NEAR(ui.buttons->group->alpha, 0.8f, 0.2f);  // fading in over 0.5 s
    // This brings the time since the give-up to 0.6 s: past the fade and at the middle of the
    // first beat. The next two steps land at 1.2 s, the end of that beat, and at 1.8 s, the middle
    // of the second.
    StepSeconds(0.2);
    EXPECT_EQ(ui.buttons->group->alpha, 1.f);
    // The try-again button breathes in 1.2 s beats: full at mid-beat, back to 1 at its end.
    EXPECT_GT(ui.buttons->continuebtn->localScale.x, 1.04f);
    StepSeconds(0.6);
    EXPECT_LT(ui.buttons->continuebtn->localScale.x, 1.01f);
    StepSeconds(0.6);
    EXPECT_GT(ui.buttons->continuebtn->localScale.x, 1.04f);
    // Hidden, the pulse stops; shown again it starts from 1.
    ButtonsObj()->SetActive(false);
    // Nothing was pressed here: switching the object off is enough to bring back the boosters and
    // the clock and to hide the coins. No frame runs in between either.
    EXPECT_TRUE(Shown(boosters));
    EXPECT_EQ(In(coin), hide);
    EXPECT_EQ(In(quiz::Clock::single), normal);
    ButtonsObj()->SetActive(true);
    // The scale was above 1.04 when the buttons were hidden, and no frame has run since, so the
    // reset has to happen as they are shown.
    EXPECT_EQ(ui.buttons->continuebtn->localScale.x, 1.f);
}

// The give-up gate and where it puts the interstitial, by level, give-up time and interad_delay.
TEST_F(FailTest, GiveUpGatePlacesTheInterstitial) {
    // An ad needs level 4 or higher and more than 10 s since the stored give-up: 10 s is still
    // blocked, 11 s passes. Delay 0 places it at once, 1 and 2 after half a second, and 4 leaves
    // it out here while the time is still renewed.
    struct Case {
        const char* what;
        int level;
        int sinceGiveUp;     // -1: no stored time
        int delay;           // interad_delay
        const char* adLine;  // nullptr: none
        bool resets;
    } cases[] = {
        {"fresh install at level 4", 4, -1, 0, "<Admob interdelay>nodelay ad : 0", true},
        {"within 10 s", 4, 10, 0, nullptr, false},
        {"11 s after the last", 7, 11, 0, "<Admob interdelay>nodelay ad : 0", true},
        {"below after_level", 3, -1, 0, nullptr, false},
        {"delayed placement", 5, 60, 1, "<Admob interdelay>delay ad : 1、2", true},
        {"delayed placement 2", 5, 60, 2, "<Admob interdelay>delay ad : 1、2", true},
        {"pay placement: none here, timer still reset", 5, 60, 4, nullptr, true},
    };
    FailAQuestion();
    // A real give-up puts the screen in its usual state once. The cases then only show the buttons
    // again, which is what runs the gate, and the second of frames lets delayed work from this
    // first one end before the log is cleared.
    ui.fail->GiveUp();
    ButtonsObj()->SetActive(false);
    StepSeconds(1);
    for (const Case& c : cases) {
        // Level, delay and stored time must all be set before the buttons are shown, as the gate
        // reads them at that moment.
        GameCommon::SetLevel(c.level);
        Loader::interad_delay = c.delay;
        if (c.sinceGiveUp < 0) store.DeleteKey("GiveUpTime");
        else SetSecondsSince("GiveUpTime", c.sinceGiveUp);
        const std::string before = store.GetString("GiveUpTime");
        logs.clear();
        ButtonsObj()->SetActive(true);
        if (c.delay == 1 || c.delay == 2) {
            EXPECT_FALSE(Logged("interdelay")) << c.what << ": not at once";
            // 0.45 s is just short of the delay, and the 0.1 s that follows takes the total to
            // 0.55 s, just past it.
            StepSeconds(0.45);
            EXPECT_FALSE(Logged("interdelay")) << c.what << ": not before 0.5 s";
            // Hiding the buttons meanwhile does not cancel it.
            ButtonsObj()->SetActive(false);
            StepSeconds(0.1);
        }
        int ads = 0;
        // Counts ads of whatever placement, so one that appears in the wrong place or twice fails
        // the case even when the expected line is there too.
        for (auto& [l, s] : logs) ads += s.find("<Admob interdelay>") != std::string::npos;
        EXPECT_EQ(ads, c.adLine ? 1 : 0) << c.what;
        if (c.adLine) { EXPECT_TRUE(Logged(c.adLine)) << c.what; }
        if (c.resets) {
            EXPECT_EQ(store.GetString("GiveUpTime"), StoredMoment::NowText()) << c.what;
        } else if (c.sinceGiveUp >= 0) {
            // A blocked give-up must not renew the time. Otherwise someone giving up every few
            // seconds would keep pushing the next ad away.
            EXPECT_EQ(store.GetString("GiveUpTime"), before) << c.what;
        }
        ButtonsObj()->SetActive(false);
        Step();
    }
}

// Here the first give-up writes the time itself, unlike in the gate's cases. Nine seconds later
// the second is still inside the ten, so the count over the whole log stays at 1.
TEST_F(FailTest, SecondGiveUpWithinTenSecondsShowsNoAd) {
    GameCommon::SetLevel(6);
    FailAQuestion();
    ui.fail->GiveUp();
    Step();
    EXPECT_EQ(CountLogs("<Admob interdelay>nodelay ad : 0"), 1);
    ui.buttons->TryAgain();
    // Try again has opened the wheel; it is closed unused, and the category is then started
    // directly.
    pm->CloseRollingPanel();
    clock.Advance(9);
    gc->InitTrivia("Quiz");
    FailAQuestion();
    ui.fail->GiveUp();
    Step();
    EXPECT_EQ(CountLogs("<Admob interdelay>nodelay ad : 0"), 1);
}

TEST_F(FailTest, TryAgainPaysAndReopensTheWheel) {
    GameCommon::SetLevel(5);
    // With this placement the give-up shows no ad, and the one for the pay step is due when try
    // again is pressed. Its log line is expected exactly once.
    Loader::interad_delay = 4;
    FailAQuestion();
    ui.fail->GiveUp();
    StepSeconds(0.4);
    const std::string level = std::to_string(GameCommon::level());

    Press(ButtonsObj(), "TryAgain");
    // 200 coins less the price of 10.
    EXPECT_EQ(GameCommon::totalCoin(), 190);
    EXPECT_FALSE(Shown(ButtonsObj()));
    EXPECT_TRUE(Shown(boosters));
    EXPECT_EQ(pm->activePanel, wheel);
    EXPECT_TRUE(Shown(wheel->gameObject()));
    EXPECT_EQ(GameCommon::level(), 5);
    EXPECT_EQ(In(coin), hide);
    EXPECT_EQ(In(quiz::Clock::single), normal);
    EXPECT_EQ(CountLogs("<Admob interdelay>delay ad : 4"), 1);
    for (Option* o : gc->OptionsList) EXPECT_EQ(o->transform()->localScale.x, 0.f);
}

TEST_F(FailTest, TryAgainWithoutTheCoinsOpensTheShopAndKeepsTheButtons) {
    FailAQuestion();
    ui.fail->GiveUp();
    StepSeconds(0.4);
    // One coin short of the price. The fail panel is already closed, so the shop opens as the
    // active panel, not as a sub panel as it does over the energy offer.
    GameCommon::SetCoin(9);
    Press(ButtonsObj(), "TryAgain");
    StepSeconds(0.4);
    EXPECT_EQ(shopPages, std::vector<int>{1});
    EXPECT_EQ(pm->activePanel, shop);
    EXPECT_TRUE(Shown(ButtonsObj()));
    EXPECT_FALSE(Shown(wheel->gameObject()));
    EXPECT_EQ(GameCommon::totalCoin(), 9);
}

TEST_F(FailTest, HomeLeavesForTheHomeScene) {
    FailAQuestion();
    ui.fail->GiveUp();
    Step();
    Press(ButtonsObj(), "Home");
    EXPECT_EQ(scenes, std::vector<std::string>{"Start"});
}

// The dimming is at full strength in the frame the notice appears, while the panel grows to full
// size within 0.35 s. On closing, the object must stay active until the shrink has ended,
// somewhere between 0.2 s and 0.35 s, or the animation would be cut off.
TEST_F(FailTest, QuizFinishedNoticePopsInAndAway) {
    QuizFinish* notice = ui.finish;
    notice->gameObject()->SetActive(true);
    EXPECT_EQ(notice->zheim->color.a, 0.6f);
    StepSeconds(0.35);
    EXPECT_EQ(notice->panel->localScale.x, 1.f);
    notice->Close();
    StepSeconds(0.2);
    EXPECT_TRUE(notice->gameObject()->activeSelf());
    StepSeconds(0.15);
    EXPECT_FALSE(notice->gameObject()->activeSelf());
    EXPECT_EQ(notice->zheim->color.a, 0.f);
    EXPECT_EQ(notice->panel->localScale.x, 0.f);
}

}  // namespace
}  // namespace qb::quiztest

namespace qb::quiztest {
namespace {

// Wider than the design (measured canvas width / 1080 > 1.05) the heart moves to x = 0.27 x the width.
TEST_F(FailTest, HeartMovesOutOnWideScreens) {
    // 1134 / 1080 is exactly 1.05, which is not above the limit, so the heart stays at 400. At
    // 1440 it goes to 388.8 and at 2160 to 583.2.
    struct Case {
        float canvasWidth;
        float x;
    } cases[] = {{1080, 400}, {1134, 400}, {1440, 0.27f * 1440}, {2160, 0.27f * 2160}};
    const float saved = CanvasScale::canvasWidth;
    for (const Case& c : cases) {
        // Set before the heart is created, so that its first frame already sees the width under
        // test. The value is process-wide, which is why it is saved and put back after the loop.
        CanvasScale::canvasWidth = c.canvasWidth;
        RelifePanel* heart = nullptr;
        {
            BuildScope scope;
            auto* go = GameObject::Create("RelifePanel", normal);
            go->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
            go->transform()->SetPos(400, -92).SetSize(200, 88);
            heart = go->AddComponent<RelifePanel>();
        }
        // Read before the first frame, to show that only x changes.
        const float y = heart->transform()->localPosition().y;
        Step();
        EXPECT_NEAR(heart->transform()->localPosition().x, c.x, 0.01f) << c.canvasWidth;
        EXPECT_EQ(heart->transform()->localPosition().y, y) << c.canvasWidth;
        // The newest heart has to take over the singleton from the one in the layout and from
        // those of earlier cases.
        EXPECT_EQ(RelifePanel::single, heart);
    }
    CanvasScale::canvasWidth = saved;
}

}  // namespace
}  // namespace qb::quiztest
