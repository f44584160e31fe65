// Settings, rating, quit and update dialogs and the on-screen log, in the real home scene.
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameCommon.h"
#include "game/core/MPlayerPrefs.h"
#include "game/core/Settings.h"
#include "game/core/ToggleGroupManager.h"
#include "game/scenes/StartScene.h"
#include "game/ui/LogView.h"
#include "game/ui/PanelManager.h"
#include "game/ui/QuitPanel.h"
#include "game/ui/RatePanel.h"
#include "game/ui/SettingMusicBtn.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/SettingSFXbtn.h"
#include "game/ui/SoundBtn.h"
#include "game/ui/UpdatePanel.h"
#include "home_fixture.h"

namespace qb::hometest {
namespace {

// Drives the settings, rating, quit and update dialogs, the language list and the on-screen log,
// and checks what they leave in the preferences, the opened links, the captured log and the
// visible objects. DialogTest loads the Start scene with known device facts; tests then open a
// dialog, run frames until its animation is over, and look at the result. The log tests need only
// the kept objects, and a few text helpers are tested with no scene at all. Split keeps empty
// pieces, so n separators give n + 1 parts, and its separator must not be empty.
std::vector<std::string> Split(const std::string& s, const std::string& sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at - start));
        if (at == std::string::npos) return out;
        start = at + sep.size();
    }
}

class DialogTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // The contact mail repeats these values, so they are fixed here: the system, the model and
        // level 12.
        platform.device.os = "Linux 6.1";
        platform.device.model = "Pixel 7 Pro";
        MPlayerPrefs::SetInt("PlayingLevel", 12);
        MPlayerPrefs::SetString("Date", "1970-01-01 00:00:00");  // today's daily box is opened (clock at 0)
        // The preferences are written before the scene is built, so its objects find them from the
        // start.
        Load("Start", [](Scene& s) { BuildStartScene(s); });
        StepSeconds(1.0);
    }
    // Read afresh at each call, so it stays right after a test loads the scene again.
    PanelManager* pm() const { return PanelManager::single; }
    // The key is only queued, and the frame that follows handles it. One frame does not finish an
    // opening or closing, so callers run another half second before they look.
    void Back() {
        engine->input().QueueKey(KeyCode::Escape);
        Step();
    }
    // A null pointer counts as not shown. activeInHierarchy also takes the parents into account,
    // so a panel under a hidden container is not shown either.
    bool Shown(const Behaviour* b) const { return b && b->gameObject()->activeInHierarchy(); }
    // The rating dialog of the quiz, put into this scene's panel container.
    RatePanel* AddRatePanel() {
        GameObject* panels = nullptr;
        // Both names, Canvas for the root and Panels beneath it, have to match the scene that was
        // built.
        for (auto& r : engine->GetActiveScene()->roots())
            if (r->name == "Canvas") panels = r->Find("Panels");
        Panel* p = MakeRatePanel(panels);
        // The manager is told of the panel before the frame runs, and the singleton is read only
        // after it.
        pm()->ratePanel = p;
        Step();
        return RatePanel::single;
    }
};

TEST(SettingPanelText, NewLinesRepeatAtLeastOnce) {
    EXPECT_EQ(SettingPanel::GetNewLine(3, "ab"), "ababab");
    EXPECT_EQ(SettingPanel::GetNewLine(1, "ab"), "ab");
    // Counts below 1 are raised to 1, so 0 and -2 both give a single "ab".
    EXPECT_EQ(SettingPanel::GetNewLine(0, "ab"), "ab");
    EXPECT_EQ(SettingPanel::GetNewLine(-2, "ab"), "ab");
}

