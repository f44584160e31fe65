// Analytics reports as they land in the JSON-lines log: the event vocabulary, the test-mode log
// line, the milestone tokens, and the Firebase and Adjust records of a paid impression.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/ads/Analytics.h"
#include "game/ads/FlurryMsg.h"
#include "game/core/GameCommon.h"
#include "game/core/GameData.h"
#include "game/core/MPlayerPrefs.h"
#include "game/core/Settings.h"
#include "sdk/analytics/AnalyticsLog.h"
#include "tests/game/core_fixture.h"

namespace qb::test {
namespace {

// Makes reporting calls and reads back the JSON lines they leave on disk, which pins the exact
// event names, keys and value formats. The fixture points one shared sink at two files, hands it
// to three services and installs those with hand-made milestone tokens. A test makes a report,
// then parses the file through Lines, or through LastFlurry when just the newest Flurry event
// matters. Installed services, test mode, category levels and expert queries outlive a single
// test, so TearDown undoes them. Two tests uninstall the services early to exercise the fallbacks.
class AnalyticsTest : public CoreTest {
protected:
    // The base SetUp has to run first: it creates the temporary root that both log paths are built
    // from, and the store behind MPlayerPrefs.
    void SetUp() override {
        CoreTest::SetUp();
        logPath = homeDir + "/analytics.jsonl";
        eventsPath = root + "/events.jsonl";
        sink = std::make_unique<AnalyticsLog>(std::vector<std::string>{logPath, eventsPath});
        flurry = std::make_unique<FlurryAnalytics>(sink.get());
        firebase = std::make_unique<FirebaseAnalytics>(sink.get());
        adjust = std::make_unique<AdjustAnalytics>(sink.get());
        AnalyticsSettings settings;
        settings.flurryApiKey = "ABCDEFGHIJ0123456789";
        // The entries cover different outcomes of the milestone test: 20 and 100 are usable, 10
        // has just three characters, 50 is empty, and 25 is not a milestone level. Level 30 is a
        // milestone but has no entry, so a missing token is covered too.
        settings.milestoneTokens = {{10, "ab1"}, {20, "tok020"}, {50, ""}, {100, "tk100x"}, {25, "tok025"}};
        Analytics::Install({flurry.get(), firebase.get(), adjust.get()}, settings);
        GameData::TestMode = false;
        // These levels decide the number that ends the boost event names: Animal at 45 gives
        // UseBoost_Delete_2, and History at 3 gives UseBoost_Change_0.
        GameData::category_level = {{"Animal", 45}, {"History", 3}};
        MPlayerPrefs::SetLanguage("en");
    }
    // Install was given raw pointers, so the services are withdrawn while the fixture still owns
    // them. Expert queries left behind would break the test that expects reports to be dropped
    // until queries are set.
    void TearDown() override {
        Analytics::Uninstall();
        FlurryMsg::ClearExpertQueries();
        GameData::TestMode = false;
        GameData::category_level.clear();
        CoreTest::TearDown();
    }
    // Keeps file order. A file that can't be opened reads as empty text and gives an empty vector;
    // a malformed line makes parse throw, which fails the test.
    std::vector<nlohmann::json> Lines(const std::string& path) const {
        std::vector<nlohmann::json> out;
        std::istringstream in(ReadFile(path));
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // The last Flurry event as (event, key, value).
    std::tuple<std::string, std::string, std::string> LastFlurry() const {
        auto lines = Lines(logPath);
        // Searches from the newest line backwards, so the first Flurry event found is the latest,
        // whatever other services or session records follow it.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            if ((*it)["service"] != "flurry" || (*it)["kind"] != "event") continue;
            auto& p = (*it)["params"];
            // With no parameter or several, the key and value stay empty, so a comparison with a
            // full tuple fails instead of picking one parameter.
            if (p.size() != 1) return {(*it)["event"], "", ""};
            return {(*it)["event"], p.begin().key(), p.begin().value()};
        }
        return {};
    }

