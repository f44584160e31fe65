// The collection scene, the daily box and the shop, on their real layouts: unlocking and
// upgrading experts, the card conversion, the day rule, the box's prize and video offers, the
// shop's pages, spinners and clock hold, the cross-promotion button and the testers' panel.
#include <gtest/gtest.h>

#include "tests/game/home_fixture.h"
#include "tests/game/ready_video_client.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/core/ClockPause.h"
#include "game/core/GameCommon.h"
#include "game/core/Loader.h"
#include "game/core/MPlayerPrefs.h"
#include "game/core/Settings.h"
#include "game/core/StoredMoment.h"
#include "game/economy/CoinPanel.h"
#include "game/economy/DailyBox.h"
#include "game/economy/EnergyPanel.h"
#include "game/economy/ExpertBtn.h"
#include "game/economy/ExpertCard.h"
#include "game/economy/ExpertItem.h"
#include "game/economy/ExpertItemParent.h"
#include "game/economy/ExpertManager.h"
#include "game/economy/ShoppingPanel.h"
#include "game/economy/SkillItem.h"
#include "game/home/PlayBtn.h"
#include "game/home/StartGame.h"
#include "game/scenes/ExpertScene.h"
#include "game/scenes/StartScene.h"
#include "game/ui/ButtonColor.h"
#include "game/ui/PanelManager.h"

namespace qb {
namespace {

using test::MakeAdStack;
using test::ReadyVideoClient;

double At(const std::string& text) { return double(*ParseLocalTime(text)); }

// Without packed art both looks of a button would be empty; give each its own picture.
void DistinctLooks(ButtonColor* c) {
    c->normalbtn = {std::make_shared<Sprite>()};
    c->greybtn = {std::make_shared<Sprite>()};
}
bool IsGrey(const ButtonColor* c) { return c->btnImg[0]->sprite == c->greybtn[0]; }

int Stars(const Expert& e) {
    return std::accumulate(e.skills.begin(), e.skills.end(), 0, [](int n, const Skill& s) { return n + s.level; });
}

class EconomyScreensTest : public hometest::HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        clock.Set(At("2026-05-01 10:00:00"));
        {
            BuildScope scope;
            GameObject::Create("ExpertManager")->AddComponent<ExpertManager>();
        }
        ExpertManager::savepath = (dir / "ExpertCard").string();
    }

    // An expert in the live table and its quality list, with `cards` in hand.
    std::shared_ptr<Expert> AddExpert(const std::string& name, int quality, int level, std::vector<Skill> skills,
                                      int cards = 0) {
        auto e = std::make_shared<Expert>();
        e->name = name;
        e->quality = quality;
        e->level = level;
        e->skills = std::move(skills);
        ExpertManager::ExpertList_name_expert[name] = e;
        ExpertManager::ExpertList_quality_name[quality].push_back(name);
        ExpertManager::SetCardNumber(name, cards);
        return e;
    }
    void LoadCollection() {
        Load("Expert", [](Scene& s) { BuildExpertScene(s); });
    }
    void LoadHome() {
        Load("Start", [](Scene& s) { BuildStartScene(s); });
    }

    ExpertItem* Tile(const std::string& name) const {
        for (ExpertItem* t : ExpertItemParent::single->itemList)
            if (t->expert && t->expert->name == name) return t;
        return nullptr;
    }
    static bool Shown(const GameObject* go) { return go && go->activeInHierarchy(); }
    static bool ShopOpenOn(ShopPage page) {
        ShoppingPanel* shop = ShoppingPanel::single;
        return shop && shop->gameObject()->activeSelf() && shop->shown() == page &&
               shop->shop1->activeSelf() == (page == ShopPage::Coins) &&
               shop->shop2->activeSelf() == (page == ShopPage::Energy);
    }
};

// ---- the collection ----

