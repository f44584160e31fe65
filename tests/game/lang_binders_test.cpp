// Language broadcaster and binders on live widgets: who follows a switch and who keeps its text.
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/core/FixedTextBinders.h"
#include "game/core/LanguageManager.h"
#include "game/core/Loader.h"
#include "game/core/MPlayerPrefs.h"
#include "game/core/PriceBinders.h"
#include "game/core/ToggleGroupManager.h"
#include "game/core/multiLangHanderSprite.h"
#include "game/core/multiLangHandler.h"
#include "tests/game/core_fixture.h"

namespace qb {
namespace {

// Fixture that starts every test in English with default Loader values. Both live in shared state,
// so a language or price set by one test would otherwise show up in the next.
class LangBinders : public test::CoreTest {
protected:
    void SetUp() override {
        test::CoreTest::SetUp();
        Loader::ResetStatics();
        MPlayerPrefs::SetLanguage("en");
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
    }
    // Builds an object with a text and a binder of type B. The text starts as "(unset)", which
    // reveals a binder that wrote nothing. Callers may still set the binder's key after this
    // returns, as long as they do so before the next Step.
    template <class B>
    std::pair<Text*, B*> Label(const std::string& name) {
        auto* go = GameObject::Create(name);
        auto* t = go->AddComponent<Text>();
        t->text = "(unset)";
        return {t, go->AddComponent<B>()};
    }
};

TEST_F(LangBinders, SwitchUpdatesRegisteredTextsButNotFixedOnes) {
    auto [settings, h1] = Label<multiLangHandler>("Settings");  // key from the object's name
    auto [language, h2] = Label<multiLangHandler>("Caption");
    // An explicit key takes the place of the object's name; "Caption" itself is not what gets
    // looked up.
    h2->LangKey = "Language";
    auto [title, fixed] = Label<TitleText>("Title");
    fixed->key = "Shop";
    auto [daily, d] = Label<DailyRewardText>("Daily");
    Step(2);
    EXPECT_EQ(settings->text, "SETTINGS");
    EXPECT_EQ(title->text, "SHOP");
    EXPECT_EQ(daily->text, "DAILY REWARD");

    // Stores the code and tells the registered binders within the call: the checks that follow run
    // without a frame in between.
    LanguageManager::SetupLanguage("ru");
    EXPECT_EQ(MPlayerPrefs::GetLanguage(), "ru");
    EXPECT_EQ(settings->text, "НАСТРОЙКИ");
    // This entry reads "Language" in Russian too, so an unchanged text is the right result here
    // and does not mean that the binder missed the switch.
    EXPECT_EQ(language->text, "Language");
    EXPECT_EQ(title->text, "SHOP");  // fixed until its screen is rebuilt
    EXPECT_EQ(daily->text, "DAILY REWARD");

    // A rebuilt screen shows the new language.
    auto [title2, fixed2] = Label<TitleText>("Title2");
    fixed2->key = "Shop";
    Step();
    EXPECT_EQ(title2->text, "МАГАЗИН");
}

// A failed lookup leaves the label alone, both for an unknown key and for an unknown language. The
// binder also stays registered after such a failure: the switch to "xx" keeps "Yes", and the later
// switch to "de" still gives "Ja".
TEST_F(LangBinders, TextBinderSwallowsWhatTheTableLacks) {
    auto [t, h] = Label<multiLangHandler>("NotAKey");
    Step();
    EXPECT_EQ(t->text, "(unset)");
    auto [ok, h2] = Label<multiLangHandler>("Yes");
    Step();
    LanguageManager::SetupLanguage("xx");  // a code outside the table: the text stays
    EXPECT_EQ(ok->text, "Yes");
    LanguageManager::SetupLanguage("de");
    EXPECT_EQ(ok->text, "Ja");
}

// Measures the listener count against its starting value, so listeners that were already there do
// not matter. The count is read one frame after Destroy, when the binder must have removed itself.
TEST_F(LangBinders, DestroyedBindersLeaveTheBroadcast) {
    size_t before = LanguageManager::onLanguageChanged().Count();
    auto [t, h] = Label<multiLangHandler>("Yes");
    Step();
    EXPECT_EQ(LanguageManager::onLanguageChanged().Count(), before + 1);
    Destroy(t->gameObject());
    Step();
    EXPECT_EQ(LanguageManager::onLanguageChanged().Count(), before);
    LanguageManager::SetupLanguage("fr");  // must not reach the dead binder
}

// This binder compares its argument with names such as "German" and falls back to the English
// sprite for anything else, language codes included. It also resizes the object to the chosen
// sprite's rectangle, hence the two different sizes.
TEST_F(LangBinders, ImageBinderKnowsOnlyLanguageNames) {
    auto english = std::make_shared<Sprite>();
    english->rect = {0, 0, 320, 120};
    auto german = std::make_shared<Sprite>();
    german->rect = {0, 0, 300, 100};
    MPlayerPrefs::SetLanguage("de");
    size_t before = LanguageManager::onLanguageChanged().Count();
    GameObject* go;
    Image* image;
    multiLangHanderSprite* b;
    {
        BuildScope scope;
        go = GameObject::Create("Banner");
        image = go->AddComponent<Image>();
        b = go->AddComponent<multiLangHanderSprite>();
        b->English = english;
        b->German = german;
    }
    Step();
    EXPECT_EQ(image->sprite, english);  // "de" is a code, not a name
    EXPECT_EQ(go->transform()->sizeDelta.x, 320);
    b->onLanguageChanged("German");
    EXPECT_EQ(image->sprite, german);
    EXPECT_EQ(go->transform()->sizeDelta.x, 300);

    // Every showing registers again: three showings, three calls per broadcast.
    EXPECT_EQ(LanguageManager::onLanguageChanged().Count(), before + 1);
    // Hiding does not take the registration away: the first showing gives one, and two rounds of
    // hiding and showing raise it to three.
    go->SetActive(false);
    go->SetActive(true);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(LanguageManager::onLanguageChanged().Count(), before + 3);
    // The broadcast passes the code "ru", which is no name the binder knows, so the German picture
    // set above gives way to the English one.
    LanguageManager::SetupLanguage("ru");
    EXPECT_EQ(image->sprite, english);
    Destroy(go);
    Step();
    // Destruction has to remove all three registrations, not just the latest, or the broadcast
    // would go on calling a dead object.
    EXPECT_EQ(LanguageManager::onLanguageChanged().Count(), before);
}

// The configuration is applied before the labels exist, and one frame is enough for them to read
// it. The ad label puts "+" before its number and the continue label "X ".
TEST_F(LangBinders, PriceLabelsShowTheConfiguration) {
    ASSERT_TRUE(Loader::ApplyConfigText(
        R"({"play_coins": 15, "roll_coins": 5, "continue_coins": 12, "video_reward_coins": 30})"));
    auto [play, a] = Label<PlayCoins>("PlayCoins");
    auto [roll, b] = Label<RollCoins>("RollCoins");
    auto [ad, c] = Label<AdCoins>("AdCoins");
    auto [cont, d] = Label<ContinueCoins>("ContinueCoins");
    auto [expert, e] = Label<ExpertCoins>("ExpertCoins");
    Step();
    EXPECT_EQ(play->text, "15");
    EXPECT_EQ(roll->text, "5");
    EXPECT_EQ(ad->text, "+30");
    EXPECT_EQ(cont->text, "X 12");
    EXPECT_EQ(expert->text, "0");  // missing in that configuration
}

// The stored language decides which toggle is on when the list appears. The manager's group,
// content, scroll and toggles are filled in inside the build scope, and the outcome is checked
// right after it closes, without a Step.
TEST_F(LangBinders, LanguageListMarksTheStoredCode) {
    MPlayerPrefs::SetLanguage("de");
    GameObject* list = nullptr;
    ToggleGroupManager* m = nullptr;
    Toggle* de = nullptr;
    {
        BuildScope scope;
        list = GameObject::Create("LangList");
        list->transform()->SetSize(600, 400);
        auto* content = GameObject::Create("Content", list);
        // The content is 1300 high inside a list of 400, which leaves 900 units to scroll; with
        // less content than list, the scroll position would prove nothing.
        content->transform()->SetAnchors({0, 1}, {1, 1}).SetSize(0, 1300);
        content->transform()->pivot = {0.5f, 1};
        // Starts 77 units away from the top, so the position of 1 checked below has to come from
        // the manager and not from the initial layout.
        content->transform()->anchoredPosition = {0, 77};
        auto* scroll = list->AddComponent<ScrollRect>();
        scroll->content = content->transform();
        auto* groupObject = GameObject::Create("Group", content);
        auto* group = groupObject->AddComponent<ToggleGroup>();
        m = list->AddComponent<ToggleGroupManager>();
        m->group = group;
        m->content = content->transform();
        m->scroll = scroll;
        for (const std::string& code : multiLangConst::Codes()) {
            auto* t = GameObject::Create(code, groupObject)->AddComponent<Toggle>();
            t->SetGroup(group);
            m->langs.push_back(t);
            if (code == "de") de = t;
        }
    }
    ASSERT_NE(de, nullptr);
    EXPECT_TRUE(de->isOn());
    EXPECT_TRUE(Logged("dede"));
    EXPECT_TRUE(m->group->gameObject()->activeSelf());
    // The toggles here all sit at the content's top edge, so the list stays at its top rather
    // than running to its far end.
    EXPECT_FLOAT_EQ(m->scroll->verticalNormalizedPosition(), 1.0f);
    // A click changes the manager's own choice and nothing more. The stored language stays "de",
    // so code that reads it must not expect the clicked one yet.
    m->OnClickToggle("sv");
    EXPECT_EQ(m->lang, "sv");
    EXPECT_EQ(MPlayerPrefs::GetLanguage(), "de");
}

}  // namespace
}  // namespace qb
