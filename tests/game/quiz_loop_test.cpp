// The question loop: question order and the random tail, the option shuffle, the clock's sums,
// the answer flows and the rating prompt.
#include <map>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/ui/TextMetrics.h"
#include "game/ads/Analytics.h"
#include "game/core/GameCommon.h"
#include "game/core/MPlayerPrefs.h"
#include "game/quiz/AnswerKeys.h"
#include "game/ui/AudioManager.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelManager.h"
#include "game/ui/RatePanel.h"
#include "quiz_fixture.h"
#include "sdk/analytics/AnalyticsLog.h"

namespace qb::quiztest {
namespace {

// Plays levels on the fixture's quiz screen and checks the controller's fields, the stored
// progress and the log. InitTrivia reads the first question, and answers count once isStart is
// set, so the tests that answer wait for the reveal first. A right answer leads to the next
// question, or after the third to the level's success; a wrong one or a time-up leads to the fail
// panel. Other tests call GameControl's static helpers directly or watch the clock and the wheel
// lights.
TEST_F(QuizTest, ListInOrderThenRandomWithTheIndexCountingOn) {
    MakeCategory("Quiz", 5);
    GameControl* gc = MakeQuiz();
    Step();
    gc->InitTrivia("Quiz");
    std::vector<std::string> ids{gc->questID};
    // InitTrivia has already read q0, so four more reads finish the five. The stored index then
    // names the question to read next, 5.
    for (int i = 0; i < 4; ++i) {
        gc->ReadQuestion();
        ids.push_back(gc->questID);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"q0", "q1", "q2", "q3", "q4"}));
    EXPECT_EQ(GameCommon::GetQuestionIndex("Quiz"), 5);

    // Past the end: the stored index keeps counting, the question is any of the five.
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        gc->ReadQuestion();
        // The controller's index belongs to the question just read and the stored one is a step
        // ahead: 5 and 6 on the first round.
        EXPECT_EQ(gc->index, 5 + i);
        EXPECT_EQ(GameCommon::GetQuestionIndex("Quiz"), 6 + i);
        seen.insert(gc->questID);
    }
    // Missing one of five questions in 200 even draws has a chance below 1e-18, so an absent id
    // means it cannot be drawn.
    EXPECT_EQ(seen, (std::set<std::string>{"q0", "q1", "q2", "q3", "q4"}));

    // The level reads the bank's own buffer, and keeps it alive when the bank is loaded again.
    EXPECT_EQ(gc->CategoryDic.text().data(), GameData::categoryDic.at("Quiz").text().data());
    // Empties the bank under a running level; the read after it still works because the level's
    // list shares ownership of the text.
    GameData::categoryDic.clear();
    gc->ReadQuestion();
    // Dropping the "q" from the id leaves the number: "q3" belongs to "Question 3".
    EXPECT_EQ(gc->question, "Question " + gc->questID.substr(1));
}

TEST_F(QuizTest, ShuffleIsAUniformPermutation) {
    Random rng(2024);
    std::map<std::array<int, 4>, int> counts;
    std::array<int, 4> rightAt{};
    const int draws = 48000;
    for (int i = 0; i < draws; ++i) {
        auto order = GameControl::ShuffleOrder(rng);
        // Sorting a copy shows that each of 0 to 3 occurs exactly once, with no option lost or
        // doubled.
        std::array<int, 4> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::array<int, 4>{0, 1, 2, 3}));
        counts[order]++;
        // Entry 0 stands for the right answer, so this counts how often each button holds it.
        for (int k = 0; k < 4; ++k)
            if (order[k] == 0) rightAt[k]++;
    }
    // All 4! = 24 orders must have come up; an order never drawn has no entry and would escape the
    // loop below.
    ASSERT_EQ(counts.size(), 24u);
    // 2000 expected per order (sd about 44); 10 % is far outside chance and catches a bias.
    for (auto& [order, n] : counts)
        EXPECT_NEAR(n, draws / 24, draws / 240) << order[0] << order[1] << order[2] << order[3];
    // Each button should hold the right answer 12000 times, give or take 1200.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(rightAt[k], draws / 4, draws / 40) << "button " << k;
}

