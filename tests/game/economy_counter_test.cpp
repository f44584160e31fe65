// Currency counters: the count-up and count-down, the stored totals, the clock pause and the
// drawing containers.
#include <climits>
#include <string>
#include <vector>

#include "economy_fixture.h"
#include "game/core/GameCommon.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelManager.h"

using namespace qb;
using namespace qb::ecotest;

namespace {

// Checks how the coin, energy and fame counters animate a change, when they store it, how rewards
// pause the question clock and which container draws a counter. Most tests set the stored totals,
// call Build, run a frame, trigger a change and then compare text, totals or parent after a given
// time. For coins and energy the stored total changes within the call, while the shown number
// follows in ten steps. The frame counts and durations are therefore part of what is tested.
enum class Op { SpendCoin, GrantCoin, SpendEnergy, GrantEnergy };

struct CountCase {
    const char* name;
    Op op;
    int stored;
    int amount;
    // 0 means that the first step is taken inside the call itself, as spending does. Grants wait
    // 105 frames.
    int firstFrame;  // frame of the first step after the call
    int every;       // frames between steps
    std::vector<std::string> steps;
    std::string final;
};

}  // namespace

class CountTest : public CounterTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountTest, ShowsTenStepsThenTheExactTotal) {
    const CountCase& c = GetParam();
    bool coins = c.op == Op::SpendCoin || c.op == Op::GrantCoin;
    // Stored before Build, so the counter already shows the starting number when it is checked
    // below.
    if (coins) GameCommon::SetCoin(c.stored);
    else GameCommon::SetEnergy(c.stored);
    Build();
    Step();
    Text* text = coins ? coin->cointext : energy->engText;
    ASSERT_EQ(text->text, std::to_string(c.stored));

    switch (c.op) {
        case Op::SpendCoin: coin->SpendCoin(c.amount); break;
        // The flag passed to the grants decides on the drawing container, which plays no part in
        // this test.
        case Op::GrantCoin: coin->AddCoin_New(c.amount, true); break;
        case Op::SpendEnergy: energy->SpendEnergy(c.amount); break;
        case Op::GrantEnergy: energy->AddEnergy(c.amount, false); break;
    }
    // Sample one frame after each step is due, so a step landing a frame late still shows.
    std::vector<std::string> shown;
    // A spend is sampled at frames 1, 4, 7 and so on for steps due at 0, 3, 6; a grant at 106,
    // 112, 118 for steps due at 105, 111, 117.
    Step(c.firstFrame + 1);
    shown.push_back(text->text);
    for (int i = 1; i < 10; ++i) {
        Step(c.every);
        shown.push_back(text->text);
    }
    EXPECT_EQ(shown, c.steps);
    StepSeconds(0.5);
    EXPECT_EQ(text->text, c.final);
}

// The shown text drops the fraction: 100 less 0.7 a step runs 99.3, 98.6, 97.9, 97.2 and shows 99,
// 98, 97, 97. A grant of 50 adds 5 a step, and a grant of 0 still takes its ten steps without
// changing the number. The lambda turns each case's name into the test's name, so the names must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Counters, CountTest,
                         ::testing::Values(
                             // -0.7 a step; the last two come within 1 of 93 and snap to 93.01.
                             CountCase{"CoinSpend7From100",
                                       Op::SpendCoin,
                                       100,
                                       7,
                                       0,
                                       3,
                                       {"99", "98", "97", "97", "96", "95", "95", "94", "93", "93"},
                                       "93"},
                             CountCase{"EnergySpend7From100",
                                       Op::SpendEnergy,
                                       100,
                                       7,
                                       0,
                                       3,
                                       {"99", "98", "97", "97", "96", "95", "95", "94", "93", "93"},
                                       "93"},
                             CountCase{"CoinGrant50From0",
                                       Op::GrantCoin,
                                       0,
                                       50,
                                       105,
                                       6,
                                       {"5", "10", "15", "20", "25", "30", "35", "40", "45", "50"},
                                       "50"},
                             CountCase{"EnergyGrant50From0",
                                       Op::GrantEnergy,
                                       0,
                                       50,
                                       105,
                                       6,
                                       {"5", "10", "15", "20", "25", "30", "35", "40", "45", "50"},
                                       "50"},
                             CountCase{"CoinGrantOfNothing",
                                       Op::GrantCoin,
                                       20,
                                       0,
                                       105,
                                       6,
                                       {"20", "20", "20", "20", "20", "20", "20", "20", "20", "20"},
                                       "20"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CounterTest, GrantOfNothingStillFliesTenCoins) {
    GameCommon::SetCoin(20);
    Build();
    Step();
    coin->AddCoin_New(0, true);
    // The number of flying icons does not follow the amount, so a grant of 0 still makes ten.
    EXPECT_EQ(Icons(coin).size(), 10u);
    EXPECT_EQ(GameCommon::totalCoin(), 20);
}

// A spend during a reward's count: the reward stops at its next step, the spend counts from the
// number then shown, and nothing the reward would have shown appears afterwards.
TEST_F(CounterTest, NewerCoinChangeWinsTheCount) {
    GameCommon::SetCoin(0);
    Build();
    Step();
    coin->AddCoin_New(100, true);
    Step(120);  // steps at frames 105, 111, 117 have shown 10, 20, 30
    ASSERT_EQ(coin->cointext->text, "30");
    // The grant was stored at once, so the total falls from 100 to 90 while the text shows 30. The
    // count therefore goes up although coins are spent: (90 - 30) / 10 = 6 a step.
    coin->SpendCoin(10);
    EXPECT_EQ(GameCommon::totalCoin(), 90);
    // Starts with the text right after the call, because the spend's first step, 36, is already on
    // show.
    std::vector<std::string> seen{coin->cointext->text};
    // The reward's own steps would have run on to frame 159. These 90 frames lead from 120 to 210,
    // so a late one would be caught.
    for (int i = 0; i < 90; ++i) {
        Step();
        if (coin->cointext->text != seen.back()) seen.push_back(coin->cointext->text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"36", "42", "48", "54", "60", "66", "72", "78", "84", "90"}));
}