TEST_F(EconomyScreensTest, OpeningTheCollectionUnlocksExpertsWithACardAndNeverChargesCoins) {
    MPlayerPrefs::SetInt("Total Coin", 5);
    auto high = AddExpert("High_A", Quality::high, 0, {{"History", 0, 3}, {"Sport", 0, 2}}, 1);
    auto mid = AddExpert("Mid_A", Quality::mid, 0, {{"Science", 0, 2}, {"Tv", 0, 1}}, 1);
    auto low = AddExpert("Low_A", Quality::low, 0, {{"Nature", 0, 1}, {"Sport", 0, 1}}, 3);
    auto locked = AddExpert("Low_B", Quality::low, 0, {{"Culture", 0, 1}}, 0);
    auto full = AddExpert("Low_C", Quality::low, 2, {{"Culture", 1, 1}}, 2);
    auto none = AddExpert("Low_D", Quality::low, 0, {}, 1);  // no skills: nothing to raise
    LoadCollection();
    Step();

    // High list first, then mid, then low; three columns 320 apart, rows 380 apart.
    auto& tiles = ExpertItemParent::single->itemList;
    ASSERT_EQ(tiles.size(), 6u);
    EXPECT_EQ(tiles[0]->expert->name, "High_A");
    EXPECT_EQ(tiles[1]->expert->name, "Mid_A");
    EXPECT_EQ(tiles[2]->transform()->localPosition().x, 320.f);
    EXPECT_EQ(tiles[3]->transform()->localPosition().x, -320.f);
    EXPECT_EQ(tiles[3]->transform()->localPosition().y, -760.f);

    struct Case {
        std::shared_ptr<Expert> e;
        int level, cards, stars;
        bool lock, redPoint;
    } cases[] = {
        {high, 1, 0, 0, false, false},  // a high expert gets no star from its unlock
        {mid, 1, 0, 1, false, false},
        {low, 1, 2, 1, false, true},  // two cards left, one needed for level 2
        {locked, 0, 0, 0, true, false},
        {full, 2, 2, 1, false, true},  // full level with spare cards: something to convert
        {none, 0, 1, 0, false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.e->name);
        ExpertItem* tile = Tile(c.e->name);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(c.e->level, c.level);
        EXPECT_EQ(ExpertManager::GetCardNumber(c.e->name), c.cards);
        EXPECT_EQ(Stars(*c.e), c.stars);
        EXPECT_EQ(tile->lockImg->activeSelf(), c.lock);
        EXPECT_EQ(tile->redPoint->activeSelf(), c.redPoint);
        EXPECT_EQ(tile->levelText->text, std::to_string(c.level));
        for (const Skill& s : c.e->skills) EXPECT_LE(s.level, s.maxlevel);
    }
    EXPECT_EQ(Tile("Low_A")->partsText->text, "2/1");
    EXPECT_EQ(Tile("Low_C")->partsText->text, "2/0");
    EXPECT_EQ(GameCommon::totalCoin(), 5);
    // The unlocks were saved: a fresh read of the folder finds level 1.
    Expert saved;
    std::ifstream in(ExpertManager::savepath + "/Mid_A", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(Expert::FromJson(text, saved));
    EXPECT_EQ(saved.level, 1);

    // A locked tile does not open; a collected one opens its card and drops its red point.
    Tile("Low_B")->OnClick();
    EXPECT_FALSE(ExpertCard::single->gameObject()->activeSelf());
    Tile("Low_A")->OnClick();
    Step();
    EXPECT_TRUE(ExpertCard::single->gameObject()->activeSelf());
    EXPECT_EQ(ExpertCard::single->expert, low);
    EXPECT_FALSE(Tile("Low_A")->redPoint->activeSelf());
    EXPECT_TRUE(Logged("Open card :Low_A"));
}

TEST_F(EconomyScreensTest, ATileOutsideTheCollectionShowsItsFaceOnly) {
    auto e = AddExpert("Low_A", Quality::low, 0, {{"Nature", 0, 1}}, 1);
    LoadHome();
    Step();
    ExpertItem* tile = DailyBox::single->card1;
    tile->Init(e);
    EXPECT_FALSE(tile->lockImg->activeSelf());
    EXPECT_FALSE(tile->redPoint->activeSelf());
    tile->ShowRedPoint();
    EXPECT_FALSE(tile->redPoint->activeSelf());
    tile->OnClick();
    EXPECT_EQ(e->level, 0);  // no unlock outside the collection
    EXPECT_EQ(PanelManager::single->activePanel.Get(), nullptr);
}

TEST_F(EconomyScreensTest, UpgradeSpendsCoinsAndCardsOrSendsThePlayerToTheShop) {
    struct Case {
        const char* what;
        int quality, level;
        std::vector<Skill> skills;
        int cards, coins;
        // expected
        bool shop;
        int level2, cards2, coins2, starsGained;
    } cases[] = {
        {"mid short of a coin", Quality::mid, 1, {{"Tv", 0, 2}, {"Sport", 0, 1}}, 1, 29, true, 1, 1, 29, 0},
        {"mid with the price", Quality::mid, 1, {{"Tv", 0, 2}, {"Sport", 0, 1}}, 1, 30, false, 2, 0, 0, 1},
        {"high, two stars", Quality::high, 2, {{"Tv", 1, 3}, {"Sport", 0, 2}}, 3, 100, false, 3, 1, 50, 2},
        {"high, one star left", Quality::high, 3, {{"Tv", 3, 3}, {"Sport", 1, 2}}, 3, 70, false, 4, 0, 0, 1},
        {"not enough cards", Quality::low, 2, {{"Tv", 0, 2}}, 1, 500, false, 2, 1, 500, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpertManager::ExpertList_quality_name.clear();
        ExpertManager::ExpertList_name_expert.clear();
        auto e = AddExpert("Card_A", c.quality, c.level, c.skills, c.cards);
        MPlayerPrefs::SetInt("Total Coin", c.coins);
        LoadCollection();
        Step();
        const int before = Stars(*e);
        Tile("Card_A")->OnClick();
        StepSeconds(0.5);
        EXPECT_EQ(ExpertCard::single->needcoinText->text, std::to_string(20 * c.level + 10));
        ExpertCard::single->Upgrade();
        StepSeconds(0.5);
        EXPECT_EQ(ShopOpenOn(ShopPage::Coins), c.shop);
        EXPECT_EQ(e->level, c.level2);
        EXPECT_EQ(ExpertManager::GetCardNumber("Card_A"), c.cards2);
        EXPECT_EQ(GameCommon::totalCoin(), c.coins2);
        EXPECT_EQ(Stars(*e) - before, c.starsGained);
        for (const Skill& s : e->skills) EXPECT_LE(s.level, s.maxlevel);
        // The panel and its tile show the new state.
        EXPECT_EQ(ExpertCard::single->level->text, std::to_string(c.level2));
        EXPECT_EQ(Tile("Card_A")->levelText->text, std::to_string(c.level2));
        ASSERT_EQ(ExpertCard::single->skillitems.size(), e->skills.size());
        if (c.shop) {
            // Closing the shop brings the card back as it was.
            ShoppingPanel::single->ClosePanel();
            StepSeconds(0.5);
            EXPECT_FALSE(ShoppingPanel::single->gameObject()->activeSelf());
            EXPECT_EQ(PanelManager::single->activePanel.Get(), ExpertCard::single->GetComponent<Panel>());
            EXPECT_FLOAT_EQ(ExpertCard::single->transform()->localScale.x, 1.f);
        }
    }
}

TEST_F(EconomyScreensTest, SpareCardsOfAFullExpertConvertIntoCoins) {
    auto e = AddExpert("Low_A", Quality::low, 3, {{"Nature", 2, 2}, {"Sport", 1, 1}}, 4);
    MPlayerPrefs::SetInt("Total Coin", 7);
    LoadCollection();
    Step();
    Tile("Low_A")->OnClick();
    StepSeconds(0.5);
    ExpertCard* card = ExpertCard::single;
    EXPECT_FALSE(card->upgradebtn->activeSelf());
    ASSERT_TRUE(card->convert->activeSelf());
    EXPECT_NE(card->convertText->text.find("4×5"), std::string::npos) << card->convertText->text;
    EXPECT_EQ(card->partText->text, "4/0");
    card->convertToCoin();
    EXPECT_EQ(GameCommon::totalCoin(), 27);
    EXPECT_EQ(ExpertManager::GetCardNumber("Low_A"), 0);
    EXPECT_EQ(card->partText->text, "0/0");
    EXPECT_FLOAT_EQ(card->fillamoutImg->fillAmount, 1.f);
    EXPECT_NE(card->convertText->text.find("0×5"), std::string::npos);
    // The coins fly to the counter.
    GameObject* high = CoinPanel::single->highSorting;
    EXPECT_EQ(CoinPanel::single->gameObject()->parent(), high);
    StepSeconds(3);
    EXPECT_EQ(CoinPanel::single->cointext->text, "27");
    EXPECT_FALSE(Tile("Low_A")->redPoint->activeSelf());
    card->convertToCoin();  // nothing left: nothing paid
    EXPECT_EQ(GameCommon::totalCoin(), 27);
}

TEST_F(EconomyScreensTest, TheCollectionButtonGoesThereAndBackAndItsArrowShowsAPossibleUpgrade) {
    AddExpert("Low_A", Quality::low, 1, {{"Nature", 0, 2}}, 0);
    engine->RegisterScene("Expert", [](Scene& s) { BuildExpertScene(s); });
    LoadHome();
    StepSeconds(2);
    DailyBox::single->Close();
    ExpertBtn* btn = ExpertBtn::single;
    ASSERT_NE(btn, nullptr);
    EXPECT_FALSE(btn->arrow->gameObject()->activeSelf());
    ExpertManager::SetCardNumber("Low_A", 1);
    btn->Check();
    EXPECT_TRUE(btn->arrow->gameObject()->activeSelf());
    btn->OnClick();
    for (int i = 0; i < 300 && Active() != "Expert"; ++i) Step();
    ASSERT_EQ(Active(), "Expert");
    StepSeconds(1);
    // Back, on the screen or the device, returns to where the player came from.
    engine->input().QueueKey(KeyCode::Escape);
    for (int i = 0; i < 300 && Active() != "Start"; ++i) Step();
    EXPECT_EQ(Active(), "Start");
}

// ---- the daily box ----

TEST_F(EconomyScreensTest, TheBoxIsDueOncePerDayCountingConsecutiveDays) {
    struct Case {
        const char* what;
        const char* date;     // stored "Date"; null: none
        int signDays, total;  // stored before; -1: missing
        const char* now;
        // expected
        bool due;
        int n, totalAfter;
    } cases[] = {
        {"first run", nullptr, -1, -1, "2026-05-01 10:00:00", true, 0, 1},
        {"23.98 h, opened at 10", "2026-04-30 10:00:00", 2, 3, "2026-05-01 09:59:00", true, 3, 4},
        {"13.98 h, opened at 10", "2026-05-01 10:00:00", 2, 3, "2026-05-01 23:59:00", false, 2, 3},
        {"just before the hour", "2026-04-30 23:45:30", 0, 1, "2026-05-01 00:45:29", false, 0, 1},
        {"from the minute of the hour", "2026-04-30 23:45:30", 0, 1, "2026-05-01 00:45:30", true, 1, 2},
        {"three days later", "2026-04-28 10:00:00", 4, 5, "2026-05-01 10:00:00", true, 0, 1},
        {"the seventh day", "2026-04-30 08:00:00", 6, 7, "2026-05-01 08:00:00", true, 0, 8},
        {"an unreadable date", "30/04/2026 10:00", 2, 3, "2026-05-01 10:00:00", false, 2, 3},
        {"a date in another locale's form", "Thursday, April 30, 2026 10:00 AM", 1, 2, "2026-05-01 10:00:00", false, 1,
         2},
    };
    GameObject* go = GameObject::Create("DailyBox");
    DailyBox* box = go->AddComponent<DailyBox>();
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto* k : {"Date", "Sign Days", "Total_signdays"}) MPlayerPrefs::DeleteKey(k);
        if (c.date) MPlayerPrefs::SetString("Date", c.date);
        if (c.signDays >= 0) MPlayerPrefs::SetInt("Sign Days", c.signDays);
        if (c.total >= 0) MPlayerPrefs::SetInt("Total_signdays", c.total);
        clock.Set(At(c.now));
        EXPECT_EQ(box->isDayPass(), c.due);
        EXPECT_EQ(box->n, c.n);
        EXPECT_EQ(box->total_singdays, c.totalAfter);
        EXPECT_EQ(MPlayerPrefs::GetInt("Sign Days"), c.signDays < 0 ? 0 : c.signDays);  // the rule commits nothing
        if (c.date && !ParseLocalTime(c.date)) {
            // Replaced by now, in the one form every stored moment uses.
            EXPECT_EQ(MPlayerPrefs::GetString("Date"), c.now);
        }
        if (c.due) {
            box->SetData();
            EXPECT_EQ(MPlayerPrefs::GetString("Date"), c.now);
            EXPECT_EQ(MPlayerPrefs::GetInt("Sign Days"), c.n);
            EXPECT_EQ(MPlayerPrefs::GetInt("Total_signdays"), c.totalAfter);
        }
    }
    EXPECT_TRUE(Logged("未连续登录"));
}