TEST_F(QuizTest, ThreeAnswersInTheFirstSecondClearTheLevelWith87) {
    MakeCategory("Quiz", 10);
    // Starts at eight points so that three right answers bring eleven, which the rank check below
    // relies on.
    GameCommon::SetCategoryPoint("Quiz", 8);
    GameControl* gc = MakeQuiz();
    Step();
    gc->InitTrivia("Quiz");
    for (int q = 1; q <= 3; ++q) {
        EXPECT_EQ(gc->answer_count, q);
        UntilStart(gc);
        StepSeconds(0.2);  // the clock started at 0.5 s and still shows 30
        ASSERT_EQ(gc->targetTime, 30);
        Button(gc, true)->OnClickOption();
        EXPECT_TRUE(gc->isWin);
        // The next question (or the success panel) comes 1.85 s after the answer.
        StepSeconds(q < 3 ? 1.9 : 2.0);
    }
    // This is 3 x 29: each answer banks one second less than the 30 still on display.
    EXPECT_EQ(gc->restTime, 87);
    EXPECT_EQ(GameCommon::level(), 2);
    EXPECT_EQ(GameCommon::GetCategoryPoint("Quiz"), 11);
    EXPECT_EQ(GameCommon::GetCategoryRank("Quiz"), 1);
    EXPECT_EQ(CountLogs("GREEN"), 3);
}

TEST_F(QuizTest, WrongAnswerRevealsTheRightOptionAndAsksForTheFailPanelAfterTwoSeconds) {
    MakeCategory("Quiz", 3);
    GameControl* gc = MakeQuiz();
    Step();
    gc->InitTrivia("Quiz");
    UntilStart(gc);
    // The fixture builds its options without marks, so they are added here, hidden, before the
    // answer is given.
    for (Option* o : gc->OptionsList) {
        o->rightMark = GameObject::Create("rightMark", o->gameObject());
        o->wrongMark = GameObject::Create("wrongMark", o->gameObject());
        o->rightMark->SetActive(false);
        o->wrongMark->SetActive(false);
    }
    Option* wrong = Button(gc, false);
    Option* right = Button(gc, true);
    wrong->OnClickOption();
    EXPECT_FALSE(gc->isWin);
    // Not by colour alone: a check on the right answer, a cross on the wrong one, no other mark.
    for (Option* o : gc->OptionsList) {
        EXPECT_EQ(o->rightMark->activeSelf(), o == right) << o->option;
        EXPECT_EQ(o->wrongMark->activeSelf(), o == wrong) << o->option;
    }
    EXPECT_TRUE(Logged("isWin : False"));
    for (Option* o : gc->OptionsList) {
        float s = o->transform()->localScale.x;
        // The chosen and the right option stay at full size, and the two that no longer matter
        // shrink to nothing.
        EXPECT_EQ(s, (o == wrong || o == right) ? 1.f : 0.f) << o->option;
    }
    EXPECT_FALSE(gc->clockTime->activeSelf());
    // Together with the 0.2 s below this brackets the two-second delay: nothing at 1.9 s, the
    // panel by 2.1 s.
    StepSeconds(1.9);
    EXPECT_FALSE(Logged("Open Fail"));
    StepSeconds(0.2);
    EXPECT_TRUE(Logged("Open Fail"));
    // The clock was stopped: no time-up follows.
    StepSeconds(31);
    // The 31 s outlast a full 30-second clock, so a clock left running would have asked for the
    // panel again.
    EXPECT_EQ(CountLogs("Open Fail"), 1);
    EXPECT_EQ(GameCommon::GetCategoryPoint("Quiz"), 0);
}

TEST_F(QuizTest, KeysOneToFourAnswerTheOptionsInScreenOrder) {
    MakeCategory("Quiz", 3);
    GameControl* gc = MakeQuiz();
    gc->gameObject()->AddComponent<AnswerKeys>();
    Step();
    gc->InitTrivia("Quiz");
    const KeyCode keys[4] = {KeyCode::Digit1, KeyCode::Digit2, KeyCode::Digit3, KeyCode::Digit4};
    // The options are shuffled, so the right one's place on screen has to be looked up before its
    // key can be pressed.
    int right = -1;
    for (int k = 0; k < 4; ++k)
        if (gc->OptionsList[k] == Button(gc, true)) right = k;
    ASSERT_GE(right, 0);
    // Sends the right key during the reveal; if it were taken, or kept for later, the wrong answer
    // checked at the end could not come about.
    engine->input().QueueKey(keys[right]);
    Step();
    EXPECT_FALSE(gc->isAnswered) << "no answer before the options are open";
    UntilStart(gc);
    // Takes the neighbour, wrapping from the fourth key to the first, which is always a wrong
    // option.
    engine->input().QueueKey(keys[(right + 1) % 4]);
    Step();
    EXPECT_TRUE(gc->isAnswered);
    EXPECT_TRUE(Logged("isWin : False")) << "the key's own option, not the right one, was chosen";
}