TEST_F(CounterTest, CoinCountStartsFromTheShownNumber) {
    GameCommon::SetCoin(40);
    Build();
    Step();
    coin->cointext->text = "35";  // whatever is shown is where the count starts
    coin->SpendCoin(10);
    EXPECT_EQ(coin->cointext->text, "34");  // 35 - 0.5
    StepSeconds(1);
    EXPECT_EQ(coin->cointext->text, "30");

    coin->cointext->text = "garbage";  // not a number: logged, counted from the stored total
    coin->SpendCoin(10);
    // The stored total has already gone from 30 to 20 when the unreadable text is replaced, so the
    // count starts at its goal. Starting from 30 would show 29 here.
    EXPECT_EQ(coin->cointext->text, "20");
    StepSeconds(1);
    EXPECT_EQ(coin->cointext->text, "20");
}

// The counters write the stored totals themselves, once: the value is there as soon as the call
// returns (a scene change mid-animation loses nothing), is not added a second time when the
// animation ends, and reaches the file.
TEST_F(CounterTest, StoredTotalsAreWrittenOnceAtTheStart) {
    GameCommon::SetCoin(100);
    GameCommon::SetEnergy(50);
    GameCommon::SetFame(5);
    Build();
    Step();
    struct Change {
        std::function<void()> call;
        std::function<int()> read;
        int expected;
    };
    // No frame runs between these calls, so each total must be right before any animation moves:
    // 100 + 25 - 7 = 118 coins and 50 + 10 - 3 = 57 energy.
    std::vector<Change> changes{
        {[&] { coin->AddCoin_New(25, false); }, GameCommon::totalCoin, 125},
        {[&] { coin->SpendCoin(7); }, GameCommon::totalCoin, 118},
        {[&] { energy->AddEnergy(10, true); }, GameCommon::energy, 60},
        {[&] { energy->SpendEnergy(3); }, GameCommon::energy, 57},
    };
    for (auto& ch : changes) {
        ch.call();
        EXPECT_EQ(ch.read(), ch.expected);
    }
    fame->GetFame(12, energy->endPoint);
    StepSeconds(0.9);  // fame is stored when its animation starts
    EXPECT_EQ(GameCommon::fame(), 17);
    // Lets every animation end. A total written a second time at that point would show in the
    // checks below.
    StepSeconds(4);
    EXPECT_EQ(GameCommon::totalCoin(), 118);
    EXPECT_EQ(GameCommon::energy(), 57);
    EXPECT_EQ(GameCommon::fame(), 17);
    EXPECT_EQ(coin->cointext->text, "118");
    EXPECT_EQ(energy->engText->text, "57");
    EXPECT_EQ(fame->fameText->text, "17");

    // The engine goes before the store, and both go before the file is opened again, so the values
    // below come from the file and not from memory.
    engine.reset();
    store.reset();
    KeyValueStore reopened((dir_ / "prefs.db").string());
    EXPECT_EQ(reopened.GetInt("Total Coin"), 118);
    EXPECT_EQ(reopened.GetInt("Energy"), 57);
    EXPECT_EQ(reopened.GetInt("Fame"), 17);
}

