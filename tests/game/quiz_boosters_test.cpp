// The boosters on a live quiz screen: remove two, change question, the expert list and its hint,
// the free first use and the energy price, and the tutorial's hold on them.
#include <gtest/gtest.h>

#include <set>

#include "engine/input/Input.h"
#include "game/core/GameCommon.h"
#include "game/core/MPlayerPrefs.h"
#include "game/economy/ExpertManager.h"
#include "game/economy/SkillItem.h"
#include "game/home/GuideManager.h"
#include "game/home/Tips.h"
#include "game/quiz/ExpertCaller.h"
#include "game/quiz/ExpertPanel.h"
#include "game/quiz/HelpPanel.h"
#include "tests/game/quiz_fixture.h"

namespace qb::quiztest {
namespace {

// Plays the boosters against a real GameControl with a ten-question category and checks the
// options, the energy and the stored first-use marks. Begin loads a level and steps until its
// options open, since a booster used earlier is refused. The expert tests first fill
// ExpertManager's tables through AddExpert and build the widgets with MakeExpertUi, then open and
// close the panels by hand in the order the panel manager would. Those tables are static, so they
// are reset around each test.
class BoosterTest : public QuizTest {
protected:
    void SetUp() override {
        QuizTest::SetUp();
        ExpertManager::ResetStatics();
        MakeCategory("Quiz", 10);
        gc = MakeQuiz();
        Step();
        // Enough for six uses at the tests' price of 30, so running short has to be set up on
        // purpose.
        GameCommon::SetEnergy(200);
    }
    void TearDown() override {
        ExpertManager::ResetStatics();
        QuizTest::TearDown();
    }
    void Begin() {
        gc->InitTrivia("Quiz");
        UntilStart(gc);
    }
    // An option counts while its horizontal scale is above zero, because removed options are
    // shrunk to nothing rather than deactivated.
    int Shown() const {
        int n = 0;
        for (Option* o : gc->OptionsList) n += o->transform()->localScale.x > 0;
        return n;
    }
    // An expert of the given quality and stars in "Quiz"; level 0 is a locked one.
    static void AddExpert(const std::string& name, int quality, int level, int stars) {
        auto e = std::make_shared<Expert>();
        e->name = name;
        e->quality = quality;
        e->level = level;
        e->skills = {{"Quiz", stars, 5}};
        // Both tables need the entry: the quality list holds the name and its order, the map leads
        // from the name to the expert. Reusing a name would list it twice but keep one expert.
        ExpertManager::ExpertList_quality_name[quality].push_back(name);
        ExpertManager::ExpertList_name_expert[name] = e;
    }
    // The ask-an-expert button and its two panels, rows built bare.
    void MakeExpertUi() {
        BuildScope scope;
        caller = GameObject::Create("ExpertCaller")->AddComponent<ExpertCaller>();
        auto* panelObj = GameObject::Create("ExpertPanel");
        panel = panelObj->AddComponent<ExpertPanel>();
        panel->list = GameObject::Create("list", panelObj);
        // Stands in for the row prefab: the panel calls it with the parent for each row it needs.
        panel->optionpref = [](GameObject* parent) {
            return GameObject::Create("SkillOption", parent)->AddComponent<SkillOption>();
        };
        help = GameObject::Create("HelpPanel")->AddComponent<HelpPanel>();
        help->hintText = GameObject::Create("hintText", help->gameObject())->AddComponent<Text>();
    }
    std::vector<std::string> Names(const std::vector<ExpertRef>& list) {
        std::vector<std::string> out;
        for (auto& e : list) out.push_back(e->name);
        return out;
    }
    // Follows the order of optionsList, so a name's position here is the index a test clicks.
    std::vector<std::string> RowNames() {
        std::vector<std::string> out;
        for (SkillOption* o : panel->optionsList) out.push_back(o->expert->name);
        return out;
    }