TEST_F(DialogTest, ContactMailCarriesRoomToTypeARuleAndSixDataLines) {
    SettingPanel* sp = SettingPanel::single;
    ASSERT_NE(sp, nullptr);
    pm()->OpenSettingPanel();
    Step();
    sp->supportMail = "help@quizbox.example";
    sp->Contact();
    ASSERT_FALSE(platform.openedUrls().empty());
    const std::string url = platform.openedUrls().back();
    const std::string head = "mailto:help@quizbox.example?subject=Trivia%20Support&body=";
    // Has to stop the test on a mismatch, because the split below cuts off exactly this many
    // characters.
    ASSERT_EQ(url.substr(0, head.size()), head);
    auto parts = Split(url.substr(head.size()), "%0d%0a");
    // Seventeen breaks make 18 parts: ten before the rule, one after it and one after each of the
    // six data lines. So parts 0 to 9 are empty, 10 is the rule, 11 to 16 are data and 17 is the
    // empty tail.
    ASSERT_EQ(parts.size(), 18u);  // ten breaks, the rule, six lines, and nothing after the last break
    for (int i = 0; i < 10; ++i) EXPECT_EQ(parts[i], "") << i;
    EXPECT_EQ(parts[10], std::string(58, '*'));
    EXPECT_EQ(std::vector<std::string>(parts.begin() + 11, parts.end()),
              (std::vector<std::string>{"Linux%206.1", "Pixel%207%20Pro", "1080X1920", "en", "12", "1.0.0", ""}));
    EXPECT_TRUE(Logged("contact us"));

    // An address that could smuggle headers into the link is not opened.
    const size_t opened = platform.openedUrls().size();
    // One address for each reason to refuse: empty, carrying a query, without an @, with a space,
    // with two @. The count of opened links must not move for any of them.
    for (const char* bad : {"", "a@b.example?cc=x@y.example", "nobody", "a b@c.example", "a@b@c"}) {
        sp->supportMail = bad;
        sp->Contact();
        EXPECT_EQ(platform.openedUrls().size(), opened) << bad;
    }
}

TEST_F(DialogTest, PrivacyOpensThePageAndCloseGoesThroughTheManager) {
    SettingPanel* sp = SettingPanel::single;
    pm()->OpenSettingPanel();
    Step();
    sp->privacy = "https://www.example.com/privacy.html";
    sp->ShowPrivacyPolicy();
    ASSERT_FALSE(platform.openedUrls().empty());
    EXPECT_EQ(platform.openedUrls().back(), "https://www.example.com/privacy.html");
    EXPECT_TRUE(Logged("Show Privacy Policy"));
    sp->Close();
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(sp));
    // A panel that merely hid itself would leave activePanel set; closing through the manager
    // clears it.
    EXPECT_FALSE(pm()->activePanel);
}

TEST_F(DialogTest, SwitchesStoreTheirStateAndShowTheOffMark) {
    pm()->OpenSettingPanel();
    Step();
    auto* music = SettingPanel::single->musicbtn->GetComponent<SettingMusicBtn>();
    auto* sfx = SettingPanel::single->soundbtn->GetComponent<SettingSFXbtn>();
    ASSERT_TRUE(music && sfx);
    MPlayerPrefs::SetInt("Music", 1);
    MPlayerPrefs::SetInt("Sound", 1);
    // The preference was changed behind the switch's back, so it is told to read it again.
    music->Refresh();
    EXPECT_FALSE(music->gou->activeSelf());
    music->OnClick();
    EXPECT_EQ(MPlayerPrefs::GetInt("Music"), 0);
    EXPECT_TRUE(music->gou->activeSelf());
    // Off is shown in two ways at once: the gou object becomes active and the icon takes the grey
    // sprite.
    EXPECT_EQ(music->icon->sprite, music->grey);
    EXPECT_TRUE(Logged("stop bgm"));
    music->OnClick();
    EXPECT_EQ(MPlayerPrefs::GetInt("Music"), 1);
    EXPECT_FALSE(music->gou->activeSelf());
    EXPECT_TRUE(Logged("play bgm"));
    sfx->OnClick();
    EXPECT_EQ(MPlayerPrefs::GetInt("Sound"), 0);
    EXPECT_TRUE(sfx->gou->activeSelf());

    // The other pair: the sound picture is a touch larger while on.
    auto* go = GameObject::Create("SoundBtn");
    go->AddComponent<Image>();
    auto* sb = go->AddComponent<SoundBtn>();
    // This button shares the "Sound" preference with the switch above, which has just stored 0, so
    // it starts at the smaller off size.
    EXPECT_EQ(go->transform()->sizeDelta, (Vec2{193, 193}));
    sb->OnClick();
    EXPECT_EQ(MPlayerPrefs::GetInt("Sound"), 1);
    EXPECT_EQ(go->transform()->sizeDelta, (Vec2{203, 203}));
}

