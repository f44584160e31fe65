// The configuration reading rules, the device-language mapping and the host rules of the settings.
#include <gtest/gtest.h>

#include <fstream>

#include "game/core/Loader.h"
#include "game/core/Settings.h"

namespace qb {
namespace {

// Resets before and after each test, because the configuration is held in statics. Leftovers would
// change results here, most of all for review_level, which grows with every text applied.
class ConfigRules : public ::testing::Test {
protected:
    void SetUp() override { Loader::ResetStatics(); }
    void TearDown() override { Loader::ResetStatics(); }
};

// Numbers may also arrive as quoted text, as update_times does. The version list is split at its
// commas, and an entry that is no number becomes 0 instead of being dropped, so "48,50,x" gives
// three values.
TEST_F(ConfigRules, GuardedKeysAndVersionList) {
    ASSERT_TRUE(Loader::ApplyConfigText(R"({"play_coins": 15, "update_versions": "48,50,x", "update_type": 2,
        "update_times": "3", "update_package": "com.example.other", "interad_delay": 4})"));
    EXPECT_EQ(Loader::update_versions, (std::vector<int>{48, 50, 0}));
    EXPECT_EQ(Loader::update_type, 2);
    EXPECT_EQ(Loader::update_times, 3);
    EXPECT_EQ(Loader::update_package, "com.example.other");
    EXPECT_EQ(Loader::interad_delay, 4);
    EXPECT_EQ(Loader::play_coins, 15);
}

// A key missing from a valid object has two possible outcomes. play_coins and after_level fall to
// 0 although their defaults are 10 and 4, while update_package keeps its default text.
TEST_F(ConfigRules, MissingIntReadsZeroButGuardedKeysKeepTheirDefaults) {
    ASSERT_TRUE(Loader::ApplyConfigText(R"({"roll_coins": 5})"));
    EXPECT_EQ(Loader::play_coins, 0);  // unguarded: missing means 0, not the default 10
    EXPECT_EQ(Loader::after_level, 0);
    EXPECT_EQ(Loader::roll_coins, 5);
    EXPECT_EQ(Loader::interad_delay, 0);
    EXPECT_EQ(Loader::update_type, 0);
    EXPECT_EQ(Loader::update_package, "com.kestrel.quizbox");
    EXPECT_TRUE(Loader::update_versions.empty());
}

// Quoted integers are accepted, even with spaces around them. Everything else gives 0: 10.5 is not
// cut to 10, and 99999999999, beyond a 32-bit int, is not clamped. As the default is 10, a result
// of 0 also proves that the key was read.
TEST_F(ConfigRules, IntRuleOnOddValues) {
    struct Case {
        const char* value;
        int expected;
    } cases[] = {{"12", 12},     {"\"12\"", 12}, {"\" 7 \"", 7}, {"-3", -3}, {"10.5", 0},
                 {"\"abc\"", 0}, {"true", 0},    {"null", 0},    {"[1]", 0}, {"99999999999", 0}};
    for (auto& c : cases) {
        Loader::ResetStatics();
        // The value is pasted in unquoted, so a case brings its own quotes when it means a JSON
        // string.
        ASSERT_TRUE(Loader::ApplyConfigText(std::string(R"({"play_coins": )") + c.value + "}"));
        EXPECT_EQ(Loader::play_coins, c.expected) << c.value;
    }
}

// Applying a second text adds to the list, so order and earlier entries are kept. The unreadable
// "x" takes its place as 0.
TEST_F(ConfigRules, ReviewLevelsAppendWithoutClearing) {
    ASSERT_TRUE(Loader::ApplyConfigText(R"({"review_level": [5, "12", "x"]})"));
    ASSERT_TRUE(Loader::ApplyConfigText(R"({"review_level": [25]})"));
    EXPECT_EQ(Loader::review_level, (std::vector<int>{5, 12, 0, 25}));
}

// Covers broken text as well as valid JSON that is no object, such as an array or a bare number.
// The defaults checked here are not 0, which tells an untouched setting from one that was read as
// missing.
TEST_F(ConfigRules, TextThatIsNoObjectKeepsEveryDefault) {
    for (const char* text : {"", "{broken", "[1, 2]", "\"play_coins\"", "42"}) {
        Loader::ResetStatics();
        EXPECT_FALSE(Loader::ApplyConfigText(text)) << text;
        EXPECT_EQ(Loader::play_coins, 10);
        EXPECT_EQ(Loader::init_gold_coins, 200);
        EXPECT_EQ(Loader::after_level, 4);
    }
}

TEST_F(ConfigRules, OversizedOrDeeplyNestedObjectsAreRefused) {
    // Depth counts the outer object, so only depth - 1 arrays are added: nested(3) gives an object
    // whose "a" is [[]].
    auto nested = [](int depth) {
        return "{\"play_coins\": 15, \"a\": " + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    };
    struct Case {
        std::string name, text;
        bool accepted;
    } cases[] = {
        {"32 levels", nested(32), true},
        {"33 levels", nested(33), false},
        {"20000 levels", nested(20000), false},
        {"brackets inside a string do not count", "{\"play_coins\": 15, \"a\": \"" + std::string(100, '[') + "\"}",
         true},
        {"300 KB", "{\"play_coins\": 15, \"pad\": \"" + std::string(300 * 1024, 'x') + "\"}", false},
    };
    for (auto& c : cases) {
        Loader::ResetStatics();
        EXPECT_EQ(Loader::ApplyConfigText(c.text), c.accepted) << c.name;
        // A refused text must not be applied in part. The value 15 stands at the front of each
        // text, yet it takes effect only when the whole is accepted.
        EXPECT_EQ(Loader::play_coins, c.accepted ? 15 : 10) << c.name;
    }
}

// The match is exact and depends on case: "Ukrainian" gives "uk", but "ukrainian" falls through to
// English like any unlisted name.
TEST(DeviceLanguage, MapsThirteenCodesAndEverythingElseToEnglish) {
    struct Case {
        const char* device;
        const char* code;
    } cases[] = {{"Dutch", "nl"},   {"French", "fr"},     {"German", "de"},  {"Indonesian", "id"}, {"Italian", "it"},
                 {"Polish", "pl"},  {"Portuguese", "pt"}, {"Russian", "ru"}, {"Spanish", "es"},    {"Swedish", "sv"},
                 {"Turkish", "tr"}, {"Ukrainian", "uk"},  {"English", "en"}, {"Japanese", "en"},   {"Chinese", "en"},
                 {"", "en"},        {"ukrainian", "en"},  {"Unknown", "en"}};
    for (auto& c : cases) EXPECT_EQ(Loader::LanguageCodeFor(c.device), c.code) << c.device;
}

TEST(ConfigHost, OnlyHttpsOrLoopbackHttpFromTheCommandLine) {
    struct Case {
        const char* base;
        bool fromCommandLine;
        bool ok;
    } cases[] = {
        {"https://config.example.com", false, true},
        {"https://config.example.com:8443/qb", false, true},
        {"http://config.example.com", false, false},
        {"http://127.0.0.1:5000", false, false},
        {"http://127.0.0.1:5000", true, true},
        {"http://localhost:80", true, true},
        {"http://10.0.0.2:5000", true, false},
        {"http://127.0.0.1.evil.com", true, false},
        {"ftp://config.example.com", true, false},
        {"file:///etc/passwd", true, false},
        {"https://", true, false},
        {"https://a.example.com/x?y=1", false, false},
        {"https://user@a.example.com", false, false},
        {"https://a.example.com/x y", false, false},
        {"config.example.com", true, false},
        {"http://[::1]:5000", true, true},
        {"http://[::1]:5000", false, false},
        {"https://[2001:db8::1]:8443/qb", false, true},
        {"http://[::2]:5000", true, false},
        {"http://[::1", true, false},
        {"http://[::1]x", true, false},
        {"http://[::1]:", true, false},
        {"http://127.0.0.1:5x", true, false},
        {"https://a.example.com:99999", false, false},
        {"https://a.example.com:", false, false},
    };
    for (auto& c : cases) EXPECT_EQ(Settings::IsAcceptableHost(c.base, c.fromCommandLine), c.ok) << c.base;
}

// Uses one options object and one file throughout, running Setup again after each change, so every
// step also checks that the new result replaces the last one.
TEST(ConfigHost, SettingsFileAndOverride) {
    std::string path = ::testing::TempDir() + "/qb_loader_settings.json";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Setup reads it. Truncating removes what a longer earlier text would leave behind.
    auto write = [&](const std::string& text) { std::ofstream(path, std::ios::trunc) << text; };
    GameOptions o;
    o.settingsFile = path;

    write(R"({"config_host": "https://cfg.example.com/", "admob_app_open_id": "ca-app-pub-1/2"})");
    Settings::Setup(o, "/nonexistent");
    // The trailing slash is dropped, so that adding "/trivia.json" does not produce a double one.
    EXPECT_EQ(Settings::Get().configHost, "https://cfg.example.com");
    EXPECT_EQ(Loader::ConfigUrl(), "https://cfg.example.com/trivia.json");
    EXPECT_EQ(Settings::Get().appOpenAdUnitId, "ca-app-pub-1/2");

    write(R"({"config_host": "http://cfg.example.com"})");
    Settings::Setup(o, "/nonexistent");
    EXPECT_EQ(Loader::ConfigUrl(), "");  // plain HTTP in shipped settings: offline

    // The file still names the plain HTTP host refused above. The command-line value takes its
    // place and is accepted, being a loopback address.
    o.configHost = "http://127.0.0.1:9999";
    Settings::Setup(o, "/nonexistent");
    EXPECT_EQ(Loader::ConfigUrl(), "http://127.0.0.1:9999/trivia.json");
    o.configHost = "";
    Settings::Setup(o, "/nonexistent");
    EXPECT_EQ(Loader::ConfigUrl(), "");

    write("not json");
    // Removes the override altogether, which leaves the unreadable file as the only source: loaded
    // stays false and there is no address to fetch from.
    o.configHost.reset();
    Settings::Setup(o, "/nonexistent");
    EXPECT_FALSE(Settings::Get().loaded);
    EXPECT_EQ(Loader::ConfigUrl(), "");
    // The settings are shared by the whole process, so later tests must not find the ones from
    // this file.
    Settings::Reset();
}

}  // namespace
}  // namespace qb