    GameControl* gc = nullptr;
    ExpertCaller* caller = nullptr;
    ExpertPanel* panel = nullptr;
    HelpPanel* help = nullptr;
};

TEST_F(BoosterTest, RemoveTwoLeavesTheRightOptionAndOneWrongFreeOnceThenPaid) {
    // Before the level starts the call is refused and does not use up the free first use: the real
    // one below still costs nothing.
    gc->RemoveTwoOption(30);
    EXPECT_TRUE(Logged("not start until"));
    Begin();
    gc->RemoveTwoOption(30);
    EXPECT_EQ(Shown(), 2);
    EXPECT_GT(Button(gc, true)->transform()->localScale.x, 0);
    EXPECT_EQ(store.GetInt("FirstDeleteBtn"), 1);
    EXPECT_EQ(GameCommon::energy(), 200);
    // A second tap on the same question does nothing.
    gc->RemoveTwoOption(30);
    EXPECT_EQ(GameCommon::energy(), 200);
    // The next question: this time it costs its price.
    gc->ReadQuestion();
    UntilStart(gc);
    gc->RemoveTwoOption(30);
    EXPECT_EQ(Shown(), 2);
    // One charge over the whole test, 200 - 30: the first use was free and the repeated tap was
    // ignored.
    EXPECT_EQ(GameCommon::energy(), 170);
}

TEST_F(BoosterTest, TooLittleEnergyAsksForTheShopAndSpendsNothingButASpentBoosterNeverDoes) {
    // Marks both boosters as used before, so neither is free and 10 energy falls short of the
    // price of 30.
    store.SetInt("FirstDeleteBtn", 1);
    store.SetInt("FirstResetBtn", 1);
    GameCommon::SetEnergy(10);
    int shop = 0;
    GameEvents::ShopPageRequested.AddListener([&](ShopPage p) { shop += p == ShopPage::Energy; });
    Begin();
    gc->RemoveTwoOption(30);
    gc->ChangeQuestion(30);
    EXPECT_EQ(shop, 2);
    EXPECT_EQ(CountLogs("open shop energy"), 2);
    EXPECT_EQ(Shown(), 4);
    EXPECT_EQ(GameCommon::energy(), 10);
    // Spent on this question: no shop for it.
    GameCommon::SetEnergy(40);
    // Pays 30 of the 40. The next tap comes with too little energy, yet it must be turned away as
    // already used before the price is looked at, or the shop count would reach 3.
    gc->RemoveTwoOption(30);
    GameCommon::SetEnergy(10);
    gc->RemoveTwoOption(30);
    EXPECT_EQ(shop, 2);
    EXPECT_EQ(GameCommon::energy(), 10);
}

TEST_F(BoosterTest, ChangeQuestionReplacesItOncePerPositionWithAFreshClock) {
    Begin();
    // Lets the clock run down a few seconds first, so that the 30 checked further on proves a
    // restart.
    StepSeconds(3.2);
    std::string first = gc->questID;
    gc->ChangeQuestion(30);
    EXPECT_NE(gc->questID, first);
    // A change swaps the question but keeps its place in the level, so the count does not move.
    EXPECT_EQ(gc->answer_count, 1);
    EXPECT_EQ(store.GetInt("FirstResetBtn"), 1);
    UntilStart(gc);
    EXPECT_EQ(gc->targetTime, 30);
    std::string second = gc->questID;
    gc->ChangeQuestion(30);
    EXPECT_EQ(gc->questID, second);
    // A right answer opens the next position to one more change, at the price.
    Button(gc, true)->OnClickOption();
    StepSeconds(2.5);
    UntilStart(gc);
    gc->ChangeQuestion(30);
    EXPECT_EQ(gc->answer_count, 2);
    // Of the four calls the first was free, the second was refused for the same position, and the
    // last paid 30. The position is still the second.
    EXPECT_EQ(GameCommon::energy(), 170);
}

TEST_F(BoosterTest, BoostersStayInertDuringTheRevealAndOtherLessons) {
    Begin();
    gc->others_isGuide = true;
    // While a lesson runs, the booster it names is let through and the other is held back: "reset"
    // admits the change of question but not the removal.
    gc->guideBooster = "reset";
    gc->RemoveTwoOption(30);
    EXPECT_EQ(Shown(), 4);
    gc->ChangeQuestion(30);
    EXPECT_TRUE(gc->wasChanged);
    gc->others_isGuide = false;
    // With the lesson over, the given answer is what blocks the removal, which has not been used
    // on this question.
    Button(gc, false)->OnClickOption();
    gc->RemoveTwoOption(30);
    EXPECT_FALSE(gc->wasRemove);
}

TEST(HintRules, NamesPerStarsAndTheRightOptionAlwaysAmongThemInScreenOrder) {
    // The coin matters at two and four stars: two stars name three options on 0 and two on 1.
    // Below zero counts like no stars, which gives no hint, and nine counts like five.
    struct Case {
        int stars, coin, names;
    } cases[] = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 3}, {1, 1, 3}, {2, 0, 3}, {2, 1, 2}, {3, 0, 2},
                 {3, 1, 2},  {4, 0, 2}, {4, 1, 1}, {5, 0, 1}, {5, 1, 1}, {9, 0, 1}};
    for (const Case& c : cases) EXPECT_EQ(HelpPanel::NamesFor(c.stars, c.coin), c.names) << c.stars << "/" << c.coin;

