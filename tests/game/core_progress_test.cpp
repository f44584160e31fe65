// Stored progress: the facade's defaults and rank rule, the boolean encoding, the countdown
// formats and the two wall-clock timers under a moving clock.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "game/core/GameCommon.h"
#include "game/core/MPlayerPrefs.h"
#include "game/core/StoredMoment.h"
#include "game/core/TimeFormat.h"
#include "tests/game/core_fixture.h"

namespace qb::test {
namespace {

// Checks what the progress facade writes into the key-value store and how elapsed time is counted
// from stored moments. The fixture sets a manual clock to a fixed date and builds one live
// GameCommon. Tests call its static getters and setters, or its timers, and compare the results
// with the raw store entries; some write those entries directly to imitate missing or damaged
// data. Time moves just when a test advances the clock, so timer edges can be hit to the second.
class ProgressTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The extra 0.75 puts the clock between two whole seconds, which the test of whole-second
        // moments relies on.
        clock.Set(double(SecondsFromCivil({2026, 3, 1, 12, 0, 0})) + 0.75);
        BuildScope scope;
        common = GameObject::Create("GameCommon")->AddComponent<GameCommon>();
    }
    GameCommon* common = nullptr;
};

// The largest field of each format doesn't wrap. 90061 seconds are one day, one hour, one minute
// and one second: 1501:01 in minutes, 25:01:01 in hours and 01:01:01:01 in days. 863999 and 864000
// lie on both sides of ten days, where the day field no longer needs its zero.
TEST(TimeFormatTest, FormatsPadEachFieldBelowTen) {
    struct Case {
        int s;
        std::string two, hms, day;
    };
    const Case cases[] = {
        {0, "00:00", "00:00:00", "00:00:00:00"},          {9, "00:09", "00:00:09", "00:00:00:09"},
        {65, "01:05", "00:01:05", "00:00:01:05"},         {600, "10:00", "00:10:00", "00:00:10:00"},
        {900, "15:00", "00:15:00", "00:00:15:00"},        {3600, "60:00", "01:00:00", "00:01:00:00"},
        {3725, "62:05", "01:02:05", "00:01:02:05"},       {36000, "600:00", "10:00:00", "00:10:00:00"},
        {90061, "1501:01", "25:01:01", "01:01:01:01"},    {863999, "14399:59", "239:59:59", "09:23:59:59"},
        {864000, "14400:00", "240:00:00", "10:00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeFormat::FormatTwoTime(c.s), c.two) << c.s;
        EXPECT_EQ(TimeFormat::FormatTime(c.s), c.hms) << c.s;
        EXPECT_EQ(TimeFormat::FormatDayTime(c.s), c.day) << c.s;
    }
}

TEST_F(ProgressTest, GettersCreateTheirDefaultsOnFirstRead) {
    EXPECT_FALSE(store->HasKey("PlayingLevel"));
    EXPECT_EQ(GameCommon::level(), 1);
    // The fallback of -1 tells a stored 1 from a missing key, so this proves that the getter wrote
    // its default.
    EXPECT_EQ(store->GetInt("PlayingLevel", -1), 1);
    EXPECT_EQ(GameCommon::totalCoin(), 0);
    EXPECT_EQ(GameCommon::energy(), 0);
    EXPECT_EQ(GameCommon::fame(), 0);
    EXPECT_EQ(GameCommon::GetQuestionIndex("History"), 0);
    for (const char* key : {"Total Coin", "Energy", "Fame", "History_Index"}) EXPECT_TRUE(store->HasKey(key)) << key;
    EXPECT_EQ(GameCommon::language(), "en");
    EXPECT_EQ(store->GetString("Language"), "en");
    store->SetString("Language", "de");
    EXPECT_EQ(GameCommon::language(), "de");
}

TEST_F(ProgressTest, CurrenciesAreNotClampedAndFameIsLogged) {
    GameCommon::SetCoin(30);
    GameCommon::AddCoin(-50);
    EXPECT_EQ(GameCommon::totalCoin(), -20);
    GameCommon::AddEnergy(15);
    GameCommon::AddEnergy(5);
    EXPECT_EQ(store->GetInt("Energy"), 20);
    GameCommon::SetFame(120);
    EXPECT_TRUE(Logged("fame 120"));
    GameCommon::AddFame(5);
    EXPECT_EQ(GameCommon::fame(), 125);
}

// The three point values agree with whole-number division by ten: 25 gives rank 2, 9 gives 0 and
// 37 gives 3. Setting points rewrites the rank even when it falls.
TEST_F(ProgressTest, PointsRewriteTheRankAndAMissingRankIsDerived) {
    GameCommon::SetCategoryPoint("Animal", 25);
    EXPECT_EQ(store->GetInt("Animal_Point"), 25);
    EXPECT_EQ(store->GetInt("Animal_Rank"), 2);
    GameCommon::SetCategoryPoint("Animal", 9);
    EXPECT_EQ(store->GetInt("Animal_Rank"), 0);

    // Written straight to the store because SetCategoryPoint would create the rank as well, and
    // the missing rank is the case under test.
    store->SetInt("Sport_Point", 37);
    EXPECT_FALSE(store->HasKey("Sport_Rank"));
    EXPECT_EQ(GameCommon::GetCategoryRank("Sport"), 3);
    EXPECT_EQ(store->GetInt("Sport_Rank"), 3);
    // A stored rank wins over the points until the points are set again.
    GameCommon::SetCategoryRank("Sport", 7);
    EXPECT_EQ(GameCommon::GetCategoryRank("Sport"), 7);
}

TEST_F(ProgressTest, BooleansAreExactlyOne) {
    EXPECT_FALSE(MPlayerPrefs::GetBool("flag"));
    MPlayerPrefs::SetBool("flag", true);
    EXPECT_EQ(store->GetInt("flag"), 1);
    EXPECT_TRUE(MPlayerPrefs::GetBool("flag"));
    MPlayerPrefs::SetInt("flag", 2);
    EXPECT_FALSE(MPlayerPrefs::GetBool("flag"));
    MPlayerPrefs::SetBool("flag", false);
    // False is stored as 0 and the key is kept; with the key removed, the fallback of -1 would
    // come back.
    EXPECT_EQ(store->GetInt("flag", -1), 0);
    MPlayerPrefs::SetLanguage("uk");
    EXPECT_EQ(MPlayerPrefs::GetLanguage(), "uk");
    EXPECT_EQ(MPlayerPrefs::GetString("missing"), "");
    EXPECT_EQ(MPlayerPrefs::GetInt("missing"), 0);
}

TEST_F(ProgressTest, FreeContinueRechargesAfterFifteenMinutes) {
    // No moment is stored yet, so the first read saves one an hour before the clock's 12:00. Those
    // 3600 seconds exceed the 900 needed, and the continue is ready at once.
    EXPECT_EQ(common->relife(), 1);  // a fresh install starts an hour back
    EXPECT_EQ(store->GetString("RelifeTime"), "2026-03-01 11:00:00");
    common->ResetRelifeTime();
    EXPECT_EQ(common->relife(), 0);
    EXPECT_EQ(TimeFormat::FormatTwoTime(900 - common->CountRelifeTime()), "15:00");
    clock.Advance(899);
    EXPECT_EQ(common->CountRelifeTime(), 899);
    EXPECT_EQ(common->relife(), 0);
    clock.Advance(1);
    EXPECT_EQ(common->relife(), 1);
}

// Both timers share the repair rules; each case runs against each key.
TEST_F(ProgressTest, TimersRepairGarbageAndCountBackwardsClocksNegative) {
    struct Timer {
        const char* key;
        std::function<int()> count;
        std::function<void()> reset;
    };
    const Timer timers[] = {
        {"RelifeTime", [&] { return common->CountRelifeTime(); }, [&] { common->ResetRelifeTime(); }},
        {"GiveUpTime", [&] { return common->CountGiveUpTime(); }, [&] { common->ResetGiveUpTime(); }},
    };
    for (const auto& t : timers) {
        SCOPED_TRACE(t.key);
        logs.clear();
        store->SetString(t.key, "yesterday-ish");
        // The read that meets garbage returns 0 and logs the key, but it also replaces the entry
        // with a moment one hour back, which is why the next read gives 3600.
        EXPECT_EQ(t.count(), 0);
        EXPECT_TRUE(Logged(t.key));
        EXPECT_EQ(t.count(), 3600);

        t.reset();
        clock.Advance(-120);  // the player sets the device clock back two minutes
        EXPECT_EQ(t.count(), -120);
        clock.Advance(120 + 900);
        EXPECT_EQ(t.count(), 900);
        // The steps -120, +1020 and -900 add up to zero, so the second timer starts at the same
        // time as the first. The final relife check needs this too: the moment reset in the first
        // pass is again less than a second old.
        clock.Advance(-900);
    }
    EXPECT_EQ(common->relife(), 0);
}

TEST_F(ProgressTest, MomentsAreWholeSecondsOfLocalTime) {
    // Fractions of the clock never make a stored moment count as a second early.
    common->ResetGiveUpTime();
    clock.Advance(0.2);  // the clock started at .75 past the second
    EXPECT_EQ(common->CountGiveUpTime(), 0);
    // The clock now stands at 1.05 seconds past 12:00:00. The stored moment was cut down to
    // 12:00:00, so the count is 1 although just 0.3 seconds have passed since the reset.
    clock.Advance(0.1);
    EXPECT_EQ(common->CountGiveUpTime(), 1);
    EXPECT_EQ(StoredMoment::Parse(store->GetString("GiveUpTime")), SecondsFromCivil({2026, 3, 1, 12, 0, 0}));
}

TEST_F(ProgressTest, PublishesTheLiveInstanceWithClearFlags) {
    EXPECT_EQ(GameCommon::single, common);
    EXPECT_FALSE(common->escape);
    EXPECT_FALSE(common->pause);
    common->SetPause(true);
    EXPECT_TRUE(common->pause);
    Destroy(common->gameObject());
    // One frame is run after Destroy before the static pointer is checked; common is not used
    // again from here on.
    engine->Frame(1.0 / 60);
    EXPECT_EQ(GameCommon::single, nullptr);
}

}  // namespace
}  // namespace qb::test
