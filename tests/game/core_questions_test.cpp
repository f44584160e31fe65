// The category list and the question bank, from files made by the standard tools, and the
// first-start bookkeeping around them.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/core/GameCommon.h"
#include "game/core/GameData.h"
#include "game/core/Loader.h"
#include "tests/game/core_fixture.h"

namespace qb::test {
namespace {

// Exercises the category list, the question bank cut from tab-separated text, and the start-up
// bookkeeping for currencies and language. Tests write category.txt and packed CategoryDic files,
// call the static GameData loaders, then read the static tables and the captured log. Those tables
// and the Loader settings outlive a single test, so the fixture empties them before each one. The
// category list has to be loaded before the bank, because the bank gets one entry for each
// category named there.
class QuestionsTest : public CoreTest {
protected:
    void SetUp() override {
        // The base fixture is ready before the statics are touched. TearDown goes the other way
        // round and resets Loader while the base is still standing.
        CoreTest::SetUp();
        Loader::ResetStatics();
        GameData::categoryList.clear();
        GameData::category_level.clear();
        GameData::categoryDic.clear();
    }
    void TearDown() override {
        Loader::ResetStatics();
        CoreTest::TearDown();
    }
    // Builds one whole record of seven fields, with its line break. Because of that break, a bare
    // "\n" placed after a Line makes an empty line, which ends the records. Tests that need a
    // short record write it by hand.
    static std::string Line(const std::string& id, const std::string& pic, const std::string& q) {
        return id + "\t" + pic + "\t" + q + "\tRight\tWrong1\tWrong2\tWrong3\n";
    }
};

TEST_F(QuestionsTest, CategoryListStopsAtTheFirstEmptyLine) {
    // A name and its level are parted by two spaces. The CRLF after Science does no harm here,
    // unlike in the question bank, where a CR stays in the last field.
    WriteFile(Path("category.txt"), "Geography  1\nScience  1\r\nHistory  3\n\nSport  6\n");
    GameData::LoadCategoryList();
    EXPECT_EQ(GameData::categoryList, (std::vector<std::string>{"Geography", "Science", "History"}));
    EXPECT_EQ(GameData::category_level, (std::map<std::string, int>{{"Geography", 1}, {"Science", 1}, {"History", 3}}));

    // Reloading replaces the tables rather than adding to them.
    WriteFile(Path("category.txt"), "Tv  20");
    // This text has no final line break, so it also shows that an unfinished last line counts.
    GameData::LoadCategoryList();
    EXPECT_EQ(GameData::categoryList, (std::vector<std::string>{"Tv"}));
    EXPECT_EQ(GameData::category_level.size(), 1u);
}

TEST_F(QuestionsTest, MalformedCategoryLinesAreSkippedWithALogLine) {
    // Each bad line has a fault of its own: one space instead of two, a level that is not a
    // number, an empty name, a repeated name. The first Nature wins, so its level stays 4 and not
    // 9. Extra blanks around a level are accepted, so Sport gives 6.
    GameData::ParseCategoryList("Nature  4\nBroken 5\nTv  many\n  7\nNature  9\nSport   6 \n");
    EXPECT_EQ(GameData::categoryList, (std::vector<std::string>{"Nature", "Sport"}));
    EXPECT_EQ(GameData::category_level.at("Nature"), 4);
    EXPECT_EQ(GameData::category_level.at("Sport"), 6);
    EXPECT_TRUE(Logged("skipped line \"Broken 5\""));
    EXPECT_TRUE(Logged("skipped line \"Tv  many\""));
    EXPECT_TRUE(Logged("skipped duplicate category Nature"));

    logs.clear();
    // A failed load still empties the tables, so Nature and Sport from the parse above must be
    // gone.
    GameData::LoadCategoryList();  // no "category" resource at all
    EXPECT_TRUE(GameData::categoryList.empty());
    EXPECT_TRUE(Logged("\"category\" not found"));
}

TEST_F(QuestionsTest, BankLoadsThePackedFilesOfTheSystemLanguage) {
    WriteFile(Path("category.txt"), "History  3\nSport  6\n");
    // The bare "\n" after record 6002 makes the empty line, so 6003 must not show up.
    WritePacked("CategoryDic/en_History", Line("6001", "NONE", "Who?") + Line("6002", "pic_1", "When?") + "\n" +
                                              Line("6003", "NONE", "After the gap"));
    WritePacked("CategoryDic/en_Sport",
                Line("7001", "NONE", "Ball?") + "7002\tNONE\tshort line\tRight\n" + Line("7003", "NONE", "Net?"),
                "\x01\x02\x03\x04\x05\x06\x07\x08");
    WritePacked("CategoryDic/de_History", Line("6001", "NONE", "Wer?"));
    WritePacked("CategoryDic/de_Sport", Line("7001", "NONE", "Ball?"));

    platform.device.language = "Japanese";  // not one of ours: English
    GameData::InitLanguage();
    EXPECT_EQ(store->GetString("Language"), "en");
    GameData::LoadCategoryList();
    GameData::LoadCategoryDic();
    ASSERT_EQ(GameData::categoryDic.size(), 2u);
    const auto& history = GameData::categoryDic.at("History");
    ASSERT_EQ(history.size(), 2u);  // the empty line ends the records
    EXPECT_EQ(history[0], (QuestionRecord{"6001", "NONE", "Who?", "Right", "Wrong1", "Wrong2", "Wrong3"}));
    EXPECT_EQ(history[1][1], "pic_1");
    EXPECT_TRUE(Logged("History : 2"));

    const auto& sport = GameData::categoryDic.at("Sport");
    ASSERT_EQ(sport.size(), 2u);
    EXPECT_EQ(sport[1][0], "7003");
    EXPECT_TRUE(Logged("CategoryDic/en_Sport: skipped line 2 with 4 fields"));

    platform.device.language = "German";
    // InitLanguage is not called again, yet German questions arrive: without an argument the
    // loader follows the device's present language and not the "en" stored earlier.
    GameData::LoadCategoryDic();
    EXPECT_EQ(GameData::categoryDic.at("History")[0][2], "Wer?");
}

// Lines cut the way the loader must cut them, whatever the 8-byte stride of the scanner meets.
TEST_F(QuestionsTest, RecordsAreViewsIntoTheirFileAndKeepTheirFields) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<QuestionRecord> records;
    };
    const QuestionRecord abc{"1", "NONE", "Q", "R", "W1", "W2", "W3"};
    const std::vector<Case> cases = {
        {"no final line break", "1\tNONE\tQ\tR\tW1\tW2\tW3", {abc}},
        {"a CR stays in the last field",
         "1\tNONE\tQ\tR\tW1\tW2\tW3\r\n",
         {{"1", "NONE", "Q", "R", "W1", "W2", "W3\r"}}},
        {"fields past the seventh are ignored", "1\tNONE\tQ\tR\tW1\tW2\tW3\textra\tmore\n", {abc}},
        {"empty fields are kept", "\t\t\t\t\t\t\n", {QuestionRecord{}}},
        {"a short line between whole ones",
         "1\tNONE\tQ\tR\tW1\tW2\tW3\n2\tNONE\tQ\n1\tNONE\tQ\tR\tW1\tW2\tW3\n",
         {abc, abc}},
        {"nothing after the empty line", "\n1\tNONE\tQ\tR\tW1\tW2\tW3\n", {}},
        {"an empty text", "", {}},
    };
    for (const Case& c : cases) {
        const QuestionList list(c.text, "case");
        ASSERT_EQ(list.size(), c.records.size()) << c.name;
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i], c.records[i]) << c.name;
            const std::string_view text = list.text();
            for (std::string_view f : list[i]) {
                // The address check proves that fields point into the list's own text and are not
                // copies. An empty view is passed over because its pointer need not lie inside
                // that text.
                if (f.empty()) continue;
                EXPECT_TRUE(f.data() >= text.data() && f.data() < text.data() + text.size()) << c.name;
            }
        }
    }
    EXPECT_TRUE(Logged("case: skipped line 2 with 3 fields"));

    // Records at every offset: the same as splitting each line by hand.
    std::string text, line = "id\tpic\tquestion\tright\twrong\tw\tlast";
    std::vector<QuestionRecord> expected;
    std::vector<std::string> lines;
    // Prefixes of 0 to 23 characters meet every remainder of 8 three times. They also shift where
    // the next line begins: the bare line is 34 characters plus a break, so the second starts at
    // offset 35 and the third at 35 + 36 = 71.
    for (size_t k = 0; k < 24; ++k) lines.push_back(std::string(k, 'x') + line);
    for (const std::string& l : lines) {
        text += l + "\n";
        QuestionRecord r;
        // The expected records are views into the strings in lines, so that vector is filled
        // before the first split and has to outlive the comparison.
        ASSERT_EQ(SplitQuestionLine(l, r), kQuestionFields);
        expected.push_back(r);
    }
    const QuestionList list(text, "offsets");
    ASSERT_EQ(list.size(), expected.size());
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i], expected[i]) << i;

    // Records given field by field get a buffer of their own; a break inside a field cannot split it.
    std::string owned = "kept";
    const QuestionList given{{"9", "NONE", owned, "a\tb", "c\nd", "e", "f"}};
    // Changing the source afterwards shows that the list copied "kept". The tab and the line break
    // inside fields became spaces, since they would otherwise act as separators.
    owned = "changed";
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(given[0], (QuestionRecord{"9", "NONE", "kept", "a b", "c d", "e", "f"}));
}