TEST_F(DialogTest, BackOnHomeOpensTheQuitDialogAndYesQuits) {
    Back();
    StepSeconds(0.5);
    // The same dialog is opened three times, to leave it by Close, by Back and by the quit button.
    QuitPanel* quit = QuitPanel::single;
    ASSERT_TRUE(Shown(quit));
    quit->Close();
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(quit));
    Back();
    StepSeconds(0.5);
    ASSERT_TRUE(Shown(quit));
    Back();  // Back closes it too
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(quit));
    Back();
    StepSeconds(0.5);
    // The test platform only notes the request to quit, so the test runs on and can check it.
    quit->QuitGame();
    EXPECT_TRUE(platform.quitRequested());
    EXPECT_TRUE(Logged("Quit"));
}

TEST_F(DialogTest, RatingOutcomes) {
    struct Case {
        // The number is a count of stars, not an index: 3 fills stars 0, 1 and 2. With no tap the
        // dialog draws none filled, yet the rating sent is 5. A count of 0 is refused and the
        // dialog stays open.
        int star;  // -1: no star tapped
        bool store, closes;
        const char* line;
    } cases[] = {
        {-1, true, true, "rate : 5"},
        {3, false, true, "Do Not Rate"},
        {1, false, true, "Do Not Rate"},
        {0, false, false, nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.star);
        // Each case starts unrated and in a fresh scene, so the flags set by the case before do
        // not decide its outcome.
        MPlayerPrefs::DeleteKey("AlreadyRate");
        Load("Start", [](Scene& s) { BuildStartScene(s); });
        RatePanel* rate = AddRatePanel();
        ASSERT_NE(rate, nullptr);
        EXPECT_FALSE(Shown(rate));
        // This flag is static, so loading the scene is not relied on to clear it.
        AdManager::applicationPauseByAd = false;
        const size_t opened = platform.openedUrls().size();
        const int count = RatePanel::openCount();
        rate->Open();
        StepSeconds(0.5);
        ASSERT_TRUE(Shown(rate));
        EXPECT_EQ(MPlayerPrefs::GetInt("RatePanelOpenCount"), count + 1);
        if (c.star >= 0) rate->OnClickStar(c.star);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(rate->stars[i]->color.a, i < c.star ? 1.f : 0.f) << i;
        const Vec2 start = rate->panel->anchoredPosition;
        // Two cases expect the same "Do Not Rate" line. Clearing the log ties the line to this
        // very press.
        logs.clear();
        rate->OnRateBtnClick();
        EXPECT_EQ(platform.openedUrls().size(), opened + (c.store ? 1 : 0));
        if (c.store) {
            EXPECT_EQ(platform.openedUrls().back(),
                      "https://play.google.com/store/apps/details?id=com.kestrel.quizbox");
        }
        if (c.line) { EXPECT_TRUE(Logged(c.line)); }
        // Only the way to the store sets these two flags. A low rating closes the dialog and
        // leaves both off.
        EXPECT_EQ(GameCommon::single->escape, c.store);
        EXPECT_EQ(AdManager::applicationPauseByAd, c.store);
        // A low rating also counts as having rated. Only the refused 0 leaves the key unset, which
        // reads as 0.
        EXPECT_EQ(MPlayerPrefs::GetInt("AlreadyRate"), c.star == 0 ? 0 : 1);
        if (c.star == 0) {
            // The body shakes sideways, a second tap meanwhile is ignored, then it rests again.
            EXPECT_TRUE(rate->isBounce);
            // Long enough for the body to have left its place, yet short enough that the shake is
            // still running when the second tap comes.
            StepSeconds(0.03);
            EXPECT_NE(rate->panel->anchoredPosition.x, start.x);
            EXPECT_EQ(rate->panel->anchoredPosition.y, start.y);
            rate->OnRateBtnClick();
            StepSeconds(0.3);
            EXPECT_FALSE(rate->isBounce);
            EXPECT_EQ(rate->panel->anchoredPosition, start);
        }
        StepSeconds(0.5);
        EXPECT_EQ(Shown(rate), !c.closes);
    }
}