    Random random(7);
    std::set<int> firstNamed;
    for (int i = 0; i < 400; ++i) {
        // The two cycles have lengths 4 and 3, so all twelve pairings of right position and count
        // come up every twelve rounds; i = 5 gives position 1 with three names.
        int right = i % 4, count = 1 + i % 3;
        std::vector<int> p = HelpPanel::HintPositions(right, count, random);
        ASSERT_EQ(int(p.size()), count);
        EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
        EXPECT_EQ(std::set<int>(p.begin(), p.end()).size(), p.size());
        EXPECT_NE(std::find(p.begin(), p.end(), right), p.end());
        if (count == 2) firstNamed.insert(p[0] == right);
    }
    // With two names, the right one comes first as often as not.
    EXPECT_EQ(firstNamed, (std::set<int>{0, 1}));
    // Asking for three values out of two gives an empty result instead of repeats.
    EXPECT_FALSE(HelpPanel::GetRandom({1, 2}, 3, random).has_value());
}

TEST_F(BoosterTest, ExpertListIsBestFirstStableAndSkipsThoseWithoutStars) {
    AddExpert("LowTwo", Quality::low, 1, 2);
    AddExpert("LowNone", Quality::low, 1, 0);
    AddExpert("LowLocked", Quality::low, 0, 3);
    AddExpert("MidTwo", Quality::mid, 2, 2);
    AddExpert("HighFive", Quality::high, 1, 5);
    AddExpert("LowTwoAgain", Quality::low, 1, 2);
    MakeExpertUi();
    Step();
    caller->OnNewLevel("Quiz");
    // Stars decide first. Among the two-star experts the low quality comes before the middle one,
    // and equal ones keep the order they were added in. LowNone has no stars in this category and
    // is left out.
    EXPECT_EQ(Names(caller->unlock), (std::vector<std::string>{"HighFive", "LowTwo", "LowTwoAgain", "MidTwo"}));
    EXPECT_EQ(Names(caller->locked), (std::vector<std::string>{"LowLocked"}));
    // Locked experts follow all unlocked ones, so LowLocked is last despite its three stars.
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"HighFive", "LowTwo", "LowTwoAgain", "MidTwo", "LowLocked"}));
}

TEST_F(BoosterTest, AskingAnExpertMarksTheHintMovesTheExpertBackAndGreysWhenAllAsked) {
    AddExpert("Five", Quality::high, 1, 5);
    AddExpert("One", Quality::low, 1, 1);
    AddExpert("Locked", Quality::low, 0, 2);
    MakeExpertUi();
    caller->gameObject()->SetActive(true);
    Begin();
    EXPECT_FALSE(caller->IsGrey());

    caller->OnClickHelp();
    // The button greys as soon as the list is asked for, before an expert is chosen.
    EXPECT_TRUE(caller->IsGrey());
    EXPECT_EQ(store.GetInt("FirstExpertBtn"), 1);
    EXPECT_TRUE(gc->timePause());
    // The panel manager's part: the list shows, then the hint in its place.
    panel->gameObject()->SetActive(true);
    panel->optionsList[0]->OnClick();  // "Five": exactly the right option
    help->gameObject()->SetActive(true);
    // The hint is already showing when the list closes, and the clock has to stay held across that
    // switch.
    panel->gameObject()->SetActive(false);
    EXPECT_TRUE(gc->timePause());
    Option* right = Button(gc, true);
    // Five stars give exactly one name, so the whole text can be compared. The one-star hint
    // further down has random companions, so only parts of it are checked.
    EXPECT_EQ(help->hintText->text, "I believe the answer is <color=#ff1f1f>" + right->option + "</color>!");
    // The used expert moves behind the unused one but stays ahead of the locked one; the clicks
    // below use these new positions.
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"One", "Five", "Locked"}));
    // Locked and used rows do nothing.
    panel->optionsList[2]->OnClick();
    panel->optionsList[1]->OnClick();
    EXPECT_EQ(Names(panel->usedList), (std::vector<std::string>{"Five"}));
    help->Close();
    help->gameObject()->SetActive(false);
    EXPECT_FALSE(gc->timePause());

    // The next question: the face is back, the second ask is paid, a one-star hint names three.
    Button(gc, true)->OnClickOption();
    StepSeconds(2.5);
    UntilStart(gc);
    EXPECT_FALSE(caller->IsGrey());
    caller->OnClickHelp();
    // The first ask was free, so this one is the first to cost 30.
    EXPECT_EQ(GameCommon::energy(), 170);
    panel->optionsList[0]->OnClick();
    EXPECT_NE(help->hintText->text.find("one of"), std::string::npos);
    EXPECT_NE(help->hintText->text.find(Button(gc, true)->option), std::string::npos);
    // The locked expert does not count as someone left to ask.
    EXPECT_TRUE(panel->unusedList.empty());
    help->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(false);
    Button(gc, true)->OnClickOption();
    StepSeconds(2.5);
    UntilStart(gc);
    // A new question normally brings the face back, but with both unlocked experts used the button
    // stays grey, and clicking it takes no energy.
    EXPECT_TRUE(caller->IsGrey());
    caller->OnClickHelp();
    EXPECT_EQ(GameCommon::energy(), 170);
}