TEST_F(QuestionsTest, MissingOrBrokenFilesGiveAnEmptyCategoryAndALogLine) {
    // Three categories, three outcomes: History has no file, Sport has a file that cannot be
    // unpacked, and Tv unpacks but holds a stray byte.
    WriteFile(Path("category.txt"), "History  3\nSport  6\nTv  20\n");
    WriteFile(Path("CategoryDic/en_Sport"), "12345678not gzip at all, just text");
    WritePacked("CategoryDic/en_Tv", Line("2001", "NONE", "Caf\xC3\xA9 \xFF?"));
    GameData::LoadCategoryList();
    GameData::LoadCategoryDic("en");
    // at() throws for an unknown key, so these checks also prove that a category whose file failed
    // still has an entry, only an empty one.
    EXPECT_TRUE(GameData::categoryDic.at("History").empty());
    EXPECT_TRUE(GameData::categoryDic.at("Sport").empty());
    EXPECT_TRUE(Logged("resource not found: CategoryDic/en_History"));
    EXPECT_TRUE(Logged("CategoryDic/en_Sport"));
    // A stray byte that is not UTF-8 becomes U+FFFD; the valid accent stays.
    ASSERT_EQ(GameData::categoryDic.at("Tv").size(), 1u);
    EXPECT_EQ(GameData::categoryDic.at("Tv")[0][2], "Caf\xC3\xA9 \xEF\xBF\xBD?");
}

