// The interface text table: the same keys everywhere, markup kept, the shipped exceptions.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/multiLangConst.h"

namespace qb {
namespace {

// Counts occurrences, moving on by one character after each match, so overlapping ones count too:
// "aa" occurs twice in "aaa". An empty part would match at every position and give the length plus
// one.
size_t Count(const std::string& s, const std::string& part) {
    size_t n = 0;
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
    return n;
}

// The packed data the game reads, not a table built from itself.
TEST(LangTable, PackedTextsGiveEveryLanguageTheSameSixtyNineKeys) {
    std::vector<std::string> codes;
    for (auto& l : multiLangConst::Languages()) codes.push_back(l.code);
    // Compares the order too, not just the set of codes.
    EXPECT_EQ(codes,
              (std::vector<std::string>{"en", "id", "de", "fr", "it", "es", "pt", "ru", "tr", "uk", "pl", "nl", "sv"}));
    EXPECT_EQ(multiLangConst::NativeName("uk"), "Українська");
    EXPECT_EQ(multiLangConst::CodeForDevice("Ukrainian"), "uk");
    // A device language without a translation falls back to English.
    EXPECT_EQ(multiLangConst::CodeForDevice("Chinese"), "en");
    auto& keys = multiLangConst::Keys();
    ASSERT_EQ(keys.size(), 69u);
    EXPECT_EQ(keys.front(), "Level");
    EXPECT_EQ(keys.back(), "ShopFreeEnergy");
    auto& map = multiLangConst::LangMap();
    ASSERT_EQ(map.size(), 13u);
    for (auto& [code, texts] : map) {
        // Equal size together with the lookup of every listed key means that a language can
        // neither miss a key nor carry an extra one.
        EXPECT_EQ(texts.size(), 69u) << code;
        for (auto& key : keys) {
            auto it = texts.find(key);
            // Has to stop the test here, since the next line reads through the iterator.
            ASSERT_NE(it, texts.end()) << code << " " << key;
            EXPECT_FALSE(it->second.empty()) << code << " " << key;
        }
    }
}

// Tries a text file with too few language columns, a language list holding German alone, and one
// without the native column. The French lookup and the count of 13 afterwards show that a refused
// file replaces nothing.
TEST(LangTable, MalformedFilesAreRefusedAndKeepWhatWasLoaded) {
    std::string error;
    EXPECT_FALSE(multiLangConst::LoadTexts("key\ten\nLevel\tLevel\n", &error));  // columns differ from the list
    EXPECT_NE(error.find("differ from the language list"), std::string::npos) << error;
    EXPECT_FALSE(multiLangConst::LoadLanguages("code\tdevice\tnative\nde\tGerman\tDeutsch\n", &error));
    EXPECT_FALSE(multiLangConst::LoadLanguages("code\tdevice\nen\tEnglish\n", &error));
    EXPECT_EQ(multiLangConst::GetValue("fr", "Level"), "Niveau");
    EXPECT_EQ(multiLangConst::Codes().size(), 13u);
}

TEST(LangTable, TranslationsKeepTagsAndPlaceholders) {
    const char* marks[] = {
        "{0}", "{1}", "<color=#3a3733>", "<color=#bd2800>", "<color=#9E17A4>", "<color=#FF0000>", "</color>", "<size="};
    auto& map = multiLangConst::LangMap();
    for (auto& key : multiLangConst::Keys()) {
        // English is the reference: a translation may move its tags and placeholders around, but
        // each mark must occur as often as it does here.
        const std::string& en = map.at("en").at(key);
        for (auto& code : multiLangConst::Codes()) {
            const std::string& t = map.at(code).at(key);
            for (auto* m : marks) EXPECT_EQ(Count(t, m), Count(en, m)) << key << " " << code << " " << m;
        }
    }
}

// Lists the entries that look like mistakes but are expected as they stand, so that nobody
// corrects them in passing. Get10, for example, speaks of 15 in every language despite its key.
TEST(LangTable, ShippedExceptions) {
    auto v = [](const char* lang, const char* key) { return multiLangConst::GetValue(lang, key); };
    for (auto& code : multiLangConst::Codes()) {
        EXPECT_EQ(v(code.c_str(), "Language"), code == "id" ? "Bahasa" : "Language") << code;
        EXPECT_EQ(v(code.c_str(), "TrainingScore"), "Brain Training Score") << code;
        EXPECT_EQ(v(code.c_str(), "dailytest"), "Pick you daily gift!") << code;
        EXPECT_NE(v(code.c_str(), "Get10").find(">15</color>"), std::string::npos) << code;
    }
    EXPECT_EQ(v("de", "Level"), "Level");
    for (auto* code : {"de", "fr", "it", "pl", "nl", "sv"}) EXPECT_EQ(v(code, "Sport"), "Sport") << code;
    EXPECT_EQ(v("it", "No"), "No");
    EXPECT_EQ(v("es", "No"), "No");
    EXPECT_EQ(v("en", "Get10"), "<color=#3a3733>Get </color><color=#bd2800>15</color>");
    EXPECT_EQ(v("en", "Guide9"), "New hint is available! You can use it to delete two wrong answers!");
    EXPECT_EQ(v("ru", "loading"), "Загрузка");
    // The rest is translated: no other text is left in English outside the exceptions above.
    for (auto& key : multiLangConst::Keys()) {
        if (key == "Language" || key == "TrainingScore" || key == "dailytest") continue;
        // Ukrainian stands in for the others in this check. Some languages share words with
        // English, such as "Level" in German or "No" in Italian, and would fail a plain
        // comparison.
        EXPECT_NE(v("uk", key.c_str()), v("en", key.c_str())) << "uk " << key;
    }
}

TEST(LangTable, UnknownCodeOrKeyIsLoggedAndAnsweredSafely) {
    std::vector<std::string> lines;
    // The listener writes into a local vector, so it must be removed before the test ends.
    int id = Log::AddListener([&](LogLevel, const std::string& s) { lines.push_back(s); });
    // An unknown language is answered with the English text, an unknown key with the key itself.
    // Each logs one line, which makes the two counted below; TryGetValue returns an empty result
    // instead.
    EXPECT_EQ(multiLangConst::GetValue("xx", "Shop"), "SHOP");
    EXPECT_EQ(multiLangConst::GetValue("de", "NoSuchKey"), "NoSuchKey");
    Log::RemoveListener(id);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_FALSE(multiLangConst::TryGetValue("xx", "Shop"));
    EXPECT_FALSE(multiLangConst::TryGetValue("de", "NoSuchKey"));
    EXPECT_EQ(*multiLangConst::TryGetValue("de", "Shop"), "SHOP");
}

}  // namespace
}  // namespace qb