class DailyBoxTest : public EconomyScreensTest {
protected:
    void SetUp() override {
        EconomyScreensTest::SetUp();
        AddExpert("Low_A", Quality::low, 0, {{"Nature", 0, 1}});
        AddExpert("Mid_A", Quality::mid, 0, {{"Tv", 0, 1}});
        AddExpert("High_A", Quality::high, 0, {{"Sport", 0, 1}});
        MPlayerPrefs::SetInt("Total Coin", 100);
    }
    // The home screen on a new day with the box opened and its buttons up.
    void OpenTodaysBox() {
        LoadHome();
        StepSeconds(1);
        ASSERT_TRUE(DailyBox::single->gameObject()->activeInHierarchy());
        EXPECT_FLOAT_EQ(DailyBox::single->transform()->localScale.x, 1.f);
        engine->input().QueuePointer(Input::PointerAction::Down, {540, 960});
        engine->input().QueuePointer(Input::PointerAction::Up, {540, 960});
        StepSeconds(2.5);  // the lid, the prize, then the buttons
        ASSERT_TRUE(Logged("Show button"));
    }
    int CardsInHand() const {
        int n = 0;
        for (auto* name : {"Low_A", "Mid_A", "High_A"}) n += ExpertManager::GetCardNumber(name);
        return n;
    }
};

