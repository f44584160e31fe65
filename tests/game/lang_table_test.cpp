// The interface text table: the same keys everywhere, markup kept, the shipped exceptions.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/multiLangConst.h"

namespace qb {
namespace {

size_t Count(const std::string& s, const std::string& part) {
    size_t n = 0;
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
    return n;
}

TEST(LangTable, EveryLanguageHasTheSameFiftyEightKeys) {
    auto& codes = multiLangConst::Codes();
    EXPECT_EQ(std::vector<std::string>(codes.begin(), codes.end()),
              (std::vector<std::string>{"en", "id", "de", "fr", "it", "es", "pt", "ru", "tr", "uk", "pl", "nl", "sv"}));
    auto& table = multiLangConst::Table();
    ASSERT_EQ(table.size(), 58u);
    EXPECT_STREQ(table.front().key, "Level");
    EXPECT_STREQ(table.back().key, "update_button");
    auto& map = multiLangConst::LangMap();
    ASSERT_EQ(map.size(), 13u);
    for (auto& [code, texts] : map) {
        EXPECT_EQ(texts.size(), 58u) << code;
        for (auto& row : table) {
            auto it = texts.find(row.key);
            ASSERT_NE(it, texts.end()) << code << " " << row.key;
            EXPECT_FALSE(it->second.empty()) << code << " " << row.key;
        }
    }
}

TEST(LangTable, TranslationsKeepTagsAndPlaceholders) {
    const char* marks[] = {"{0}", "{1}", "<color=#3a3733>", "<color=#bd2800>", "<color=#9E17A4>", "<color=#FF0000>",
                           "</color>", "<size="};
    for (auto& row : multiLangConst::Table()) {
        std::string en = row.texts[0];
        for (size_t i = 1; i < multiLangConst::kLanguages; ++i) {
            std::string t = row.texts[i];
            for (auto* m : marks) EXPECT_EQ(Count(t, m), Count(en, m)) << row.key << " " << multiLangConst::Codes()[i] << " " << m;
        }
    }
}

TEST(LangTable, ShippedExceptions) {
    auto v = [](const char* lang, const char* key) { return multiLangConst::GetValue(lang, key); };
    for (auto* code : multiLangConst::Codes()) {
        EXPECT_EQ(v(code, "Language"), std::string(code) == "id" ? "Bahasa" : "Language") << code;
        EXPECT_EQ(v(code, "TrainingScore"), "Brain Training Score") << code;
        EXPECT_EQ(v(code, "dailytest"), "Pick you daily gift!") << code;
        EXPECT_NE(v(code, "Get10").find(">15</color>"), std::string::npos) << code;
    }
    EXPECT_EQ(v("de", "Level"), "Level");
    for (auto* code : {"de", "fr", "it", "pl", "nl", "sv"}) EXPECT_EQ(v(code, "Sport"), "Sport") << code;
    EXPECT_EQ(v("it", "No"), "No");
    EXPECT_EQ(v("es", "No"), "No");
    EXPECT_EQ(v("en", "Get10"), "<color=#3a3733>Get </color><color=#bd2800>15</color>");
    EXPECT_EQ(v("en", "Guide9"), "New hint is available!You can use it to delete two wrong answers!");
    EXPECT_EQ(v("ru", "loading"), "Загрузка");
    // The rest is translated: no other text is left in English outside the exceptions above.
    for (auto& row : multiLangConst::Table()) {
        std::string key = row.key;
        if (key == "Language" || key == "TrainingScore" || key == "dailytest") continue;
        EXPECT_NE(std::string(row.texts[9]), std::string(row.texts[0])) << "uk " << key;
    }
}

TEST(LangTable, UnknownCodeOrKeyIsLoggedAndAnsweredSafely) {
    std::vector<std::string> lines;
    int id = Log::AddListener([&](LogLevel, const std::string& s) { lines.push_back(s); });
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