TEST_F(DialogTest, AfterAFullRatingBackIsIgnoredForTheRestOfTheScene) {
    RatePanel* rate = AddRatePanel();
    rate->Open();
    StepSeconds(0.5);
    rate->OnRateBtnClick();
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(rate));
    // The trip to the store left escape set, so this Back must not bring up the quit dialog.
    Back();
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(QuitPanel::single));

    // The close cross also switches Back off, and a second opening keeps the last rating.
    Load("Start", [](Scene& s) { BuildStartScene(s); });
    // The earlier pointer belongs to the scene just replaced, so a new panel is made and fetched.
    rate = AddRatePanel();
    rate->Open();
    StepSeconds(0.5);
    rate->OnClickStar(2);
    rate->CloseRatePanel();
    EXPECT_TRUE(Logged("Close"));
    EXPECT_TRUE(GameCommon::single->escape);
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(rate));
    rate->Open();
    StepSeconds(0.5);
    // The number and the picture part ways here: the rating is still 2 while the stars are drawn
    // empty.
    EXPECT_EQ(rate->rate, 2);
    EXPECT_EQ(rate->stars[0]->color.a, 0.f);  // drawn empty on every showing
}

TEST_F(DialogTest, ForcedUpdateKeepsNoCloseButtonAndStaysOpen) {
    struct Case {
        int type;
        // Type 2 forces the update, type 1 only offers it.
        bool forced;
    } cases[] = {{2, true}, {1, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Set before the scene is loaded and the panel opened, since both the close button and the
        // store link depend on these values.
        Loader::update_type = c.type;
        Loader::update_package = "com.kestrel.quizbox2";
        Load("Start", [](Scene& s) { BuildStartScene(s); });
        Step();
        pm()->OpenUpdatePanel();
        StepSeconds(0.5);
        UpdatePanel* up = UpdatePanel::single;
        ASSERT_TRUE(Shown(up));
        EXPECT_EQ(up->forceflag, c.forced);
        EXPECT_EQ(up->closebtn->activeSelf(), !c.forced);
        // On this panel QuitGame opens the store page of update_package. The forced dialog stays
        // up after that and after Back, while the optional one closes.
        up->QuitGame();
        EXPECT_EQ(platform.openedUrls().back(), "https://play.google.com/store/apps/details?id=com.kestrel.quizbox2");
        StepSeconds(0.5);
        EXPECT_EQ(Shown(up), c.forced);
        Back();
        StepSeconds(0.5);
        EXPECT_EQ(Shown(up), c.forced);
    }
}

TEST(StorePage, PackageIsEncodedAndTheHostMustBeAHostName) {
    EXPECT_EQ(StorePageUrl("com.kestrel.quizbox"), "https://play.google.com/store/apps/details?id=com.kestrel.quizbox");
    // The characters &, = and # are percent-encoded, so the whole text stays the value of id and
    // cannot start a second parameter or a fragment.
    EXPECT_EQ(StorePageUrl("com.x&evil=1#f"), "https://play.google.com/store/apps/details?id=com.x%26evil%3D1%23f");
    EXPECT_EQ(StorePageUrl(""), "");
    // A host with a path and a query in it is refused and gives an empty address. The settings
    // object is shared, so the entry is removed again for the tests that follow.
    Settings::Get().raw["store_host"] = "evil.example/path?x=";
    EXPECT_EQ(StorePageUrl("com.kestrel.quizbox"), "");
    Settings::Get().raw.erase("store_host");
}

TEST_F(HomeTest, LogViewShowsTheProblemsOfTheStartFirst) {
    const std::string recovery =
        "KeyValueStore: cannot read p (file is not a database); moved it to p.broken-1 and "
        "started a fresh store";
    // The line is handed over before any LogView exists. The view has to pick it up when it is
    // created and put it first.
    LogView::KeepStartupLine(LogLevel::Error, recovery);
    Load("A", [](Scene&) { CreateKeptObjects(); });
    Step();
    LogView* view = LogView::_instance;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_logs, "Error : " + recovery + "\n");
    LogView::LogMsg("later");
    Log::Error("KeyValueStore: cannot write p (disk I/O error); will retry");
    // The kept line, "later" and the error make three. An error is collected without the debug
    // tag.
    EXPECT_EQ(view->line, 3);
    EXPECT_NE(view->m_logs.find("Error : KeyValueStore: cannot write p"), std::string::npos);
}

