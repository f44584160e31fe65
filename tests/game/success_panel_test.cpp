// The cleared-level screens as the quiz scene builds them: the multiplier draw, the figures, the
// coin credit of ordinary and golden-box levels, the tap rules, the card draw, the way on with or
// without a video, and the rank meter.
#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/ADController.h"
#include "game/ads/AdManager.h"
#include "game/ads/DummyConfigUtilityClient.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEvents.h"
#include "game/core/Loader.h"
#include "game/economy/ExpertItem.h"
#include "game/economy/ExpertManager.h"
#include "game/quiz/GameControl.h"
#include "game/quiz/GoldenBox.h"
#include "game/quiz/NextBtn.h"
#include "game/quiz/PassBox.h"
#include "game/quiz/RankPoint.h"
#include "game/quiz/SuccessPanel.h"
#include "game/scenes/SuccessPanelLayout.h"
#include "game/ui/TapCue.h"

namespace qb {
namespace {

// An ad client with a video and an interstitial always loaded, counting what it is asked to show.
class ReadyClient : public DummyConfigUtilityClient {
public:
    // Both counts run on for the whole test, so a test compares them with a value read earlier or
    // expects a running total.
    int videos = 0, inters = 0;
    bool IsRewardLoaded() override { return true; }
    bool ShowRewardAd() override { return ++videos, true; }
    bool IsInterstitialLoaded(int) override { return true; }
    bool ShowInterstitial(int) override { return ++inters, true; }
};

// A test calls Build, then Ready, then Clear for a level, and from there steps time and taps
// through panel->OnClick. The order matters: Clear writes to the panel that Build wires, and Ready
// raises the ad flags only if Build(true) has left a client behind.
class SuccessTest : public ::qb::test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        services.clock = &clock;
        services.random = &random;
        services.store = &store;
        // The service pointers are filled in before this line because the engine is made from
        // them.
        engine = std::make_unique<Engine>(services);
    }

    int Count(const std::string& part) const { return CountLogged(part); }

    // The screens as the layout builds them, plus the progress facade; with `videoReady`, an ad
    // policy whose client always holds a video and an interstitial.
    void Build(bool videoReady = false) {
        BuildScope scope;
        GameObject::Create("GameCommon")->AddComponent<GameCommon>();
        if (videoReady) {
            // The factory is in place before the ADController component is added, so the
            // controller finds it whenever it asks for its client.
            ADController::clientFactory = [this] {
                auto c = std::make_unique<ReadyClient>();
                // The raw pointer is taken before the return hands ownership to the caller. It is
                // for reading the counts and is good only while the new owner keeps the client
                // alive.
                client = c.get();
                return c;
            };
            auto* controller = GameObject::Create("ADController")->AddComponent<ADController>();
            auto* manager = GameObject::Create("AdManager")->AddComponent<AdManager>();
            manager->adm = controller;
        }
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>()->Fit(1080, 1920);
        parts = BuildSuccessPanel(canvas, canvas);
        panel = parts.panel;
        gb = parts.goldenBox;
    }
    void Ready() {
        Step();
        if (client) AdManager::admob_video_ok = AdManager::admob_full_ok = true;
    }

    // A level cleared as the question loop does it: Init before the level is raised, then the
    // figures and the opening. `multiplier` fixes the draw.
    void Clear(int level, int restTime, int multiplier) {
        GameCommon::SetLevel(level);
        // The matching slot gets the whole weight of 100 and the others 0, so any roll from 0 to
        // 99 lands on it. A multiplier of 3 turns the weights for 2 to 6 into 0, 100, 0, 0, 0. A
        // multiplier missing from panel->times would leave all weights at 0 and fix nothing. The
        // weights stay changed until the next call.
        for (size_t i = 0; i < panel->times.size(); ++i) panel->chance[i] = panel->times[i] == multiplier ? 100 : 0;
        GameEvents::LevelWon.Emit();
        // Listeners of LevelWon run while the cleared level is still stored, and listeners of
        // LevelCleared find the next one. After Clear(4, ...) the stored level is 5.
        GameCommon::SetLevel(level + 1);
        GameEvents::LevelCleared.Emit(restTime);
    }
    // Being active is not enough, since a group faded to alpha 0 is still active. A null object
    // counts as not shown.
    static bool Shown(GameObject* go) { return go && go->activeInHierarchy() && GroupAlpha(go) > 0; }