TEST_F(DailyBoxTest, OpeningShowsTwoCardsAndCollectingPaysSixtyCoinsOnce) {
    OpenTodaysBox();
    DailyBox* box = DailyBox::single;
    // Back while the box is up serves the box, not the quit dialog under it.
    engine->input().QueueKey(KeyCode::Escape);
    Step();
    EXPECT_EQ(PanelManager::single->activePanel.Get(), nullptr);
    EXPECT_EQ(CountLogs("### Open Box"), 1);  // later taps do not open it again
    EXPECT_EQ(CardsInHand(), 2);
    EXPECT_EQ(box->coinText->text, "X60");
    EXPECT_EQ(MPlayerPrefs::GetInt("Total_signdays"), 1);
    EXPECT_TRUE(box->card1->gameObject()->activeSelf());
    EXPECT_FALSE(box->card1->lockImg->activeSelf());
    EXPECT_FALSE(box->card1->redPoint->activeSelf());
    // A locked expert's first card fills its bar (a second one, when both draws agree, overfills it).
    const std::string first = box->card1->expert->name;
    EXPECT_EQ(box->card1->partsText->text, std::to_string(ExpertManager::GetCardNumber(first)) + "/1");
    EXPECT_FLOAT_EQ(box->card1->fillAmoutImg->fillAmount, 1.f);
    // No video with the do-nothing client: collect alone, and the offers do nothing.
    EXPECT_TRUE(box->NoAdButton->activeSelf());
    EXPECT_FALSE(box->ADButton->activeSelf());
    box->WatchADS_Coin();
    EXPECT_FALSE(box->wasGetRewardCoin);
    box->Get();
    box->Get();
    EXPECT_EQ(GameCommon::totalCoin(), 160);
    StepSeconds(2.5);
    EXPECT_FALSE(box->gameObject()->activeSelf());
    engine->input().QueueKey(KeyCode::Escape);
    Step();
    EXPECT_NE(PanelManager::single->activePanel.Get(), nullptr);  // the quit dialog again
    // The same day again: no box.
    logs.clear();
    LoadHome();
    StepSeconds(1);
    EXPECT_FALSE(DailyBox::single->gameObject()->activeSelf());
    EXPECT_EQ(GameCommon::totalCoin(), 160);
}