TEST_F(CounterTest, WildAmountsHoldAtTheIntRange) {
    GameCommon::SetCoin(10);
    // Starting at -10 makes the spend pass the lower bound: -10 - INT_MAX lies 9 below INT_MIN.
    // Likewise 10 + INT_MAX lies 10 above the upper one. Both totals must stop at the limit
    // instead of wrapping.
    GameCommon::SetEnergy(-10);
    Build();
    Step();
    coin->AddCoin_New(INT_MAX, true);
    energy->SpendEnergy(INT_MAX);
    EXPECT_EQ(GameCommon::totalCoin(), INT_MAX);
    EXPECT_EQ(GameCommon::energy(), INT_MIN);
    StepSeconds(3);
    EXPECT_EQ(coin->cointext->text, std::to_string(INT_MAX));
    EXPECT_EQ(energy->engText->text, std::to_string(INT_MIN));
}

TEST_F(CounterTest, SceneChangeMidRewardKeepsTheGrant) {
    GameCommon::SetCoin(10);
    Build();
    Step();
    coin->AddCoin_New(40, true);
    StepSeconds(1);
    // One second in, the count has not begun, since its first step is due at frame 105. The grant
    // is nevertheless stored, and the three seconds below cover the time in which the count would
    // have run.
    Destroy(canvas);
    Step();
    EXPECT_EQ(CoinPanel::single, nullptr);
    StepSeconds(3);
    EXPECT_EQ(GameCommon::totalCoin(), 50);
}

TEST_F(CounterTest, ShowingTheStoredValues) {
    GameCommon::SetCoin(12);
    GameCommon::SetEnergy(34);
    GameCommon::SetFame(56);
    Build();
    EXPECT_EQ(coin->cointext->text, "12");   // on becoming active
    EXPECT_EQ(energy->engText->text, "34");  // on creation
    Step();
    EXPECT_EQ(fame->fameText->text, "56");  // at its first frame

    GameCommon::AddCoin(20);
    GameCommon::AddEnergy(20);
    // The totals were changed directly in GameCommon, not through the counters, so each counter is
    // told to read its total again.
    coin->UpdateCoin();
    energy->SetEngine();
    EXPECT_EQ(coin->cointext->text, "32");
    EXPECT_EQ(energy->engText->text, "54");

    GameCommon::SetCoin(7);
    // Switching the object off and on is enough to refresh the text; UpdateCoin is not called
    // here.
    coin->gameObject()->SetActive(false);
    coin->gameObject()->SetActive(true);
    EXPECT_EQ(coin->cointext->text, "7");
}

// ---- the question clock ----

namespace {
enum class Reward { Coin, Energy };
}

// Runs every clock test once with coins and once with energy, since both rewards pause the same
// quiz clock.
class ClockPauseTest : public CounterTest, public ::testing::WithParamInterface<Reward> {
protected:
    void Grant() {
        if (GetParam() == Reward::Coin) coin->AddCoin_New(10, true);
        else energy->AddEnergy(10, false);
    }
};

TEST_P(ClockPauseTest, RewardInARunningLevelPausesTheClockFor275Seconds) {
    Build();
    FakeQuiz* quiz = MakeQuiz();
    Step();
    Grant();
    EXPECT_TRUE(quiz->timePause());
    // Ten steps of 6 frames after a wait of 105 make 165 frames, or 2.75 seconds at 60 a second.
    // The checks at 2.7 and 2.8 seconds lie on either side of that.
    StepSeconds(2.7);
    EXPECT_TRUE(quiz->timePause());
    StepSeconds(0.1);
    EXPECT_FALSE(quiz->timePause());
    // Exactly one pause and one release: the quiz must not be told again at every step.
    EXPECT_EQ(quiz->pauses, (std::vector<bool>{true, false}));
}

TEST_P(ClockPauseTest, OverlappingRewardsHoldTheClockUntilTheLastEnds) {
    Build();
    FakeQuiz* quiz = MakeQuiz();
    Step();
    Grant();
    StepSeconds(1);
    Grant();
    // The first reward ends at 2.75 seconds and the second, begun at 1, at 3.75. At 3 seconds the
    // clock must still stand, and at 4 it must run.
    StepSeconds(2);  // the first reward has ended, the second still counts
    EXPECT_TRUE(quiz->timePause());
    StepSeconds(1);
    EXPECT_FALSE(quiz->timePause());
    // The second reward adds no pause of its own, and the end of the first releases nothing.
    EXPECT_EQ(quiz->pauses, (std::vector<bool>{true, false}));

    Destroy(quiz->gameObject());  // home screen: no quiz at all
    Step();
    Grant();
    StepSeconds(3);
    // Three grants of 10 make 30, the last of them without a quiz to pause. The two totals are
    // added so that one check serves both kinds of reward.
    EXPECT_EQ(GameCommon::totalCoin() + GameCommon::energy(), 30);
}