    // One expert under every quality, so every draw names it.
    static void OnlyExpert(const std::string& name, int level) {
        auto e = std::make_shared<Expert>();
        e->name = name;
        e->level = level;
        e->quality = 1;
        e->skills = {{"History", 0, 2}};
        ExpertManager::ExpertList_name_expert[name] = e;
        // The expert's own quality is 1, yet its name replaces the list of all three qualities, so
        // the quality that a draw picks makes no difference.
        for (int q = 0; q < 3; ++q) ExpertManager::ExpertList_quality_name[q] = {name};
    }

    ManualClock clock{0};
    // The fixed seed makes the draws repeat from run to run, so the frequency test does not pass
    // on one run and fail on the next.
    Random random{99};
    KeyValueStore store{""};
    EngineServices services;
    SuccessPanelParts parts;
    SuccessPanel* panel = nullptr;
    GoldenBox* gb = nullptr;
    // Stays null unless the test calls Build(true); Ready uses this to tell the two set-ups apart.
    ReadyClient* client = nullptr;
};

TEST(SuccessMultiplier, RollsMapToTheWeightedTable) {
    // The running sums of the weights are 50, 70, 85, 95 and 100, and a roll takes the first slot
    // whose sum lies above it: 69 is below 70 and gives 3, while 70 is not and gives 4. The table
    // below checks the first and last roll of each slot.
    const std::array<int, 5> times{2, 3, 4, 5, 6}, chance{50, 20, 15, 10, 5};
    const std::map<int, int> table{{0, 2},  {49, 2}, {50, 3}, {69, 3}, {70, 4},
                                   {84, 4}, {85, 5}, {94, 5}, {95, 6}, {99, 6}};
    // The last argument is what comes back when no slot takes the roll. As 1 is not among the
    // multipliers, a roll that fell through would show.
    for (auto [roll, want] : table) EXPECT_EQ(SuccessPanel::TimesForRoll(roll, times, chance, 1), want) << roll;
    // Weights short of 100 leave a roll past them without a slot: the previous value stays.
    EXPECT_EQ(SuccessPanel::TimesForRoll(97, times, {50, 20, 15, 10, 0}, 7), 7);
}

TEST_F(SuccessTest, DrawFollowsTheWeightsAndLogsTheRoll) {
    Build();
    Ready();
    std::map<int, int> seen;
    for (int i = 0; i < 4000; ++i) {
        panel->GetCardTimes();
        ++seen[panel->time];
    }
    // With 4000 draws the standard deviation of this share is about 0.008, so a tolerance of 0.03
    // leaves nearly four deviations of room. The rarer multipliers vary less.
    EXPECT_NEAR(seen[2] / 4000.0, 0.50, 0.03);
    EXPECT_NEAR(seen[3] / 4000.0, 0.20, 0.03);
    EXPECT_NEAR(seen[4] / 4000.0, 0.15, 0.03);
    EXPECT_NEAR(seen[5] / 4000.0, 0.10, 0.03);
    EXPECT_NEAR(seen[6] / 4000.0, 0.05, 0.02);
    // The lookups above insert a missing key, so this size does not prove that all five came up;
    // it proves that no other multiplier did.
    EXPECT_EQ(seen.size(), 5u);
    // "倍数概率：<time> <roll>", the roll agreeing with the multiplier it gave.
    const std::string& line = logs.back().second;
    const std::string head = "倍数概率：";
    // Searching backwards from position 0 can match only there, which makes this a prefix test. It
    // has to hold before the parsing below skips head.size() bytes.
    ASSERT_EQ(line.rfind(head, 0), 0u) << line;
    int t = 0, r = -1;
    ASSERT_EQ(sscanf(line.c_str() + head.size(), "%d %d", &t, &r), 2);
    EXPECT_EQ(t, panel->time);
    // Maps the logged roll again with the panel's own table. The fallback of -1 is no multiplier,
    // so a roll that no slot takes cannot pass as a match.
    EXPECT_EQ(SuccessPanel::TimesForRoll(r, panel->times, panel->chance, -1), t);
}