TEST_F(DailyBoxTest, TheVideoOffersDoubleTheCoinsAndAddAThirdCard) {
    ReadyVideoClient* ads = MakeAdStack(true);
    ASSERT_NE(ads, nullptr);
    OpenTodaysBox();
    DailyBox* box = DailyBox::single;
    ASSERT_TRUE(box->ADButton->activeSelf());
    DistinctLooks(box->coinbtn);
    DistinctLooks(box->cardbtn);
    box->SetButtonState();
    EXPECT_FALSE(IsGrey(box->coinbtn));
    box->WatchADS_Coin();
    EXPECT_TRUE(IsGrey(box->coinbtn));  // used from the moment it is asked for
    EXPECT_FALSE(IsGrey(box->cardbtn));
    Step(2);
    EXPECT_EQ(box->coinText->text, "X120");
    EXPECT_TRUE(box->wasGetRewardCoin);
    box->WatchADS_Coin();  // once per box
    EXPECT_EQ(ads->shows, 1);

    ads->Load();
    Step();
    box->WatchADS_Card();
    StepSeconds(0.5);
    EXPECT_TRUE(box->card3->gameObject()->parent()->activeSelf());
    EXPECT_EQ(CardsInHand(), 3);
    // Both used: grey even with a video ready.
    ads->Load();
    Step();
    EXPECT_TRUE(AdManager::_instance->rewardedAdIsLoaded());
    box->SetButtonState();
    EXPECT_TRUE(IsGrey(box->coinbtn));
    EXPECT_TRUE(IsGrey(box->cardbtn));

    box->Get();
    EXPECT_EQ(GameCommon::totalCoin(), 220);
    StepSeconds(3);
    EXPECT_EQ(CoinPanel::single->cointext->text, "220");
}