TEST_F(QuestionsTest, TheShippedDataLoadsEveryCategoryInEveryLanguage) {
    const std::string shipped = QB_TEST_DATA_DIR;
    if (!std::filesystem::exists(shipped + "/category.txt")) GTEST_SKIP() << "packed data not built";
    Assets real(shipped, homeDir);
    services.assets = &real;
    // The old engine is gone before the new one is built from services, which by then point at the
    // shipped files.
    engine.reset();
    engine = std::make_unique<Engine>(services);
    GameData::LoadCategoryList();
    ASSERT_EQ(GameData::categoryList.size(), 8u);
    for (const char* lang : {"en", "id", "de", "fr", "it", "es", "pt", "ru", "tr", "uk", "pl", "nl", "sv"}) {
        // Cleared for each language, so that an error is reported against the language that caused
        // it.
        logs.clear();
        GameData::LoadCategoryDic(lang);
        for (const auto& c : GameData::categoryList) {
            const auto& records = GameData::categoryDic.at(c);
            EXPECT_GE(records.size(), 20u) << lang << " " << c;
            for (const auto& r : records) ASSERT_EQ(r.size(), GameData::kQuestionFields) << lang << " " << c;
        }
        for (auto& [level, text] : logs) EXPECT_NE(level, LogLevel::Error) << lang << ": " << text;
    }
}