TEST_F(SuccessTest, FiguresBeforeAndAfterTheMultiplier) {
    Build();
    Ready();
    struct Case {
        int restTime, multiplier;
        const char* coinBefore;
        const char* fameBefore;
        const char* coinAfter;
        const char* fameAfter;
    };
    // A rest time of 57 shows 28 fame, half of it rounded down. The multiplier then works on the
    // rounded figure: 3 x 28 = 84, where rounding last would give 85. Coins start from 10 whatever
    // the rest time is, and a rest time of 0 gives no fame at any multiplier.
    for (Case c : {Case{57, 3, "X 10", "X 28", "X 30", "X 84"}, Case{0, 6, "X 10", "X 0", "X 60", "X 0"}}) {
        Clear(4, c.restTime, c.multiplier);
        EXPECT_EQ(panel->cointext->text, c.coinBefore);
        EXPECT_EQ(panel->fameText->text, c.fameBefore);
        StepSeconds(1.5);
        panel->OnClick();
        StepSeconds(1.9);
        EXPECT_EQ(panel->cointext->text, c.coinBefore) << "the figures change 2 s after the tap";
        StepSeconds(0.2);
        EXPECT_EQ(panel->cointext->text, c.coinAfter);
        EXPECT_EQ(panel->fameText->text, c.fameAfter);
        // Lets the rest of the sequence play out before Close, so the second case starts from a
        // finished panel.
        StepSeconds(8);
        panel->Close();
        Step();
    }
    // The panel shows the fame figure only; nothing adds it to the stored total.
    EXPECT_EQ(GameCommon::fame(), 0);
}

TEST_F(SuccessTest, OrdinaryLevelCreditsTenTimesTheMultiplierOnceThenOffersNext) {
    Build();
    Ready();
    for (int m : {2, 4, 6}) {
        // Read again on each pass, because the credits of the earlier multipliers stay in the
        // total.
        int before = GameCommon::totalCoin();
        Clear(4, 40, m);
        StepSeconds(1.5);
        EXPECT_FALSE(Shown(gb->NoAdButton)) << "no way on before the box is opened";
        panel->OnClick();
        StepSeconds(4.2);  // the golden box group takes over at +4 s
        EXPECT_EQ(GameCommon::totalCoin(), before) << "nothing paid until the bar has filled";
        StepSeconds(1.0);
        // This is 5.2 s after the tap, against 4.2 s for the check above, so the credit falls in
        // between. A multiplier of 4 pays 40.
        EXPECT_EQ(GameCommon::totalCoin(), before + 10 * m);
        EXPECT_FALSE(Shown(gb->NoAdButton));
        StepSeconds(2.0);
        EXPECT_TRUE(Shown(gb->NoAdButton)) << "without a video, Next alone";
        EXPECT_FALSE(gb->ADButton->activeSelf());
        EXPECT_EQ(gb->NoAdButton->GetComponentInChildren<NextBtn>()->levelText->text, "Level 5");
        StepSeconds(5);
        EXPECT_EQ(GameCommon::totalCoin(), before + 10 * m) << "credited once";
        panel->Close();
        EXPECT_FALSE(panel->gameObject()->activeSelf());
        EXPECT_FALSE(gb->NoAdButton->activeSelf());
        Step();
    }
}