TEST_P(ClockPauseTest, RewardCutShortReleasesTheClock) {
    Build();
    FakeQuiz* quiz = MakeQuiz();
    Step();
    Grant();
    StepSeconds(1);
    ASSERT_TRUE(quiz->timePause());
    (GetParam() == Reward::Coin ? coin->gameObject() : energy->gameObject())->SetActive(false);
    // No frame runs in between, so switching the counter off must itself release the clock.
    // Otherwise the level would stay paused by a reward that can no longer finish.
    EXPECT_FALSE(quiz->timePause());
}

INSTANTIATE_TEST_SUITE_P(Counters, ClockPauseTest, ::testing::Values(Reward::Coin, Reward::Energy),
                         [](const auto& info) { return info.param == Reward::Coin ? "Coin" : "Energy"; });

TEST_F(CounterTest, FameRewardLeavesTheClockAlone) {
    Build();
    FakeQuiz* quiz = MakeQuiz();
    Step();
    fame->GetFame(3, coin->endPoint);
    StepSeconds(4);
    // An empty list means that the quiz was neither paused nor released, not just that it is
    // running again at the end.
    EXPECT_TRUE(quiz->pauses.empty());
}

// ---- drawing containers ----

TEST_F(CounterTest, SwitchingContainersKeepsTheScreenPosition) {
    Build();
    Step();
    // Taken before the move, because changing the parent must not shift the counter on screen. The
    // comparison allows 1e-4 for rounding when the position is worked out under the new parent.
    Vec3 before = coin->transform()->position();
    coin->SetHighSorting();
    EXPECT_EQ(coin->gameObject()->parent(), high);
    EXPECT_TRUE(Logged("Where"));
    Vec3 after = coin->transform()->position();
    EXPECT_NEAR(after.x, before.x, 1e-4);
    EXPECT_NEAR(after.y, before.y, 1e-4);
    coin->SetHideSorting();
    EXPECT_EQ(coin->gameObject()->parent(), hide);
    coin->SetNormalSorting();
    EXPECT_EQ(coin->gameObject()->parent(), normal);

    energy->SetHighSorting();
    EXPECT_EQ(energy->gameObject()->parent(), high);
    energy->SetNormal();
    EXPECT_EQ(energy->gameObject()->parent(), normal);
    fame->SetNormalSorting();
    EXPECT_EQ(fame->gameObject()->parent(), normal);
    fame->SetHideSorting();
    EXPECT_EQ(fame->gameObject()->parent(), hide);

    coin->highSorting = nullptr;  // a layout without the container: logged, left in place
    coin->SetHighSorting();
    EXPECT_EQ(coin->gameObject()->parent(), normal);
}

namespace {

// normalSort asks for a return to the normal container after the reward. The counter goes back
// only if it is set and neither the wheel nor the success panel is showing.
struct LayerCase {
    const char* name;
    bool normalSort;
    bool wheelShown;
    bool successShown;
    bool endsHigh;
};
}  // namespace

class CoinLayerTest : public CounterTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(CoinLayerTest, CoinRewardEndsInTheRightContainer) {
    const LayerCase& c = GetParam();
    Build();
    auto* wheel = GameObject::Create("RollingPanel", modal)->AddComponent<RollingPanel>();
    auto* success = GameObject::Create("SuccessPanel", modal)->AddComponent<SuccessPanel>();
    wheel->gameObject()->SetActive(c.wheelShown);
    success->gameObject()->SetActive(c.successShown);
    Step();
    coin->AddCoin_New(5, c.normalSort);
    EXPECT_EQ(coin->gameObject()->parent(), high);
    StepSeconds(2.7);
    // The counter must stay high until the reward is over at 2.75 seconds, so it is checked just
    // before and just after.
    EXPECT_EQ(coin->gameObject()->parent(), high);
    StepSeconds(0.1);
    EXPECT_EQ(coin->gameObject()->parent(), c.endsHigh ? high : normal);
}