TEST_F(BoosterTest, ClosingTheListWithoutChoosingResumesTheClockAndKeepsThePrice) {
    store.SetInt("FirstExpertBtn", 1);
    AddExpert("Five", Quality::high, 1, 5);
    MakeExpertUi();
    Begin();
    caller->OnClickHelp();
    // The price is taken when the list is asked for, not when an expert is chosen, so leaving
    // without a choice does not return it.
    EXPECT_EQ(GameCommon::energy(), 170);
    EXPECT_TRUE(gc->timePause());
    panel->gameObject()->SetActive(true);
    // Closing the list with nobody chosen is what lifts the hold on the clock here.
    panel->gameObject()->SetActive(false);
    EXPECT_FALSE(gc->timePause());
    EXPECT_TRUE(caller->IsGrey());
    // The ask is spent for this question even though no hint was given; a second charge would
    // leave 140.
    caller->OnClickHelp();
    EXPECT_EQ(GameCommon::energy(), 170);
}

TEST_F(BoosterTest, TheExpertLessonIsPassedOverWithoutSomeoneToAskAndUsedBoostersSkipTheirs) {
    // The widgets exist but no expert was added, so the lesson at step 2 has nobody to offer and
    // the guide moves on to step 3.
    MakeExpertUi();
    GuideManager* guide;
    {
        BuildScope scope;
        guide = GameObject::Create("GuideManager")->AddComponent<GuideManager>();
    }
    store.SetInt("Guide_Step", 2);
    Begin();
    guide->ShowGuide();
    EXPECT_EQ(store.GetInt("Guide_Step"), 3);
    EXPECT_EQ(guide->running, 3);
    EXPECT_TRUE(gc->others_isGuide);
    EXPECT_TRUE(gc->timePause());
    StepSeconds(0.5);
    // Using the booster the lesson asks for ends it: the counter moves to 4 and the hold on the
    // clock lifts.
    gc->RemoveTwoOption(30);
    StepSeconds(0.1);
    EXPECT_EQ(store.GetInt("Guide_Step"), 4);
    EXPECT_FALSE(gc->others_isGuide);
    EXPECT_FALSE(gc->timePause());
    // Change question already known: its lesson is passed over, nothing runs.
    store.SetInt("FirstResetBtn", 1);
    guide->ShowGuide();
    EXPECT_EQ(store.GetInt("Guide_Step"), 5);
    // Zero means that no lesson is in progress, while the stored counter has still moved past the
    // skipped one.
    EXPECT_EQ(guide->running, 0);
}

TEST_F(BoosterTest, APassedOverExpertLessonShowsItsBubbleOnceTheButtonIsThereAndMovesNoCounter) {
    AddExpert("Five", Quality::high, 1, 5);
    MakeExpertUi();
    GuideManager* guide;
    {
        BuildScope scope;
        guide = GameObject::Create("GuideManager")->AddComponent<GuideManager>();
        guide->expertBtn = caller->gameObject();
    }
    // With the counter already at 5 and the expert booster never used, the guide makes up for the
    // missed lesson. It runs as 10, apart from the counter, which stays at 5 when the lesson ends.
    store.SetInt("Guide_Step", 5);
    Begin();
    guide->ShowGuide();
    EXPECT_EQ(guide->running, 10);
    StepSeconds(0.5);
    gc->RemoveTwoOption(30);
    EXPECT_FALSE(gc->wasRemove);  // only the booster the lesson asks for
    caller->OnClickHelp();
    StepSeconds(0.1);
    EXPECT_EQ(guide->running, 0);
    EXPECT_EQ(store.GetInt("Guide_Step"), 5);
    EXPECT_EQ(store.GetInt("FirstExpertBtn"), 1);
}