TEST_F(SuccessTest, GoldenLevelPaysOnlyAfterTheBoxIsOpenedWithTwoCardsAndFiftyMore) {
    Build();
    Ready();
    OnlyExpert("Solo", 2);
    ExpertManager::SetCardNumber("Solo", 0);
    int before = GameCommon::totalCoin();
    // Level 10 fills the golden bar, which makes it a box level. The multiplied 3 x 10 = 30 coins
    // are held back and paid together with the box's 50, 80 in all.
    Clear(10, 30, 3);
    StepSeconds(1.5);
    ASSERT_TRUE(panel->box->tapCue);
    EXPECT_TRUE(panel->box->tapCue->showing() && Shown(panel->box->tapCue->cue)) << "the pass box waits for its tap";
    panel->OnClick();
    EXPECT_FALSE(panel->box->tapCue->showing());
    StepSeconds(8);
    EXPECT_TRUE(gb->showing);
    EXPECT_TRUE(gb->waitOpen);
    // Waiting, the golden box rocks and the cue points at it; opening stops both.
    ASSERT_TRUE(gb->tapCue);
    EXPECT_TRUE(gb->tapCue->showing() && Shown(gb->tapCue->cue));
    // The widest angle over sixty frames is kept, because a single reading could catch the swing
    // as it passes through zero.
    float widest = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        widest = std::max(widest, std::fabs(gb->box->transform()->localRotation));
    }
    EXPECT_GT(widest, 2.f);
    EXPECT_EQ(Count("### Open Box"), 1);
    EXPECT_TRUE(Shown(gb->box->gameObject()));
    EXPECT_EQ(GameCommon::totalCoin(), before) << "a box level pays nothing before its box is opened";
    EXPECT_FALSE(Shown(gb->NoAdButton));
    StepSeconds(5);
    EXPECT_EQ(GameCommon::totalCoin(), before);

    panel->OnClick();  // the second tap opens the golden box
    EXPECT_FALSE(gb->waitOpen);
    EXPECT_FALSE(gb->tapCue->showing() || Shown(gb->tapCue->cue));
    EXPECT_EQ(gb->box->transform()->localRotation, 0.f);
    StepSeconds(1.0);
    // Both draws named the one expert: two cards for it.
    EXPECT_EQ(ExpertManager::GetCardNumber("Solo"), 2);
    EXPECT_EQ(ExpertManager::GetTotalCardNumber("Solo"), 2);
    EXPECT_EQ(gb->card1->nameText->text, "Solo");
    EXPECT_EQ(gb->card2->nameText->text, "Solo");
    StepSeconds(1.5);
    EXPECT_EQ(GameCommon::totalCoin(), before + 30 + 50);
    EXPECT_EQ(panel->cointext->text, "X 80");
    // An expert of level 2 needs two cards, and the two drawn here are just enough. The count
    // started from the 0 set above.
    EXPECT_EQ(gb->card1->partsText->text, "2/2");
    EXPECT_FALSE(gb->box->gameObject()->activeSelf());
    StepSeconds(2.5);
    EXPECT_TRUE(Shown(gb->NoAdButton));
    panel->OnClick();
    StepSeconds(3);
    EXPECT_EQ(GameCommon::totalCoin(), before + 80) << "further taps pay nothing";
}