TEST_F(QuizTest, TapsBeforeTheRevealEndsAreRefused) {
    MakeCategory("Quiz", 3);
    GameControl* gc = MakeQuiz();
    Step();
    gc->InitTrivia("Quiz");
    // The reveal ends between 0.5 and 0.6 s, so the same tap is tried on either side of that
    // moment.
    StepSeconds(0.5);
    ASSERT_FALSE(gc->isStart);
    Button(gc, true)->OnPointerClick({});
    EXPECT_FALSE(gc->isAnswered);
    StepSeconds(0.1);
    EXPECT_TRUE(gc->isStart);
    Button(gc, true)->OnPointerClick({});
    EXPECT_TRUE(gc->isAnswered && gc->isWin);
}

TEST_F(QuizTest, TimeUpWaitsForAnOpenPanelThenFails) {
    MakeCategory("Quiz", 3);
    GameControl* gc = MakeQuiz();
    auto* pmObj = GameObject::Create("PanelManager");
    auto* pm = pmObj->AddComponent<PanelManager>();
    auto* panelObj = GameObject::Create("RatePanel", gc->gameObject());
    pm->ratePanel = panelObj->AddComponent<Panel>();
    Step();
    gc->InitTrivia("Quiz");
    UntilStart(gc);
    StepSeconds(20);
    pm->OpenRatePanel();  // a panel that does not pause the clock
    // 20 + 12 s goes past the 30-second limit, so the clock is at 0 but the failure is held back
    // while the panel is open.
    StepSeconds(12);
    EXPECT_EQ(gc->targetTime, 0);
    EXPECT_FALSE(gc->isAnswered);
    pm->CloseRatePanel();
    Step(2);
    EXPECT_TRUE(gc->isAnswered);
    // From here a time-up follows the same two-second wait as a wrong answer.
    StepSeconds(2.1);
    EXPECT_TRUE(Logged("Open Fail"));
}

TEST_F(QuizTest, FocusLossPausesTheClock) {
    MakeCategory("Quiz", 3);
    GameControl* gc = MakeQuiz();
    Step();
    gc->InitTrivia("Quiz");
    UntilStart(gc);
    StepSeconds(2);
    int before = gc->targetTime;
    engine->SendApplicationFocus(false);
    // A running clock would lose five seconds here; afterwards it goes on from where it stood,
    // with no catching up.
    StepSeconds(5);
    EXPECT_EQ(gc->targetTime, before);
    engine->SendApplicationFocus(true);
    StepSeconds(3);
    EXPECT_EQ(gc->targetTime, before - 3);
}

// Each holder lifts only its own hold: the clock runs again only when nothing holds it.
TEST_F(QuizTest, ClockPauseCountsItsSources) {
    MakeCategory("Quiz", 3);
    GameControl* gc = MakeQuiz();
    auto* dialog = GameObject::Create("RatePanel");
    auto* reward = GameObject::Create("CoinPanel");
    Step();
    gc->InitTrivia("Quiz");
    UntilStart(gc);
    const int before = gc->targetTime;
    HoldQuestionClock(dialog, PauseReason::Dialog);
    HoldQuestionClock(reward, PauseReason::Reward);
    HoldQuestionClock(reward, PauseReason::Reward);  // one hold per holder and reason
    // One release has to undo both holds above. If they were counted twice, the clock would still
    // be held after the dialog lets go below.
    ReleaseQuestionClock(reward, PauseReason::Reward);
    ReleaseQuestionClock(reward, PauseReason::Dialog);  // not its hold: nothing lifts
    engine->SendApplicationFocus(false);
    engine->SendApplicationFocus(true);  // focus back does not lift the dialog's hold
    StepSeconds(3);
    // Of all the holds taken so far the dialog's is the one left, and it alone keeps the clock
    // still.
    EXPECT_EQ(gc->targetTime, before);
    EXPECT_TRUE(gc->timePause());
    ReleaseQuestionClock(dialog, PauseReason::Dialog);
    StepSeconds(2);
    EXPECT_EQ(gc->targetTime, before - 2);

    // A holder destroyed while holding lets go by itself.
    auto* panel = GameObject::Create("ShoppingPanel");
    HoldQuestionClock(panel, PauseReason::ModalPanel);
    EXPECT_TRUE(gc->timePause());
    Destroy(panel);
    // Checked after a frame, which gives the destruction time to take effect.
    Step();
    EXPECT_FALSE(gc->timePause());

    // A reward count holds the clock only while the level is live.
    gc->isStart = false;
    HoldQuestionClock(reward, PauseReason::Reward);
    EXPECT_FALSE(gc->timePause());
}