// Only the first case returns to normal. Each of the others changes one condition, which alone is
// enough to keep the counter high.
INSTANTIATE_TEST_SUITE_P(Counters, CoinLayerTest,
                         ::testing::Values(LayerCase{"BackToNormal", true, false, false, false},
                                           LayerCase{"StaysHighOverTheWheel", true, true, false, true},
                                           LayerCase{"StaysHighOverTheSuccessPanel", true, false, true, true},
                                           LayerCase{"StaysHighWhenAsked", false, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CounterTest, EnergyRewardContainers) {
    Build();
    auto* success = GameObject::Create("SuccessPanel", modal)->AddComponent<SuccessPanel>();
    success->gameObject()->SetActive(false);
    Step();

    energy->AddEnergy(5, false);  // stays where it is
    EXPECT_EQ(energy->gameObject()->parent(), normal);
    StepSeconds(3);
    EXPECT_EQ(energy->gameObject()->parent(), normal);

    energy->AddEnergy(5, true);  // lifted for the animation, then back
    EXPECT_EQ(energy->gameObject()->parent(), high);
    StepSeconds(3);
    EXPECT_EQ(energy->gameObject()->parent(), normal);

    // With the success panel showing, even a grant that did not ask to be lifted ends in the high
    // container.
    success->gameObject()->SetActive(true);  // the rank-up under the success panel ends high
    energy->AddEnergy(10, false);
    StepSeconds(3);
    EXPECT_EQ(energy->gameObject()->parent(), high);
}

TEST_F(CounterTest, FameRewardRisesThenHides) {
    Build();
    auto* success = GameObject::Create("SuccessPanel", modal)->AddComponent<SuccessPanel>();
    success->gameObject()->SetActive(false);
    Step();
    fame->GetFame(4, energy->endPoint);
    // The checks at 0.8 and 0.9 seconds enclose the start of the fame animation, up to which the
    // counter stays hidden.
    StepSeconds(0.8);
    EXPECT_EQ(fame->gameObject()->parent(), hide);
    StepSeconds(0.1);
    EXPECT_EQ(fame->gameObject()->parent(), high);
    EXPECT_EQ(Icons(fame).size(), 8u);
    StepSeconds(2.7);
    // 3.6 seconds after the call the counter is hidden again. With the success panel showing, as
    // below, it remains high instead.
    EXPECT_EQ(fame->gameObject()->parent(), hide);

    success->gameObject()->SetActive(true);
    fame->GetFame(4, energy->endPoint);
    StepSeconds(4);
    EXPECT_EQ(fame->gameObject()->parent(), high);
}

// ---- the counters' buttons ----

namespace {
struct FakeShop : Behaviour {
    // Holds the requested pages in order, 1 for the coin page and 2 for any other.
    std::vector<int> offers;
};
}  // namespace

TEST_F(CounterTest, CounterButtonsOpenTheShopOnTheirOffer) {
    Build();
    PanelManager* panels = nullptr;
    Panel* shopPanel = nullptr;
    FakeShop* shop = nullptr;
    {
        BuildScope scope;
        GameObject::Create("GameCommon")->AddComponent<GameCommon>();
        auto* maskObj = GameObject::Create("Mask", modal);
        maskObj->transform()->Stretch();
        auto* pmObj = GameObject::Create("PanelManager", canvas);
        panels = pmObj->AddComponent<PanelManager>();
        panels->mask = maskObj->AddComponent<Image>();
        auto* shopObj = GameObject::Create("ShoppingPanel", modal);
        shopPanel = shopObj->AddComponent<Panel>();
        shop = shopObj->AddComponent<FakeShop>();
        // The shop starts hidden, so its being active later shows that the button opened it.
        shopObj->SetActive(false);
        panels->shopPanel = shopPanel;
    }
    // Registered before either button is pressed, or the first request would go unrecorded.
    GameEvents::ShopPageRequested.AddListener(
        shop, [shop](ShopPage page) { shop->offers.push_back(page == ShopPage::Coins ? 1 : 2); });
    Step();

    coin->OpenShopPanel();
    EXPECT_EQ(shop->offers, (std::vector<int>{1}));
    EXPECT_EQ(panels->activePanel.Get(), shopPanel);
    EXPECT_TRUE(shopPanel->gameObject()->activeSelf());

    // The shop is closed and given time to finish, so the energy button has to open it anew and
    // cannot pass on the coin button's result.
    panels->CloseShopPanel();
    StepSeconds(0.5);
    energy->OpenShopPanel();
    EXPECT_EQ(shop->offers, (std::vector<int>{1, 2}));
    EXPECT_EQ(panels->activePanel.Get(), shopPanel);
}