TEST_F(QuestionsTest, StartingCurrenciesAreGrantedOnce) {
    Loader::init_gold_coins = 250;
    Loader::init_energy_coins = 120;
    // Fame is set to 40 to show that the first grant overwrites it with 0 instead of leaving it
    // alone.
    GameCommon::SetFame(40);
    GameData::InitCurrency();
    EXPECT_EQ(GameCommon::totalCoin(), 250);
    EXPECT_EQ(GameCommon::energy(), 120);
    EXPECT_EQ(GameCommon::fame(), 0);
    EXPECT_EQ(store->GetInt("InitSetCoins"), 1);

    GameCommon::AddCoin(-100);
    // InitSetCoins is already 1, so the changed start value must have no effect: 250 - 100 stays
    // 150.
    Loader::init_gold_coins = 999;
    GameData::InitCurrency();
    EXPECT_EQ(GameCommon::totalCoin(), 150);
    EXPECT_EQ(GameCommon::energy(), 120);
}

TEST_F(QuestionsTest, FirstStartIsRecordedOnceAndTheLanguageFollowsTheDevice) {
    clock.Set(double(SecondsFromCivil({2026, 5, 4, 9, 30, 15})));
    platform.device.language = "Ukrainian";
    {
        BuildScope scope;
        GameObject::Create("GameData")->AddComponent<GameData>();
    }
    engine->Frame(1.0 / 60);  // Start runs the first-start bookkeeping
    ASSERT_NE(GameData::single, nullptr);
    EXPECT_TRUE(platform.neverSleep());
    EXPECT_EQ(store->GetString("Language"), "uk");
    EXPECT_EQ(store->GetString("StartVersion"), GameData::AppVersion);
    EXPECT_EQ(store->GetString("DownloadDays"), "2026-05-04 09:30:15");

    // A second copy removes itself; a later start keeps the first record and follows the device.
    {
        BuildScope scope;
        GameObject::Create("GameData copy")->AddComponent<GameData>();
    }
    engine->Frame(1.0 / 60);
    // The fallback of 0 makes a missing scene fail the check instead of crashing it. One root
    // means that the copy has gone.
    EXPECT_EQ(engine->GetActiveScene() ? engine->GetActiveScene()->roots().size() : 0u, 1u);
    // One day later, a rewritten record would read 2026-05-05. The language, however, is stored
    // anew: "uk" gives way to "en" for a device language that is not offered.
    clock.Advance(86400);
    platform.device.language = "Chinese";
    GameData::single->SetInitialData();
    EXPECT_EQ(store->GetString("Language"), "en");
    EXPECT_EQ(store->GetString("DownloadDays"), "2026-05-04 09:30:15");
}

TEST_F(QuestionsTest, CategoryIconsComeFromThePackedSprites) {
    std::filesystem::create_directories(Path("categoryIcon"));
    // Needs ImageMagick's convert on the machine. Width and height differ, so swapped sides would
    // be noticed.
    Run("convert -size 6x4 xc:red '" + Path("categoryIcon/History.png") + "'");
    auto icon = GameData::GetCategoryIcon("History");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->size(), (Vec2{6, 4}));
    EXPECT_EQ(GameData::GetCategoryIcon("Nowhere"), nullptr);
}

}  // namespace
}  // namespace qb::test