    std::string logPath, eventsPath;
    std::unique_ptr<AnalyticsLog> sink;
    std::unique_ptr<FlurryAnalytics> flurry;
    std::unique_ptr<FirebaseAnalytics> firebase;
    std::unique_ptr<AdjustAnalytics> adjust;
};

TEST_F(AnalyticsTest, EveryReportSendsItsEventKeyAndValue) {
    using E = std::tuple<std::string, std::string, std::string>;
    struct Case {
        std::function<void()> report;
        E expected;
    };
    // The cases run in order against one store, so a language set by one stays in force for the
    // next. Level groups pin their edges: 1 and 50 fall in group_0, and 51 opens group_1. The
    // prestige value is cut to its first four digits, 123456 to 1234, and its group takes the
    // first two, 12. The spelling gruop is part of the expected keys.
    const Case cases[] = {
        {[] { FlurryMsg::Report_LevelPass("History", 51); }, E{"en", "group_1", "51"}},
        {[] { FlurryMsg::Report_LevelPass("History", 1); }, E{"en", "group_0", "1"}},
        {[] { FlurryMsg::Report_LevelPass("History", 50); }, E{"en", "group_0", "50"}},
        {[] { FlurryMsg::Report_Prestige(123456); }, E{"Prestige", "gruop_12", "1234"}},
        {[] {
             GameCommon::SetCoin(250);
             FlurryMsg::Report_Coin();
         },
         E{"Coins", "2", "250"}},
        {[this] {
             engine->SetScreenSize(1080, 2340);
             FlurryMsg::Report_Resolution();
         },
         E{"Screen", "screen", "2340*1080"}},
        {[] { FlurryMsg::Report_ClickOption("Animal", "1234", "Cat"); }, E{"Options", "Animal_gruop_12", "1234_Cat"}},
        {[] { FlurryMsg::Report_ClickOption("Animal", "Q7", "Cat"); }, E{"Options", "Animal_gruop_na", "Q7_Cat"}},
        {[] { FlurryMsg::Report_UseBoostDelete("Animal", "4001"); }, E{"UseBoost_Delete_2", "Animal", "4001"}},
        {[] { FlurryMsg::Report_UseBoostChange("History", "6001"); }, E{"UseBoost_Change_0", "History", "6001"}},
        {[] { FlurryMsg::Report_UseBoostExpert("Animal", "4002"); }, E{"UseBoost_Expert_2", "Animal", "4002"}},
        {[] { FlurryMsg::Report_ClickBoostExpert("Animal", "Ada", 3); }, E{"UseBoost_Expert", "Animal", "Ada_3"}},
        {[] {
             // The switch to German lasts for the rest of the table: the fail, give-up and
             // continue cases expect de without setting it.
             MPlayerPrefs::SetLanguage("de");
             FlurryMsg::Report_QuestionDone("Sport", "7001");
         },
         E{"Question_Done_de", "Sport", "7001"}},
        {[] { FlurryMsg::Report_QuestionFail("Sport", "7002"); }, E{"Question_Failed_de", "Sport", "7002"}},
        {[] { FlurryMsg::Report_GiveUp("Sport", 2); }, E{"Continue", "de_No", "2"}},
        {[] { FlurryMsg::Report_Continue("Sport", 1, 1); }, E{"Continue", "de_Yes", "1_1"}},
        {[] { FlurryMsg::Report_Continue("Sport", 2, 0); }, E{"Continue", "de_Yes", "2_0"}},
        {[] {
             GameCommon::SetCategoryPoint("Animal", 25);
             FlurryMsg::Report_RankUp("Animal");
         },
         E{"Themes", "2", "Animal"}},
        {[] { FlurryMsg::Report_CategoryRolling("Tv"); }, E{"Themes", "distributed", "Tv"}},
        {[] { FlurryMsg::Report_Rerolling("Tv"); }, E{"Themes", "re-roll", "Tv"}},
        {[] { FlurryMsg::Report_ChoseCategory("Tv"); }, E{"Themes", "play", "Tv"}},
        {[] { FlurryMsg::Report_ChoseNewCategory("Tv"); }, E{"Themes", "new", "Tv"}},
        {[] { FlurryMsg::Report_Daily(4); }, E{"Daily", "continue", "4"}},
        {[] { FlurryMsg::Report_DailyAD(1); }, E{"Daily", "RewardAD", "1"}},
        {[] { FlurryMsg::Report_RewardAd("levelpass"); }, E{"AD", "RewardAD", "levelpass"}},
        {[] { FlurryMsg::Report_BannerAD(); }, E{"AD", "banner", "1"}},
        {[] { FlurryMsg::Report_RatePoint(5); }, E{"Rate", "point", "5"}},
    };
    size_t n = 0;
    for (const auto& c : cases) {
        c.report();
        ++n;
        EXPECT_EQ(LastFlurry(), c.expected) << "case " << n;
    }
    // The driver's events file gets the same lines.
    EXPECT_EQ(Lines(eventsPath), Lines(logPath));
    // Counts the lines of all services, so it also shows that these reports write nothing extra
    // for Firebase or Adjust.
    EXPECT_EQ(Lines(logPath).size(), n);
}

TEST_F(AnalyticsTest, TestModeWritesTheTaggedLineAndOnlyThen) {
    logs.clear();
    FlurryMsg::Report_ChoseCategory("Animal");
    FlurryMsg::Report_LevelPass("Animal", 3);
    EXPECT_EQ(LogCount(), 0u);

    GameData::TestMode = true;
    FlurryMsg::Report_ChoseCategory("Animal");
    ASSERT_EQ(LogCount(), 1u);
    EXPECT_EQ(logs[0].second, "[FlurryAnalyticsReport] <Themes> { play:Animal }");
    EXPECT_EQ(logs[0].first, LogLevel::Log);
}

TEST_F(AnalyticsTest, ExpertReportsWaitForTheExpertStore) {
    logs.clear();
    FlurryMsg::Report_CardCount("Ada");
    FlurryMsg::Report_ExpertUpgrade("Ada");
    EXPECT_TRUE(Lines(logPath).empty());
    EXPECT_TRUE(Logged("no expert named Ada"));

    // Both queries have the same type, so swapping them would still compile. Their different
    // answers tell them apart: the upgrade report uses the first, 4, and the card count uses the
    // second, 7.
    FlurryMsg::SetExpertQueries({
        [](const std::string& n) -> std::optional<int> { return n == "Ada" ? std::optional<int>(4) : std::nullopt; },
        [](const std::string& n) -> std::optional<int> { return n == "Ada" ? std::optional<int>(7) : std::nullopt; },
    });
    FlurryMsg::Report_CardCount("Ada");
    EXPECT_EQ(LastFlurry(), std::make_tuple(std::string("Expert"), std::string("Ada"), std::string("7_got")));
    FlurryMsg::Report_ExpertUpgrade("Ada");
    EXPECT_EQ(LastFlurry(), std::make_tuple(std::string("Expert"), std::string("Ada"), std::string("4_upgrade")));
}

TEST_F(AnalyticsTest, MilestonesSendOnlyConfiguredTokensOfMilestoneLevels) {
    struct Case {
        int level;
        std::optional<std::string> token;
    };
    const Case cases[] = {
        {20, "tok020"},     {25, std::nullopt},  // 25 has a token but is no milestone
        {10, std::nullopt},                      // "ab1" is too short to be a token
        {50, std::nullopt}, {30, std::nullopt}, {100, "tk100x"}, {0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Analytics::MilestoneToken(c.level), c.token) << c.level;
        Analytics::TrackLevelMilestone(c.level);
    }
    std::vector<std::string> sent;
    // Tokens are collected in file order, so the comparison also proves that 20 went out before
    // 100 and neither was sent twice.
    for (auto& l : Lines(logPath))
        if (l["service"] == "adjust" && l["kind"] == "event") sent.push_back(l["token"]);
    EXPECT_EQ(sent, (std::vector<std::string>{"tok020", "tk100x"}));
}

TEST_F(AnalyticsTest, PaidImpressionAndStartRecords) {
    Analytics::ReportAdImpression("AdMob", "admob", "banner_main", "BANNER", "USD", 0.0025);
    Analytics::ReportAdRevenue("admob_sdk", 0.0025, "USD");
    Analytics::FlurryEvent("consent", "flag", "gathered_or_not_required");
    Analytics::FlurryEvent("ad_video_show");
    // Cleared so that the search through logs at the end covers just what is logged from
    // StartFlurry on.
    logs.clear();
    Analytics::StartFlurry();

    auto lines = Lines(logPath);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["service"], "firebase");
    EXPECT_EQ(lines[0]["event"], "ad_impression");
    EXPECT_EQ(lines[0]["params"], (nlohmann::json{{"ad_platform", "AdMob"},
                                                  {"ad_source", "admob"},
                                                  {"ad_unit_name", "banner_main"},
                                                  {"ad_format", "BANNER"},
                                                  {"currency", "USD"},
                                                  {"value", 0.0025}}));
    EXPECT_EQ(lines[1]["source"], "admob_sdk");
    EXPECT_DOUBLE_EQ(lines[1]["amount"].get<double>(), 0.0025);
    EXPECT_EQ(lines[2]["params"], (nlohmann::json{{"flag", "gathered_or_not_required"}}));
    // An event without parameters still carries an empty object; a missing field would read as
    // null and fail here.
    EXPECT_EQ(lines[3]["params"], nlohmann::json::object());
    EXPECT_EQ(lines[4]["kind"], "session_start");
    EXPECT_EQ(lines[4]["crash_reporting"], true);
    EXPECT_EQ(lines[4]["log_level"], "verbose");
    EXPECT_EQ(lines[4]["api_key_valid"], true);
    EXPECT_EQ(lines[4]["seq"], 5);
    // The key is a secret of the build: in neither the log nor the file.
    EXPECT_EQ(ReadFile(logPath).find("ABCDEFGHIJ0123456789"), std::string::npos);
    for (auto& [l, s] : logs) EXPECT_EQ(s.find("ABCDEFGHIJ0123456789"), std::string::npos);
}

TEST_F(AnalyticsTest, ShippedSettingsConfigureEveryMilestone) {
    const std::string text = ReadFile(std::string(QB_TEST_SOURCE_DIR) + "/content/settings.json");
    ASSERT_FALSE(text.empty());
    const auto s = AnalyticsSettings::FromJsonText(text, "content/settings.json");
    EXPECT_TRUE(FlurryAnalytics::IsWellFormedKey(s.flurryApiKey));
    for (int level : Analytics::kMilestones) {
        ASSERT_TRUE(s.milestoneTokens.count(level)) << level;
        EXPECT_GE(s.milestoneTokens.at(level).size(), 4u) << level;
    }
    logs.clear();
    // The outer closing brace is missing, so the whole text fails to parse. The caller gets
    // settings without tokens and a log line, not an exception.
    const auto broken = AnalyticsSettings::FromJsonText("{\"adjust_milestone_tokens\": {\"ten\": \"abcdef\"}", "x");
    EXPECT_TRUE(broken.milestoneTokens.empty());
    EXPECT_TRUE(Logged("does not parse"));
}

TEST_F(AnalyticsTest, WithoutInstalledSinksReportsGoToTheEngineLog) {
    Analytics::Uninstall();
    logs.clear();
    FlurryMsg::Report_RatePoint(4);
    EXPECT_TRUE(Logged("[analytics] "));
    EXPECT_TRUE(Logged("\"event\":\"Rate\""));
    EXPECT_TRUE(Lines(logPath).empty());
}

TEST_F(AnalyticsTest, UninstalledSettingsComeFromTheBuildSettings) {
    Analytics::Uninstall();
    // Drops settings loaded earlier, so the next token lookup reads the settings.json written
    // below.
    Settings::Reset();
    WriteFile(Path("settings.json"), R"({"flurry_api_key": "KEY", "adjust_milestone_tokens": {"30": "shipped30"}})");
    EXPECT_EQ(Analytics::MilestoneToken(30), "shipped30");
    const std::string other = root + "/other.json";
    WriteFile(other, R"({"adjust_milestone_tokens": {"30": "other030"}})");
    // There is no Reset before this load: the lookup has to follow the new file and not hold on to
    // the token it returned before.
    Settings::Load(other);
    EXPECT_EQ(Analytics::MilestoneToken(30), "other030");
    Settings::Reset();
}

}  // namespace
}  // namespace qb::test