TEST_F(QuizTest, RatingPromptOncePerListedLevel) {
    MakeCategory("Quiz", 10);
    // Both 3 and 5 are listed, and each has its own stored mark, "firstlevel" followed by the
    // number.
    Loader::review_level = {3, 5};
    GameCommon::SetLevel(5);
    GameControl* gc = MakeQuiz();
    auto* pm = GameObject::Create("PanelManager")->AddComponent<PanelManager>();
    auto* rateObj = GameObject::Create("RatePanel", gc->gameObject());
    pm->ratePanel = rateObj->AddComponent<Panel>();
    rateObj->AddComponent<RatePanel>();
    Step();
    gc->InitTrivia("Quiz");
    StepSeconds(0.5);
    EXPECT_EQ(pm->activePanel.Get(), pm->ratePanel.Get());
    EXPECT_EQ(store.GetInt("firstlevel5"), 1);
    // Reaching level 5 does not mark the lower listed level, so level 3 can still be handled later
    // in this test.
    EXPECT_FALSE(store.HasKey("firstlevel3"));
    pm->CloseRatePanel();
    StepSeconds(0.5);
    gc->InitTrivia("Quiz");  // the same level again after a failure
    // The mark from the first visit keeps the dialog shut this time.
    StepSeconds(0.5);
    EXPECT_FALSE(pm->activePanel);

    // Three earlier prompts: the mark is still written, the dialog stays shut.
    store.SetInt("RatePanelOpenCount", 3);
    GameCommon::SetLevel(3);
    gc->InitTrivia("Quiz");
    StepSeconds(0.5);
    EXPECT_FALSE(pm->activePanel);
    EXPECT_EQ(store.GetInt("firstlevel3"), 1);
}

TEST_F(QuizTest, MilestoneEventOnlyForMilestoneLevels) {
    AnalyticsLog sinkLog;  // no files: each record goes to the engine log
    FlurryAnalytics flurry(&sinkLog);
    FirebaseAnalytics firebase(&sinkLog);
    AdjustAnalytics adjust(&sinkLog);
    AnalyticsSettings settings;
    settings.milestoneTokens = {{10, "tok010"}, {20, "ab"}};
    Analytics::Install({&flurry, &firebase, &adjust}, settings);
    MakeCategory("Quiz", 3);
    GameControl* gc = MakeQuiz();
    Step();
    gc->category = "Quiz";
    // Level 11 has no token, and the two-letter token for 20 sends nothing, so level 10 gives the
    // single adjust record.
    for (int level : {11, 20, 10}) {
        gc->level = level;
        gc->Success();
    }
    // Install was given the addresses of local objects, so they are withdrawn before the test
    // returns and destroys them.
    Analytics::Uninstall();
    int events = 0;
    for (auto& [l, s] : logs) events += s.find("\"service\":\"adjust\"") != std::string::npos;
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(Logged("tok010"));
}

TEST_F(QuizTest, PictureAddressesEscapeTheName) {
    // Letters, digits and the marks - . _ ~ stay as they are, and other bytes become a percent
    // sign and two hex digits. A two-byte letter therefore gives two escapes, and an escaped slash
    // keeps the name within one path segment.
    struct Case {
        const char* name;
        const char* url;
    } cases[] = {
        {"flag_de", "https://pics.example/trivia/flag_de.jpg"},
        {"two words", "https://pics.example/trivia/two%20words.jpg"},
        {"../etc/passwd?x=1#y", "https://pics.example/trivia/..%2Fetc%2Fpasswd%3Fx%3D1%23y.jpg"},
        {"caf\xC3\xA9~-.", "https://pics.example/trivia/caf%C3%A9~-..jpg"},
    };
    for (auto& c : cases) EXPECT_EQ(GameControl::PictureUrl("https://pics.example", c.name), c.url) << c.name;
}

}  // namespace
}  // namespace qb::quiztest

