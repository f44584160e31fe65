// Small engine services: formatting, the wall clock, the seeded generator, device language, assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"

using namespace qb;

// Pins down exact results of text formatting, civil time conversion, seeded random numbers, locale
// and address checks, and asset lookup. The tests share no state and can run in any order, since
// each builds the objects it needs. The asset test works in a temporary directory named after the
// process id and deletes it at the end.
TEST(Format, PositionalPlaceholdersAndEscapes) {
    EXPECT_EQ(Format("{0} : {1}", "History", 25), "History : 25");
    EXPECT_EQ(Format("{1}{0}{1}", 'a', "b"), "bab");
    EXPECT_EQ(Format("[x] <{0}> {{ {1}:{2} }}", "e", "k", 3), "[x] <e> { k:3 }");
    // With one argument only index 0 is valid, so {2} stays as written, as does a placeholder that
    // is not a number.
    EXPECT_EQ(Format("{2} {x}", 1), "{2} {x}");
    EXPECT_EQ(Format("{0}", true), "True");
}

TEST(Clock, CivilConversionsAndParsing) {
    EXPECT_EQ(SecondsFromCivil({1970, 1, 1, 0, 0, 0}), 0);
    auto t = ParseLocalTime("2026-12-23 07:48:18");
    ASSERT_TRUE(t);
    EXPECT_EQ(FormatLocalTime(*t), "2026-12-23 07:48:18");
    // One second past the end of a leap day has to carry through minute, hour, day and month.
    EXPECT_EQ(FormatLocalTime(*ParseLocalTime("2024-02-29 23:59:59") + 1), "2024-03-01 00:00:00");
    for (const char* bad : {"", "2026-02-30 00:00:00", "2026-13-01 00:00:00", "2026-01-01 24:00:00", "2026-01-01", "x"})
        EXPECT_FALSE(ParseLocalTime(bad)) << bad;
    ManualClock c(100);
    c.Advance(2.5);
    EXPECT_DOUBLE_EQ(c.Now(), 102.5);
}

TEST(Random, SameSeedSameSequenceAndRanges) {
    Random a(7), b(7);
    // Both generators are drawn once per pass to stay in step. The upper bound of an integer range
    // is exclusive.
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 10);
        EXPECT_EQ(x, b.Range(0, 10));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 10);
    }
    // An empty range gives its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    float f = a.Range(1.f, 2.f);
    EXPECT_GE(f, 1.f);
    EXPECT_LE(f, 2.f);
}

TEST(Platform, LanguageNamesAndOpenableAddresses) {
    EXPECT_EQ(LanguageNameFromLocale("uk_UA.UTF-8"), "Ukrainian");
    EXPECT_EQ(LanguageNameFromLocale("ja_JP"), "Japanese");
    EXPECT_EQ(LanguageNameFromLocale("pt_BR.UTF-8"), "Portuguese");
    EXPECT_EQ(LanguageNameFromLocale("C.UTF-8"), "Unknown");
    // An empty locale falls back to English, while an unrecognised one is reported as Unknown.
    EXPECT_EQ(LanguageNameFromLocale(""), "English");
    EXPECT_TRUE(IsOpenableAddress("https://example.org/privacy"));
    EXPECT_TRUE(IsOpenableAddress("mailto:help@example.org?subject=Hi"));
    EXPECT_TRUE(IsOpenableAddress("market://details?id=com.example"));
    EXPECT_FALSE(IsOpenableAddress("file:///etc/passwd"));
    EXPECT_FALSE(IsOpenableAddress("javascript:alert(1)"));
    EXPECT_FALSE(IsOpenableAddress("https://a b"));
    Platform p(true);
    p.OpenURL("https://example.org");
    p.OpenURL("file:///x");
    EXPECT_EQ(p.openedUrls(), std::vector<std::string>{"https://example.org"});
}

TEST(Assets, ResolvesByNameWithExtensionsAndRefusesEscapes) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("qb_assets_" + std::to_string(::getpid()));
    fs::create_directories(dir / "data/CategoryDic");
    std::ofstream(dir / "data/CategoryDic/en_History") << "raw";
    std::ofstream(dir / "data/category.txt") << "History  1\n";
    std::ofstream(dir / "secret.txt") << "no";
    Assets a((dir / "data").string(), (dir / "home").string());
    EXPECT_EQ(a.LoadText("CategoryDic/en_History").value_or(""), "raw");
    EXPECT_EQ(a.LoadText("category").value_or(""), "History  1\n");
    // secret.txt does exist one level above the root, so an empty result shows a refusal and not a
    // missing file.
    EXPECT_FALSE(a.LoadText("../secret"));
    EXPECT_FALSE(a.LoadText("/etc/passwd"));
    EXPECT_FALSE(a.LoadText("CategoryDic/./en_History"));
    EXPECT_FALSE(a.LoadText("missing"));
    EXPECT_EQ(a.LoadSprite("missing"), nullptr);
    // Nothing above creates this directory, so it must come from Assets.
    EXPECT_TRUE(fs::is_directory(dir / "home"));
    fs::remove_all(dir);
}