TEST_F(HomeTest, LogViewCollectsTaggedLinesWithTheirSizes) {
    Load("A", [](Scene&) { CreateKeptObjects(); });
    Step();
    LogView* view = LogView::_instance;
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isShowing);
    Log::Info("Show Reward");
    // A plain Info line is not collected, whereas LogMsg puts the <DebugMessage> tag in front of
    // its text.
    EXPECT_EQ(view->line, 0);
    LogView::LogMsg("Expert is null");
    EXPECT_EQ(view->m_logs, "Log : <DebugMessage> Expert is null\n");
    EXPECT_EQ(view->Message->text, view->m_logs);
    EXPECT_EQ(view->Content->sizeDelta.y, 90.f);
    const float width = view->Content->sizeDelta.x;
    std::string event = "[FlurryAnalyticsReport] LevelPass { Level:12 }";
    // Pads the text to exactly 60 characters, which fixes the width checked below. The text must
    // not be longer than 60 to begin with, or the unsigned subtraction would wrap.
    event += std::string(60 - event.size(), 'x');
    Log::Error(event);
    EXPECT_EQ(view->Content->sizeDelta.x, 1268.f);
    EXPECT_NE(width, 1268.f);
    EXPECT_NE(view->m_logs.find("Error : " + event + "\n"), std::string::npos);
    LogView::LogMsg("third");
    EXPECT_EQ(view->line, 3);

    view->OnShowButtonClick();
    EXPECT_TRUE(view->isShowing);
    EXPECT_TRUE(view->panel->activeSelf());
    // The heights fit 50 a line plus 40: one line gave 90, and ten lines give 540 further down.
    // Three lines would make only 190, and opening the view raises that to 390.
    EXPECT_EQ(view->Content->sizeDelta, (Vec2{956, 390}));
    // The label names what the next press does: collapse while the view is open, expand while it
    // is closed.
    EXPECT_EQ(view->button->GetComponentInChildren<Text>(true)->text, "收起");
    for (int i = 0; i < 7; ++i) LogView::LogMsg("more");
    view->OnShowButtonClick();
    EXPECT_FALSE(view->panel->activeSelf());
    EXPECT_EQ(view->button->GetComponentInChildren<Text>(true)->text, "展开");
    view->OnShowButtonClick();
    EXPECT_EQ(view->Content->sizeDelta.y, 540.f);

    // A line written on another thread is collected on the main thread's next frame.
    std::thread([] { LogView::LogMsg("from a worker"); }).join();
    // The join guarantees that the worker has finished writing, so 10 means the line is waiting
    // for the next frame and not that the thread is late.
    EXPECT_EQ(view->line, 10);
    Step();
    EXPECT_EQ(view->line, 11);
    view->Clear();
    EXPECT_EQ(view->line, 0);
    EXPECT_EQ(view->Message->text, "");
    EXPECT_EQ(view->Content->sizeDelta, (Vec2{956, 390}));
}

}  // namespace
}  // namespace qb::hometest

namespace qb::hometest {
namespace {

TEST_F(DialogTest, LanguageListOpensOnTheStoredLanguageAndShowsWhereItScrolls) {
    auto* tgm = SettingPanel::single->GetComponent<ToggleGroupManager>();
    ASSERT_TRUE(tgm && tgm->moreAbove && tgm->moreBelow);
    RectTransform* view = tgm->scroll->transform();
    struct Case {
        const char* code;
        bool above, below;
    } cases[] = {{"en", false, true}, {"ru", true, true}, {"sv", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Stored before the dialog opens, because the list places itself by this value on opening.
        MPlayerPrefs::SetString("Language", c.code);
        pm()->OpenSettingPanel();
        Step(2);
        Toggle* row = nullptr;
        // Each row's toggle is named by its language code. A code without a row leaves row null
        // and stops the test.
        for (Toggle* t : tgm->langs)
            if (t->name() == c.code) row = t;
        ASSERT_NE(row, nullptr);
        // The row lies wholly inside the clipped view.
        Rect r = row->transform()->CanvasBounds(), v = view->CanvasBounds();
        EXPECT_GE(r.y, v.y);
        EXPECT_LE(r.y + r.h, v.y + v.h);
        // The marks tell where the list stands: "en" has nothing above it, "sv" nothing below, and
        // "ru" has rows hidden on both sides.
        EXPECT_EQ(tgm->moreAbove->activeSelf(), c.above);
        EXPECT_EQ(tgm->moreBelow->activeSelf(), c.below);
        SettingPanel::single->Close();
        // The dialog has to be fully closed, or the next case would not see a new opening.
        StepSeconds(0.5);
    }
}

}  // namespace
}  // namespace qb::hometest
