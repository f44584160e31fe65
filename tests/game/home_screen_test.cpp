// Home screen: screen fit, level digits, the update reminder, the intro, Play, the curtain and the
// decoration animations, on a live engine.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameCommon.h"
#include "game/core/MPlayerPrefs.h"
#include "game/home/CameraScript.h"
#include "game/home/CutAnim.h"
#include "game/home/PlayBtn.h"
#include "game/home/Title.h"
#include "game/home/donghua.h"
#include "game/scenes/StartScene.h"
#include "game/ui/CanvasScale.h"
#include "game/ui/LogView.h"
#include "game/ui/PausePanel.h"
#include "home_fixture.h"

namespace qb::hometest {
namespace {

// Pins the two fitting formulas as plain arithmetic, without a scene. The match is 0 for aspects
// of 0.5625 and below; at 0.75 the expected 1.3333 equals 0.75 / 0.5625.
TEST(HomeFit, CanvasMatchAndCameraHalfHeightFollowTheAspect) {
    EXPECT_FLOAT_EQ(CanvasScale::MatchFor(0.5625f), 0.f);
    EXPECT_NEAR(CanvasScale::MatchFor(0.75f), 1.3333f, 1e-3);
    EXPECT_FLOAT_EQ(CanvasScale::MatchFor(9.f / 19.5f), 0.f);
    // FitSize takes a half height, the aspect and the width that must stay visible. At 9:16 a half
    // height of 9.6 shows 2 * 9.6 * 0.5625 = 10.8 units across, exactly the required width, so
    // nothing changes.
    EXPECT_FLOAT_EQ(CameraScript::FitSize(9.6f, 9.f / 16.f, 10.8f), 9.6f);
    // Shows why the next case must grow: at 9:19.5 the same half height would show just 8.86 of
    // the 10.8 units. Keeping the width needs 10.8 / (2 * 0.4615) = 11.7.
    EXPECT_NEAR(2 * 9.6f * (9.f / 19.5f), 8.86f, 0.01f);
    EXPECT_NEAR(CameraScript::FitSize(9.6f, 9.f / 19.5f, 10.8f), 11.7f, 1e-3);
    // A wide screen shows more than enough, 2 * 9.6 * 0.75 = 14.4 units, and the half height is
    // not reduced to match.
    EXPECT_FLOAT_EQ(CameraScript::FitSize(9.6f, 0.75f, 10.8f), 9.6f);
}

// Runs the same fit through live components: 1080 x 2340 is 9:19.5, so the camera must end at
// 11.7. The camera is checked straight after loading, the canvas width after some frames have run.
TEST_F(HomeTest, TallScreenRaisesTheCameraAndTheCanvasWidthIsMeasuredOnce) {
    engine->SetScreenSize(1080, 2340);
    Load("A", [](Scene&) {
        auto* cam = GameObject::Create("Main Camera");
        cam->AddComponent<Camera>();
        cam->AddComponent<CameraScript>();
        auto* canvas = GameObject::Create("Canvas");
        auto* scaler = canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScale>()->canvasScaler = scaler;
    });
    ASSERT_NE(Camera::main, nullptr);
    EXPECT_NEAR(Camera::main->orthographicSize, 11.7f, 1e-3);
    EXPECT_TRUE(Logged("new orthographicSize = 11.7"));
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(CanvasScale::canvasWidth, 1080.f);
    EXPECT_EQ(CountLogged("Kuang 1080"), 1);

    // A wider screen later in the run does not measure again.
    engine->SetScreenSize(1440, 1920);
    // Scene B brings its own CanvasScale, yet the width is static and survives the change of
    // scene. The log count still at 1 and the value still at 1080 show that the second component
    // did not measure 1440 x 1920.
    Load("B", [](Scene&) {
        auto* canvas = GameObject::Create("Canvas");
        auto* scaler = canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScale>()->canvasScaler = scaler;
    });
    StepSeconds(0.2);
    EXPECT_EQ(CountLogged("Kuang"), 1);
    EXPECT_FLOAT_EQ(CanvasScale::canvasWidth, 1080.f);
}

// Checks which digit images are active as well as which sprite each one carries, because a hidden
// image may still hold a sprite from an earlier level.
TEST_F(HomeTest, LevelDigitsShowOnlyTheSignificantOnes) {
    Title* title = nullptr;
    std::vector<SpritePtr> digits;
    for (int i = 0; i < 10; ++i) {
        auto d = std::make_shared<Sprite>();
        // Each sprite is named after its digit, so joining the names of the visible images gives
        // the number a player would read.
        d->name = std::to_string(i);
        digits.push_back(d);
    }
    Load("A", [&](Scene&) {
        auto* go = GameObject::Create("Title");
        title = go->AddComponent<Title>();
        title->num = digits;
        for (int i = 0; i < 4; ++i) title->lvImg[i] = GameObject::Create("d", go)->AddComponent<Image>();
    });
    // One Title serves all the cases, so every update starts from the state the last one left.
    // Level 7 hides three of the four images, and 1000 needs them all back. 10 and 305 prove that
    // only leading zeros are dropped; four images make 9999 the widest number here.
    struct Case {
        int level;
        const char* shown;  // the visible digits, left to right
    } cases[] = {{7, "7"}, {10, "10"}, {99, "99"}, {305, "305"}, {1000, "1000"}, {9999, "9999"}};
    for (auto& c : cases) {
        title->UpdateTitle(c.level);
        std::string shown;
        // Walks the images by index, so lvImg[0] has to be the leftmost digit for the joined text
        // to match.
        for (Image* img : title->lvImg)
            if (img->gameObject()->activeSelf()) shown += img->sprite->name;
        EXPECT_EQ(shown, c.shown) << c.level;
    }
}

// Each refused case breaks one condition: type 0, a stored count that has reached the allowed 2, a
// version list without 50, and an allowance of 0. Types 1 and 2 both show the dialog.
TEST_F(HomeTest, UpdateReminderNeedsEveryConditionAndIsFlushedAtOnce) {
    struct Case {
        int type, times, stored;
        std::vector<int> versions;
        bool expect;
    } cases[] = {
        {1, 2, 0, {49, 50}, true}, {2, 1, 0, {50}, true},  {0, 2, 0, {50}, false},
        {1, 2, 2, {50}, false},    {1, 2, 0, {49}, false}, {1, 0, 0, {50}, false},
    };
    for (auto& c : cases) {
        Loader::update_type = c.type;
        Loader::update_times = c.times;
        Loader::update_versions = c.versions;
        MPlayerPrefs::SetInt("updateremindtimes", c.stored);
        // The call clears this flag whether or not the dialog is due, as the check below confirms,
        // so it must be raised again before every case or the later ones would be refused for the
        // wrong reason.
        StartGame::firstflag = true;
        EXPECT_EQ(StartGame::IsShowUpdateDialog(), c.expect) << c.type << " " << c.times << " " << c.stored;
        EXPECT_FALSE(StartGame::firstflag);
        // The counter moves when the dialog is shown and at no other time; a refused call must not
        // use up one of the allowed showings.
        EXPECT_EQ(MPlayerPrefs::GetInt("updateremindtimes"), c.stored + (c.expect ? 1 : 0));
    }
    // Durable without a frame: a second reader of the file sees the new count.
    Loader::update_times = 9;
    // Type 1 and the version list {50} carry over from the last case, so raising the allowance to
    // 9 and storing 4 is enough to make the reminder due.
    MPlayerPrefs::SetInt("updateremindtimes", 4);
    StartGame::firstflag = true;
    ASSERT_TRUE(StartGame::IsShowUpdateDialog());
    // Opens a separate store on the same file while the game's store is still alive. It can see 5,
    // one more than the stored 4, only if the call itself wrote the file, since no frame runs in
    // between.
    KeyValueStore other((dir / "prefs.db").string());
    EXPECT_EQ(other.GetInt("updateremindtimes"), 5);
}

// Follows the counter over four simulated runs with an allowance of 2. Runs one and two store 1
// and 2; from then on the stored count equals the allowance, and runs three and four are refused.
TEST_F(HomeTest, UpdateReminderOncePerProcessAndAtMostUpdateTimesRuns) {
    Loader::update_type = 1;
    Loader::update_times = 2;
    Loader::update_versions = {50};
    std::vector<bool> runs;
    for (int run = 0; run < 4; ++run) {
        StartGame::firstflag = true;  // a new process
        runs.push_back(StartGame::IsShowUpdateDialog());
        // Here the cleared flag does the refusing. In the first run the count is still 1 of 2, so
        // the stored limit alone would allow another showing.
        EXPECT_FALSE(StartGame::IsShowUpdateDialog());  // second entry of the same run
    }
    EXPECT_EQ(runs, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(MPlayerPrefs::GetInt("updateremindtimes"), 2);
}

TEST_F(HomeTest, IntroBringsThePlayAndExpertButtonsIn) {
    // Stored before the scene loads, because the Play button's label is expected to show this
    // level once the intro is over.
    MPlayerPrefs::SetInt("PlayingLevel", 7);
    Load("Start", [](Scene& s) { BuildStartScene(s); });
    StartGame* home = StartGame::_instance;
    ASSERT_NE(home, nullptr);
    Step();
    // After one frame the buttons have zero scale and the book is transparent. Without these start
    // values the checks at the end could pass with no animation at all.
    EXPECT_EQ(home->playbtn->transform()->localScale.x, 0.f);
    EXPECT_EQ(home->expertbtn->transform()->localScale.x, 0.f);
    EXPECT_EQ(home->book->color.a, 0.f);
    StepSeconds(0.3);
    EXPECT_EQ(home->ribbon->fillAmount, 0.f);  // the ribbon waits for the emblem
    // Brings the total to about 1.7 s, by which time the emblem, ribbon, book and both buttons
    // must have reached their final values.
    StepSeconds(1.4);
    EXPECT_FLOAT_EQ(home->round->localScale.x, 1.f);
    EXPECT_FLOAT_EQ(home->ribbon->fillAmount, 1.f);
    EXPECT_EQ(home->book->color, Color::White());
    EXPECT_FLOAT_EQ(home->playbtn->transform()->localScale.x, 1.f);
    EXPECT_FLOAT_EQ(home->expertbtn->transform()->localScale.x, 1.f);
    Text* label = home->playbtn->GetComponent<PlayBtn>()->levelText;
    EXPECT_EQ(label->text, "Level 7");
    // Outside test mode the log view stays hidden.
    ASSERT_NE(LogView::_instance, nullptr);
    EXPECT_FALSE(LogView::_instance->gameObject()->activeSelf());
}

// Play costs 10 coins. With exactly 10 the game starts and 0 remain; with 9 nothing is taken and
// the Start scene stays. The delayed ad appears at level 7 with a delay of 4, but not at level 2
// with the same delay, nor with a delay of 0.
TEST_F(HomeTest, PlayPaysAndLeavesBehindTheCurtainOnlyWithEnoughCoins) {
    struct Case {
        int coins, level, delay;
        bool leaves, ad;
    } cases[] = {
        {10, 7, 0, true, false},
        {10, 7, 4, true, true},
        {9, 7, 4, false, false},
        {25, 2, 4, true, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.coins * 100 + c.level);
        // The checks below search the whole log, so messages left by the previous case would count
        // for this one.
        logs.clear();
        Loader::interad_delay = c.delay;
        MPlayerPrefs::SetInt("Total Coin", c.coins);
        MPlayerPrefs::SetInt("PlayingLevel", c.level);
        Load("Start", [](Scene& s) { BuildStartScene(s); });
        // Registered before the click so that the curtain has a scene to load; its content does
        // not matter, as only the active scene's name is checked.
        engine->RegisterScene("Game", [](Scene&) { GameObject::Create("Quiz"); });
        StepSeconds(1.0);
        StartGame::_instance->playbtn->GetComponent<PlayBtn>()->OnClick();
        StepSeconds(2.0);
        EXPECT_EQ(GameCommon::totalCoin(), c.leaves ? c.coins - 10 : c.coins);
        EXPECT_EQ(Active(), c.leaves ? "Game" : "Start");
        EXPECT_EQ(Logged("start loading Game"), c.leaves);
        EXPECT_EQ(Logged("<Admob interdelay>delay ad : 4"), c.ad);
    }
}

// Two plain scenes that each carry the kept objects, as every scene may.
void Plain(const std::string& name, bool pause) {
    GameObject::Create(name + "Root");
    if (pause) GameObject::Create("Pause")->AddComponent<PausePanel>();
    // Every scene built here makes its own copies of the kept objects. Loading a second one
    // therefore produces duplicates, which the curtain test relies on.
    CreateKeptObjects();
}

// Follows one change of scene by time: shut with A still active at 0.45 s, B active behind the
// closed mask at 0.8 s, open again at 1.3 s. It then checks the duplicates and the way back.
TEST_F(HomeTest, CurtainClosesHoldsTheLoadThenOpensOnTheNewScene) {
    Load("A", [](Scene&) { Plain("A", false); });
    engine->RegisterScene("B", [](Scene&) { Plain("B", true); });
    Step();
    CutAnim* cut = CutAnim::_instance;
    ASSERT_NE(cut, nullptr);
    ASSERT_EQ(cut->pics.size(), 3u);
    // Copied before the curtain moves, so the final positions are compared with the original ones.
    // The first picture must rest away from x = 0, since 0 is its closed position and the movement
    // could not be told apart otherwise.
    const std::vector<Vec3> rest = cut->trans;
    EXPECT_NE(rest[0].x, 0.f);
    std::vector<std::string> events;
    // The events are static and outlive this test, while the listeners capture the local list by
    // reference. The returned ids are kept so that all three can be removed at the end.
    int a = CutAnim::onEndAnimStart().AddListener([&](std::string s) { events.push_back("start " + s); });
    int b = CutAnim::onEndAnimEnd().AddListener([&] { events.push_back("end"); });
    int c = CutAnim::onNewSceneLoaded().AddListener([&] { events.push_back("in"); });

    cut->LoadScene("B");
    EXPECT_TRUE(cut->mask->activeSelf());
    EXPECT_TRUE(Logged("start loading B"));
    cut->LoadScene("B");  // a second request while it runs is ignored
    StepSeconds(0.45);
    EXPECT_EQ(Active(), "A");  // shut, load held
    // Closed means that the first picture stands at x = 0 and the third has turned to 0 degrees.
    EXPECT_NEAR(cut->pics[0]->transform()->anchoredPosition.x, 0.f, 1e-3);
    EXPECT_NEAR(cut->pics[2]->transform()->localRotation, 0.f, 1e-3);
    StepSeconds(0.35);
    EXPECT_EQ(Active(), "B");
    EXPECT_EQ(cut->lastScene, "A");
    EXPECT_TRUE(cut->mask->activeSelf());
    // The mask stays up until the pictures have moved apart, so it is checked once more after the
    // opening.
    StepSeconds(0.5);
    EXPECT_FALSE(cut->mask->activeSelf());
    for (size_t k = 0; k < rest.size(); ++k) {
        EXPECT_NEAR(cut->pics[k]->transform()->anchoredPosition.x, rest[k].x, 1e-3) << k;
        EXPECT_NEAR(cut->pics[k]->transform()->localRotation, cut->rots[k].z, 1e-3) << k;
    }
    // Fixes the order as well as the count: the scene name at the start, then the end of the
    // closing, then the new scene. The ignored second request must not add an entry.
    EXPECT_EQ(events, (std::vector<std::string>{"start B", "end", "in"}));
    EXPECT_EQ(CountLogged("start loading"), 1);

    // The copies the new scene carried removed themselves.
    EXPECT_EQ(CutAnim::_instance, cut);
    int curtains = 0, views = 0;
    // Counts the roots that will survive. A duplicate that has asked to be destroyed can still be
    // listed here, so it is left out by its pending flag.
    for (auto& r : engine->DontDestroyScene()->roots()) {
        curtains += r->name == "CutAnim" && !r->IsPendingDestroy();
        views += r->name == "LogView" && !r->IsPendingDestroy();
    }
    EXPECT_EQ(curtains, 1);
    EXPECT_EQ(views, 1);

    // The pause panel's home button of the new scene goes through the curtain, and back is to A.
    engine->RegisterScene("Start", [](Scene&) { Plain("Start", false); });
    ASSERT_NE(PausePanel::single, nullptr);
    // The panel came with scene B, the only one so far built with pause set to true. Leaving
    // through it makes B the last scene.
    PausePanel::single->Back();
    EXPECT_TRUE(Logged("start loading Start"));
    StepSeconds(1.5);
    EXPECT_EQ(Active(), "Start");
    EXPECT_EQ(cut->lastScene, "B");
    // The curtain must be idle again first, because a request made while it runs is ignored and
    // LoadLastScene would then do nothing.
    EXPECT_FALSE(cut->busy());
    // Goes back a single step, from Start to B, and not to A where the test began.
    cut->LoadLastScene();
    StepSeconds(1.5);
    EXPECT_EQ(Active(), "B");
    CutAnim::onEndAnimStart().RemoveListener(a);
    CutAnim::onEndAnimEnd().RemoveListener(b);
    CutAnim::onNewSceneLoaded().RemoveListener(c);
}

// Compares type 0, a steady turn of 36 degrees per second, with type 3, a change of scale. Hiding
// stops the turn and showing starts it over.
TEST_F(HomeTest, DecorationsPauseWhileHiddenAndRestartWhenShown) {
    donghua *spin = nullptr, *pulse = nullptr;
    Load("A", [&](Scene&) {
        auto* a = GameObject::Create("Spin");
        spin = a->AddComponent<donghua>();
        spin->Type = 0;
        auto* b = GameObject::Create("Pulse");
        pulse = b->AddComponent<donghua>();
        pulse->Type = 3;
    });
    StepSeconds(2.5);
    const float turned = spin->transform()->localRotation;
    EXPECT_NEAR(turned, 90.f, 2.f);         // a quarter turn in 2.5 of 10 s
    EXPECT_FALSE(pulse->tween.IsActive());  // the pulse is not kept
    // The scale has moved although the component's tween handle is inactive, so the pulse does run
    // but cannot be reached through that handle.
    EXPECT_NE(pulse->transform()->localScale.x, 1.f);
    spin->gameObject()->SetActive(false);
    StepSeconds(1);
    // A turn that kept running while hidden would have gained another 36 degrees in this second.
    EXPECT_FLOAT_EQ(spin->transform()->localRotation, turned);
    spin->gameObject()->SetActive(true);
    Step();
    EXPECT_LT(spin->transform()->localRotation, 2.f);  // from the beginning again
    spin->Pause();
    StepSeconds(0.5);
    // Half a second of turning would add 18 degrees, far above the limit of 2, so the pause holds.
    EXPECT_LT(spin->transform()->localRotation, 2.f);
    spin->Restart();
    StepSeconds(5);
    // 5 s at 36 degrees per second gives 180, which shows that Restart both lifts the pause and
    // begins from zero.
    EXPECT_NEAR(spin->transform()->localRotation, 180.f, 3.f);
}

}  // namespace
}  // namespace qb::hometest

namespace qb::hometest {
namespace {

// Resizes one live canvas from 9:16 to landscape and then to a tall phone shape. The scaler must
// change its mode within a frame each time, and must also come back from Letterbox.
TEST_F(HomeTest, AWindowResizedWiderThanAPhoneLetterboxesThePortraitLayout) {
    engine->SetScreenSize(540, 960);
    CanvasScaler* scaler = nullptr;
    Canvas* canvas = nullptr;
    {
        BuildScope scope;
        auto* go = GameObject::Create("Canvas");
        scaler = go->AddComponent<CanvasScaler>();
        canvas = go->AddComponent<Canvas>();
        go->AddComponent<CanvasScale>()->canvasScaler = scaler;
    }
    Step();
    EXPECT_EQ(scaler->mode, CanvasScaler::Mode::MatchWidthOrHeight);
    engine->SetScreenSize(1600, 900);
    Step();
    // Stops the test on failure, because the scale and offset below hold for the Letterbox mode
    // alone.
    ASSERT_EQ(scaler->mode, CanvasScaler::Mode::Letterbox);
    canvas->Fit(1600, 900);
    // The whole 1080 x 1920 design fits the height, centred between bars.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 900.f / 1920);
    // The scale is 900 / 1920 = 0.46875, so the layout is 1080 * 0.46875 = 506.25 pixels wide and
    // each side bar takes (1600 - 506.25) / 2 = 546.875.
    EXPECT_FLOAT_EQ(canvas->offset().x, (1600 - 1080 * 900.f / 1920) / 2);
    engine->SetScreenSize(1080, 2400);
    Step();
    EXPECT_EQ(scaler->mode, CanvasScaler::Mode::MatchWidthOrHeight);
}

}  // namespace
}  // namespace qb::hometest