TEST_F(DailyBoxTest, AVideoThatNeverShowedIsOfferedAgainAndALateRewardIsStillPaid) {
    ReadyVideoClient* ads = MakeAdStack(true);
    OpenTodaysBox();
    DailyBox* box = DailyBox::single;
    ads->showFails = true;
    box->WatchADS_Coin();
    Step(2);
    EXPECT_FALSE(box->wasGetRewardCoin);
    EXPECT_EQ(box->coinText->text, "X60");

    // Watched, but its reward arrives only after the coins were collected.
    ads->showFails = false;
    ads->Load();
    Step();
    box->WatchADS_Coin();
    box->Get();
    EXPECT_EQ(GameCommon::totalCoin(), 160);
    Step(2);
    EXPECT_EQ(GameCommon::totalCoin(), 220);
}

TEST_F(DailyBoxTest, ACoinVideoThatPaysAfterTheBoxHasGoneStillPaysItsPrizeOnce) {
    MakeAdStack(true);
    OpenTodaysBox();
    DailyBox::single->WatchADS_Coin();
    // Home again before the reward arrives: the new box is hidden (the day is spent).
    LoadHome();
    Step(3);
    EXPECT_FALSE(DailyBox::single->gameObject()->activeSelf());
    EXPECT_EQ(GameCommon::totalCoin(), 220);
    EXPECT_FALSE(MPlayerPrefs::HasKey(DailyBox::kPendingCoinsKey));
    LoadHome();
    Step(3);
    EXPECT_EQ(GameCommon::totalCoin(), 220);
}

TEST_F(DailyBoxTest, ABoxLeftOpenPaysItsCoinsAtTheNextStartOnce) {
    ReadyVideoClient* ads = MakeAdStack(true);
    OpenTodaysBox();
    DailyBox::single->WatchADS_Coin();
    Step(2);
    (void)ads;
    // The player leaves without collecting; the cards are already theirs.
    EXPECT_EQ(CardsInHand(), 2);
    EXPECT_EQ(GameCommon::totalCoin(), 100);
    LoadHome();
    Step();
    EXPECT_EQ(GameCommon::totalCoin(), 220);
    EXPECT_FALSE(DailyBox::single->gameObject()->activeSelf());  // the day is spent
    LoadHome();
    Step();
    EXPECT_EQ(GameCommon::totalCoin(), 220);

    // The next day the app dies in the very frame the prize appears: day, cards and coins all kept.
    clock.Set(At("2026-05-02 10:00:00"));
    logs.clear();
    LoadHome();
    StepSeconds(1);
    DailyBox::single->OpenBox();
    for (int i = 0; i < 300 && !Logged("Show Reward"); ++i) Step();
    LoadHome();
    Step();
    EXPECT_EQ(MPlayerPrefs::GetInt("Total_signdays"), 2);
    EXPECT_EQ(CardsInHand(), 4);
    EXPECT_EQ(GameCommon::totalCoin(), 280);
}