TEST_F(SuccessTest, GoldenProgressComesFromTheStoredLevel) {
    Build();
    Ready();
    struct Case {
        int cleared;
        float start, after;
        bool box;
    };
    // The bar starts at the last digit of (cleared - 1) in tenths and gains one tenth. Level 35
    // goes from 0.4 to 0.5, level 10 from 0.9 to a full bar, and level 11 starts from empty again.
    // A full bar is what brings the box.
    for (Case c : {Case{1, 0.0f, 0.1f, false}, Case{9, 0.8f, 0.9f, false}, Case{10, 0.9f, 1.0f, true},
                   Case{11, 0.0f, 0.1f, false}, Case{20, 0.9f, 1.0f, true}, Case{35, 0.4f, 0.5f, false}}) {
        Clear(c.cleared, 10, 2);
        EXPECT_FLOAT_EQ(gb->progressImg->fillAmount, c.start) << c.cleared;
        StepSeconds(1.5);
        panel->OnClick();
        StepSeconds(5.5);
        EXPECT_FLOAT_EQ(gb->progressImg->fillAmount, c.after) << c.cleared;
        // Adding 0.5 before the cut to int rounds to the nearest tenth, so a float such as 0.9 x
        // 10 landing just under 9 still counts as 9.
        EXPECT_EQ(gb->progress, int(c.after * 10 + 0.5f));
        StepSeconds(1.0);
        EXPECT_EQ(gb->waitOpen, c.box) << c.cleared;
        StepSeconds(3);
        // For levels 10 and 20 this closes the panel with the box still unopened. The cases after
        // them expect waitOpen to be false, so the waiting state must not carry over to the next
        // level.
        panel->Close();
        Step();
    }
}

TEST_F(SuccessTest, TapBeforeTheContentIsInOpensTheBoxAndTheWobbleNeverRuns) {
    Build();
    Ready();
    Clear(4, 20, 5);
    Step(3);
    panel->OnClick();  // the stars are still popping in
    EXPECT_TRUE(panel->isopen);
    // The space after the 5 closes the number, so the text matches the multiplier and not the
    // start of a longer one.
    EXPECT_EQ(Count("倍数概率：5 "), 1);
    EXPECT_EQ(parts.panel->box->text->text, "X5");
    StepSeconds(1.2);  // the content is in now
    EXPECT_EQ(Count("isOpen :true"), 1);
    EXPECT_FALSE(panel->tweenBox.IsActive());
    EXPECT_FLOAT_EQ(panel->box->box->localRotation, 0);
    // The second tap has nothing to open.
    panel->OnClick();
    // Searched without a number this time, so a second draw would be counted whatever multiplier
    // it gave.
    EXPECT_EQ(Count("倍数概率"), 1);
    StepSeconds(1.0);
    EXPECT_EQ(panel->cointext->text, "X 50");
}

TEST_F(SuccessTest, WaitingBoxWobblesUntilTappedAndHidesThreeSecondsAfter) {
    Build();
    Ready();
    Clear(4, 20, 2);
    StepSeconds(1.6);
    EXPECT_TRUE(panel->tweenBox.IsActive());
    EXPECT_TRUE(Shown(panel->box->gameObject()));
    StepSeconds(0.3);
    panel->OnClick();
    EXPECT_FALSE(panel->tweenBox.IsActive());
    EXPECT_FLOAT_EQ(panel->box->box->localRotation, 0);
    // Together with the 0.2 s below, this brackets the hiding between 2.9 s and 3.1 s after the
    // tap.
    StepSeconds(2.9);
    EXPECT_TRUE(Shown(panel->box->gameObject()));
    StepSeconds(0.2);
    EXPECT_FALSE(panel->box->gameObject()->activeSelf());
    // Back to the closed look for the next level.
    EXPECT_FLOAT_EQ(panel->box->card->localScale.x, 0);
    EXPECT_FLOAT_EQ(panel->box->hat1->color.a, 1);
    EXPECT_FLOAT_EQ(panel->box->hat2->color.a, 0);
    EXPECT_FLOAT_EQ(panel->box->hat->localPosition().y, 20);
}

TEST_F(SuccessTest, TapHintOnlyOnTheFirstClearedLevel) {
    Build();
    Ready();
    // Level 1 comes first on the same panel, so the second pass also shows that a hint once
    // switched on is switched off again.
    for (auto [cleared, hint] : std::vector<std::pair<int, bool>>{{1, true}, {2, false}}) {
        Clear(cleared, 20, 2);
        StepSeconds(1.3);
        EXPECT_EQ(panel->box->tapExp->activeSelf(), hint) << cleared;
        panel->OnClick();
        StepSeconds(10);
        panel->Close();
        Step();
    }
}