namespace qb::quiztest {
namespace {

TEST_F(QuizTest, TextLengthIsTheSumOfAdvancesAndRowsFollowTheRectWidth) {
    auto* go = GameObject::Create("Label");
    go->transform()->SetSize(100, 40);
    Text* text = go->AddComponent<Text>();
    text->fontSize = 40;
    const std::string message = "Quiz \xC3\xA9t\xC3\xA9";  // two-byte letters count once each
    float sum = 0;
    // The message has ten bytes but eight characters, and these are the characters spelled out one
    // by one.
    for (char32_t c : std::u32string{U'Q', U'u', U'i', U'z', U' ', 0xE9, U't', 0xE9})
        sum += CharacterAdvance(text->font, 40, c);
    ASSERT_GT(sum, 0);
    EXPECT_FLOAT_EQ(GameControl::CalculateLengthOfText(message, text), sum);
    // Rows are the whole widths that fit into the length, plus one: a length of 250 in a width of
    // 100 would give three.
    EXPECT_EQ(GameControl::CalculateRowOfText(message, text), int(sum / 100) + 1);
    // With the rect one unit wider than the text the quotient falls below 1, so a single row
    // remains.
    go->transform()->SetSize(sum + 1, 40);
    EXPECT_EQ(GameControl::CalculateRowOfText(message, text), 1);
}

}  // namespace
}  // namespace qb::quiztest

namespace qb::quiztest {
namespace {

TEST_F(QuizTest, LastFiveSecondsTurnRedWithAnAlarmButNoneAtZero) {
    MakeCategory("Quiz", 3);
    AudioManager* sound = nullptr;
    {
        BuildScope scope;
        auto* go = GameObject::Create("AudioManager");
        go->AddComponent<AudioSource>();
        sound = go->AddComponent<AudioManager>();
        sound->clarm = std::make_shared<AudioClip>("clarm", 0.2);
        sound->fail = std::make_shared<AudioClip>("fail", 0.5);
    }
    GameControl* gc = MakeQuiz();
    Text* shown = quiz::Clock::single->text;
    Step();
    gc->InitTrivia("Quiz");
    UntilStart(gc);
    std::vector<std::pair<int, bool>> redAt;  // each second shown, and whether it was red
    int last = -1;
    // Allows 31 s of frames for a 30-second clock, and stops as soon as the time-up counts as an
    // answer.
    for (int i = 0; i < 31 * 60 && !gc->isAnswered; ++i) {
        Step();
        // Records a second when the display changes, so each value is listed once and not once per
        // frame.
        if (gc->targetTime != last) {
            last = gc->targetTime;
            redAt.push_back({last, shown->color == quiz::Clock::kWarning});
        }
    }
    ASSERT_TRUE(gc->isAnswered);
    // The red seconds 5 to 0 make six entries, so a seventh ensures the normal colour was seen as
    // well.
    ASSERT_GE(redAt.size(), 7u);
    for (auto& [t, red] : redAt) EXPECT_EQ(red, t < 6) << t;
    EXPECT_EQ(shown->text, "0");
    StepSeconds(0.5);
    std::vector<std::string> played = sound->effects()->playedClips();
    // One alarm each for 5, 4, 3, 2 and 1.
    EXPECT_EQ(std::count(played.begin(), played.end(), "clarm"), 5);
    EXPECT_EQ(played.back(), "fail");  // time-up sound; the 0 tick pulses without an alarm
}

TEST_F(QuizTest, LightsBlinkInTurnWhileTheWheelSpins) {
    GameData::categoryList = {"A", "B", "C"};
    GameData::category_level = {{"A", 1}, {"B", 1}, {"C", 1}};
    RollingPanel* wheel = nullptr;
    {
        BuildScope scope;
        auto* go = GameObject::Create("RollingPanel");
        wheel = go->AddComponent<RollingPanel>();
        wheel->light1 = GameObject::Create("light1", go);
        wheel->light2 = GameObject::Create("light2", go);
    }
    Step();
    // Activating the panel starts the spin, with light2 as the first to be lit.
    wheel->gameObject()->SetActive(true);
    EXPECT_TRUE(wheel->light2->activeSelf());
    EXPECT_FALSE(wheel->light1->activeSelf());
    int swaps = 0;
    bool was2 = true;
    // 150 frames are 2.5 s, long enough to see the lights come to rest after the spin.
    for (int i = 0; i < 150; ++i) {
        Step();
        bool now2 = wheel->light2->activeSelf();
        // Exactly one of the two is lit after each frame, so watching light2 is enough to count
        // the swaps.
        EXPECT_NE(now2, wheel->light1->activeSelf());
        swaps += now2 != was2;
        was2 = now2;
    }
    // Every 0.2 s for the 2 s spin (the turn due as the spin ends may or may not come), then they rest.
    EXPECT_GE(swaps, 9);
    EXPECT_LE(swaps, 10);
}

}  // namespace
}  // namespace qb::quiztest