TEST_F(DailyBoxTest, AnUpdatePolicyOrAnEmptyDrawNeverBreaksTheHomeScreen) {
    Loader::update_type = 1;
    LoadHome();
    StepSeconds(1);
    EXPECT_FALSE(DailyBox::single->gameObject()->activeSelf());
    EXPECT_FALSE(MPlayerPrefs::HasKey("Date"));
    Loader::update_type = 0;

    // No experts to draw: the prize shows its coins and no blank tiles.
    ExpertManager::ExpertList_quality_name.clear();
    ExpertManager::ExpertList_name_expert.clear();
    ReadyVideoClient* ads = MakeAdStack(true);
    OpenTodaysBox();
    DailyBox* box = DailyBox::single;
    EXPECT_FALSE(box->card1->gameObject()->activeSelf());
    EXPECT_FALSE(box->card2->gameObject()->activeSelf());
    box->WatchADS_Card();
    StepSeconds(0.5);
    EXPECT_EQ(ads->shows, 1);
    EXPECT_FALSE(box->card3->gameObject()->parent()->activeSelf());
    box->Get();
    EXPECT_EQ(GameCommon::totalCoin(), 160);
}

// ---- the shop ----

// Stands in for the quiz controller: it keeps the clock holds that are asked for.
struct ClockProbe : Behaviour {
    ClockPause holds;
    void Awake() override {
        GameEvents::ClockPauseRequested.AddListener(this, [this](const Object* o, PauseReason r) { holds.Hold(o, r); });
        GameEvents::ClockPauseReleased.AddListener(this,
                                                   [this](const Object* o, PauseReason r) { holds.Release(o, r); });
    }
};
struct Holder : Behaviour {};

class ShopTest : public EconomyScreensTest {
protected:
    void SetUp() override {
        EconomyScreensTest::SetUp();
        MPlayerPrefs::SetString("Date", "2026-05-01 09:00:00");  // today's box is done
    }
    static bool Spinning(loading* l) { return l->image->color.a > 0.5f; }
    static bool Grey(loading* l) { return IsGrey(l->button); }
};

TEST_F(ShopTest, EachCallerOpensItsOfferAndTheOffersWaitForAVideo) {
    ReadyVideoClient* ads = MakeAdStack(true);
    ads->ready = false;
    AdManager::admob_video_ok = false;
    MPlayerPrefs::SetInt("Total Coin", 3);
    LoadHome();
    StepSeconds(1.5);
    ShoppingPanel* shop = ShoppingPanel::single;
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->gameObject()->activeSelf());
    DistinctLooks(shop->loading1->button);
    DistinctLooks(shop->loading2->button);

    struct Case {
        const char* caller;
        std::function<void()> tap;
        ShopPage page;
    } cases[] = {
        {"coin counter", [] { CoinPanel::single->OpenShopPanel(); }, ShopPage::Coins},
        {"energy counter", [] { EnergyPanel::single->OpenShopPanel(); }, ShopPage::Energy},
        {"Play with 3 coins", [] { StartGame::_instance->playbtn->GetComponent<PlayBtn>()->OnClick(); },
         ShopPage::Coins},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.caller);
        c.tap();
        StepSeconds(0.5);
        EXPECT_TRUE(ShopOpenOn(c.page));
        // No video: grey, spinning, and a tap does nothing.
        EXPECT_TRUE(Grey(shop->loading1));
        EXPECT_TRUE(Spinning(shop->loading1));
        EXPECT_TRUE(Spinning(shop->loading2));
        shop->WacthAds_shop1();
        shop->WacthAds_shop2();
        EXPECT_EQ(ads->shows, 0);
        shop->ClosePanel();
        StepSeconds(0.5);
        EXPECT_FALSE(shop->gameObject()->activeSelf());
    }
    EXPECT_EQ(GameCommon::totalCoin(), 3);

    // A video finishes loading while the shop is open: the offer turns live and pays through the counter.
    CoinPanel::single->OpenShopPanel();
    StepSeconds(0.5);
    const float angle = shop->loading1->transform()->localRotation;
    ads->Load();
    Step();
    EXPECT_FALSE(Grey(shop->loading1));
    EXPECT_FALSE(Spinning(shop->loading1));
    EXPECT_NE(shop->loading1->transform()->localRotation, angle);  // it turns, seen or not
    shop->WacthAds_shop1();
    Step(2);
    EXPECT_EQ(GameCommon::totalCoin(), 3 + Loader::video_reward_coins);
    EXPECT_TRUE(shop->gameObject()->activeSelf());  // the player closes it
    EXPECT_TRUE(Grey(shop->loading1));              // that video is used up

    ads->Load();
    Step();
    const int energy = GameCommon::energy();
    shop->SetShop2();
    shop->WacthAds_shop2();
    Step(2);
    EXPECT_EQ(GameCommon::energy(), energy + Loader::video_reward_coins);
}