TEST_F(SuccessTest, DelayedAdFallsHalfASecondAfterThePassBoxOnlyForDelays1And2) {
    Build(true);
    Ready();
    for (int delay : {0, 1, 2, 3, 4}) {
        Loader::interad_delay = delay;
        int before = client->inters;
        // Raised anew for each delay, so an interstitial shown on an earlier pass cannot be the
        // reason for none on this one.
        AdManager::admob_full_ok = true;
        Clear(5, 20, 2);
        // The ad is due at 1.1 + 0.5 = 1.6 s, so the checks at 1.55 s and 1.65 s stand on either
        // side of it.
        StepSeconds(1.55);  // the pass box is shown at 1.1
        EXPECT_EQ(client->inters, before) << delay;
        StepSeconds(0.1);
        bool placed = delay == 1 || delay == 2;
        EXPECT_EQ(client->inters, before + (placed ? 1 : 0)) << delay;
        panel->OnClick();
        StepSeconds(12);
        panel->Close();
        Step();
    }
    EXPECT_EQ(Count("<Admob interdelay>delay ad : 1、2"), 2);
    // Below after_level the pacing test keeps it away.
    Loader::interad_delay = 1;
    // Delay 1 did place an ad in the loop above, so here it is the low level alone that holds it
    // back.
    Clear(2, 20, 2);
    StepSeconds(2);
    EXPECT_EQ(Count("<Admob interdelay>delay ad : 1、2"), 2);
}

TEST_F(SuccessTest, VideoOfferSitsBesideNextAndServesOneRequestPerLevel) {
    Build(true);
    Ready();
    Clear(4, 20, 2);
    StepSeconds(1.5);
    panel->OnClick();
    StepSeconds(8);
    ASSERT_TRUE(Shown(gb->ADButton));
    EXPECT_FALSE(gb->NoAdButton->activeSelf());
    EXPECT_EQ(gb->ADButton->GetComponentInChildren<NextBtn>()->levelText->text, "Level 5");
    EXPECT_TRUE(gb->tween.IsPlaying()) << "the video button pulses";
    gb->WatchAds_WithEnergy();
    EXPECT_EQ(client->videos, 1);
    EXPECT_EQ(AdManager::_instance->rewardType, AdManager::kRewardLevelEnergy);
    EXPECT_TRUE(gb->haswatch);
    EXPECT_FALSE(gb->tween.IsActive());
    // Stopping the pulse halfway would leave the button at some in-between size, so the scale has
    // to be put back to 1 as well.
    EXPECT_FLOAT_EQ(gb->adbtn->transform()->localScale.x, 1);
    AdManager::admob_video_ok = true;  // another video loaded meanwhile
    gb->WatchAds_WithEnergy();
    EXPECT_EQ(client->videos, 1) << "one request per cleared level";
    // The next cleared level offers it again.
    panel->Close();
    Step();
    Clear(5, 20, 2);
    StepSeconds(1.5);
    panel->OnClick();
    StepSeconds(8);
    EXPECT_FALSE(gb->haswatch);
    gb->WatchAds_WithEnergy();
    EXPECT_EQ(client->videos, 2);
}