TEST_F(BoosterTest, TheRulesLessonMirrorsOnlyItsFirstBubbleAndHoldsTheClockUntilTheLastTap) {
    GuideManager* guide;
    Tips* tips;
    {
        BuildScope scope;
        auto* root = GameObject::Create("GuideManager");
        guide = root->AddComponent<GuideManager>();
        guide->guidemask = GameObject::Create("guidemask", root)->AddComponent<Image>();
        tips = GameObject::Create("guideTips", root)->AddComponent<Tips>();
        tips->head = GameObject::Create("head", tips->gameObject())->AddComponent<Image>();
        tips->frame = GameObject::Create("frame", tips->gameObject())->AddComponent<Image>();
        // The text hangs under the frame, so its scale is multiplied by the frame's: -1 times -1
        // leaves the letters unmirrored.
        tips->tipsText = GameObject::Create("guideText", tips->frame->gameObject())->AddComponent<Text>();
        guide->guideTips = tips;
        guide->guideText = tips->tipsText;
    }
    Begin();
    guide->Step1();
    StepSeconds(0.1);
    EXPECT_EQ(tips->head->transform()->localScale.x, -1);
    EXPECT_EQ(tips->tipsText->transform()->localScale.x, -1);  // under the mirrored frame: reads right
    // A running clock would have dropped to about 27 by now.
    StepSeconds(3);
    EXPECT_EQ(gc->targetTime, 30);
    const char* next[] = {"Guide5", "Guide6", "Guide7"};
    for (const char* key : next) {
        // Queued keys are handled by the frames that follow, so each tap needs some steps before
        // its bubble can be checked.
        engine->input().QueueKey(KeyCode::Space);
        StepSeconds(0.1);
        EXPECT_EQ(tips->tipsText->text, multiLangConst::GetValue(key));
        EXPECT_EQ(tips->head->transform()->localScale.x, 1);
    }
    // The last bubble is showing but not yet tapped away; the fourth tap below completes the
    // lesson and moves the counter to 2.
    EXPECT_EQ(store.GetInt("Guide_Step"), 1);
    engine->input().QueueKey(KeyCode::Space);
    StepSeconds(0.1);
    EXPECT_EQ(store.GetInt("Guide_Step"), 2);
    EXPECT_FALSE(gc->timePause());
    EXPECT_FALSE(gc->others_isGuide);
}

TEST_F(BoosterTest, SkillRowShowsASlotPerReachableStarAndFillsTheEarnedOnes) {
    SkillItem* item;
    {
        BuildScope scope;
        item = GameObject::Create("SkillItem")->AddComponent<SkillItem>();
        for (int i = 0; i < SkillItem::kSlots; ++i) {
            auto* slot = GameObject::Create("Star" + std::to_string(i), item->gameObject());
            // The filled star is the slot's first child, which the count below reads with
            // GetChild(0).
            GameObject::Create("Full", slot);
            item->stars.push_back(slot);
        }
    }
    struct Case {
        // Slots follow the highest level but stop at five, and the fill follows the current level:
        // 3 of 7 shows five slots with three filled.
        int level, maxlevel, slots, filled;
    } cases[] = {{0, 1, 1, 0}, {2, 4, 4, 2}, {5, 5, 5, 5}, {3, 7, 5, 3}};
    for (const Case& c : cases) {
        Skill skill{"Quiz", c.level, c.maxlevel};
        // The same row is reused for each case, so Init also has to clear old stars: going from
        // 5/5 to 3/7 empties two.
        item->Init(&skill, false);
        int slots = 0, filled = 0;
        for (GameObject* slot : item->stars) {
            slots += slot->activeSelf();
            filled += slot->activeSelf() && slot->GetChild(0)->activeSelf();
        }
        EXPECT_EQ(slots, c.slots) << c.level << "/" << c.maxlevel;
        EXPECT_EQ(filled, c.filled) << c.level << "/" << c.maxlevel;
    }
    // With no skill the row hides all its slots, including the five left showing by the last case.
    item->Init(nullptr, false);
    for (GameObject* slot : item->stars) EXPECT_FALSE(slot->activeSelf());
}

}  // namespace
}  // namespace qb::quiztest