TEST_F(ShopTest, TheQuestionClockStaysHeldWhileAnyPanelOrVideoCoversIt) {
    LoadHome();
    StepSeconds(1.5);
    auto* probe = GameObject::Create("Quiz")->AddComponent<ClockProbe>();
    Step();
    auto* list = GameObject::Create("ExpertPanel")->AddComponent<Holder>();
    auto* video = GameObject::Create("Video")->AddComponent<Holder>();

    // The expert list holds the clock; the shop opens over it and closes again.
    HoldQuestionClock(list, PauseReason::ModalPanel);
    CoinPanel::single->OpenShopPanel();
    StepSeconds(0.5);
    EXPECT_TRUE(probe->holds.IsHeld());
    ShoppingPanel::single->ClosePanel();
    StepSeconds(0.5);
    EXPECT_TRUE(probe->holds.IsHeld());  // the list is still open
    ReleaseQuestionClock(list, PauseReason::ModalPanel);
    EXPECT_FALSE(probe->holds.IsHeld());

    // A video over the shop ends while the shop stays open.
    CoinPanel::single->OpenShopPanel();
    StepSeconds(0.5);
    HoldQuestionClock(video, PauseReason::Video);
    ReleaseQuestionClock(video, PauseReason::Video);
    EXPECT_TRUE(probe->holds.IsHeld());
    ShoppingPanel::single->ClosePanel();
    StepSeconds(0.5);
    EXPECT_FALSE(probe->holds.IsHeld());
}

TEST_F(ShopTest, CrossPromotionAndTestersPanel) {
    Settings::Get().raw["push_package"] = "com.example.other app";
    GameData::TestMode = true;
    MPlayerPrefs::SetInt("Total Coin", 1);
    LoadHome();
    StepSeconds(1.5);
    GameObject* push = StartGame::_instance->gameObject()->Find("Push");
    ASSERT_NE(push, nullptr);
    EXPECT_TRUE(push->activeSelf());
    push->GetComponent<Push>()->OnClick();
    ASSERT_EQ(platform.openedUrls().size(), 1u);
    EXPECT_EQ(platform.openedUrls()[0], "https://play.google.com/store/apps/details?id=com.example.other%20app");

    GameObject* panel = StartGame::_instance->gameObject()->Find("test");
    ASSERT_TRUE(panel && panel->activeSelf());
    panel->GetComponent<TestPanel>()->Get20G();
    panel->GetComponent<TestPanel>()->Get20E();
    EXPECT_EQ(GameCommon::totalCoin(), 21);
    EXPECT_EQ(CoinPanel::single->cointext->text, "21");  // at once, no flight
    EXPECT_EQ(EnergyPanel::single->engText->text, std::to_string(GameCommon::energy()));

    Settings::Get().raw.erase("push_package");
    GameData::TestMode = false;
    LoadHome();
    Step();
    EXPECT_FALSE(StartGame::_instance->gameObject()->Find("Push")->activeSelf());
    EXPECT_FALSE(StartGame::_instance->gameObject()->Find("test")->activeSelf());
}

}  // namespace
}  // namespace qb