TEST_F(SuccessTest, RankMeterStartsFromStoredPointsAndPaysEachTenth) {
    Build();
    Ready();
    RankPoint* rank = parts.rank;
    GameCommon::SetCategoryPoint("History", 25);
    GameEvents::LevelStarted.Emit("History");
    EXPECT_FLOAT_EQ(rank->rankProgress->fillAmount, 0.5f);

    // 9 -> 10: full meter, 10 energy, empty again 1.75 s later.
    GameCommon::SetCategoryPoint("History", 9);
    GameEvents::LevelStarted.Emit("History");
    int energy = GameCommon::energy();
    // The event carries no figure, so the new points must be stored before it is emitted; the
    // meter reads them for the category named by LevelStarted.
    GameCommon::SetCategoryPoint("History", 10);
    GameEvents::RightAnswerCounted.Emit();
    EXPECT_EQ(Count("History 10"), 1);
    StepSeconds(0.75);
    EXPECT_FLOAT_EQ(rank->rankProgress->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(rank->canvasGroup->alpha, 1.0f);
    EXPECT_EQ(GameCommon::energy(), energy + 10);
    // Counted from the answer, the checks fall at 2.25 s and 2.55 s. The reset comes between them:
    // the fill first, then the 1.75 s wait.
    StepSeconds(1.5);
    EXPECT_EQ(Count("Reset"), 0);
    StepSeconds(0.3);
    EXPECT_EQ(Count("Reset"), 1);
    EXPECT_FLOAT_EQ(rank->rankProgress->fillAmount, 0.0f);
    EXPECT_FLOAT_EQ(rank->canvasGroup->alpha, 0.0f);

    // 11: one tenth, hidden half a second after filling, no energy.
    GameCommon::SetCategoryPoint("History", 11);
    GameEvents::RightAnswerCounted.Emit();
    StepSeconds(0.75);
    EXPECT_FLOAT_EQ(rank->rankProgress->fillAmount, 0.1f);
    EXPECT_FLOAT_EQ(rank->canvasGroup->alpha, 1.0f);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(rank->canvasGroup->alpha, 0.0f);
    EXPECT_EQ(GameCommon::energy(), energy + 10);

    // Points count within their ten, except that a positive multiple of ten gives a full 10 and
    // not 0: 20 gives 10, 25 gives 5. Negative points give 0.
    const std::map<int, int> tenths{{0, 0}, {1, 1}, {9, 9}, {10, 10}, {11, 1}, {20, 10}, {25, 5}, {-3, 0}};
    for (auto [p, want] : tenths) EXPECT_EQ(RankPoint::PointFor(p), want) << p;
}

TEST_F(SuccessTest, CardTileOutsideTheCollectionShowsTheFaceAndTheBarOnly) {
    Build();
    Ready();
    ExpertItem* tile = gb->card1;
    struct Case {
        int level;
        int cards;
        bool full;
        const char* parts;
        float fill;
    };
    // The cards needed equal the level, but at least 1, so level 0 shows "1/1". Five cards of
    // three fill the bar to 1 and no further. When the skill is full at 2 of 2 the need is 0, and
    // the bar is shown full without a share to work out.
    for (Case c : {Case{0, 1, false, "1/1", 1.0f}, Case{2, 1, false, "1/2", 0.5f}, Case{3, 5, false, "5/3", 1.0f},
                   Case{4, 2, true, "2/0", 1.0f}}) {
        auto e = std::make_shared<Expert>();
        e->name = "Chef_Olive";
        e->level = c.level;
        e->quality = 2;
        e->skills = {{"Culture", c.full ? 2 : 1, 2}};
        ExpertManager::SetCardNumber(e->name, c.cards);
        // Switched on beforehand, so the check after Init proves that Init hides the lock.
        tile->lockImg->SetActive(true);
        tile->Init(e);
        EXPECT_FALSE(tile->lockImg->activeSelf());
        EXPECT_FALSE(tile->redPoint->activeSelf());
        tile->UpdateCard(e);
        StepSeconds(0.4);
        EXPECT_EQ(tile->partsText->text, c.parts) << c.level;
        EXPECT_FLOAT_EQ(tile->fillAmoutImg->fillAmount, c.fill) << c.level;
        EXPECT_EQ(tile->nameText->text, "Chef Olive");
        EXPECT_EQ(tile->levelText->text, std::to_string(c.level));
    }
}

}  // namespace
}  // namespace qb
