// The interface texts of every screen and the list of interface languages. Both are game data
// ("ui_texts.tsv" and "languages.tsv" of the data folder), read on first use.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

// Language codes the game names itself; `count` divides the language list's scroll position.
struct Language {
    static constexpr int count = 1;
    static constexpr const char* en = "en";
    static constexpr const char* id = "id";
};

struct LanguageInfo {
    std::string code;    // "de": file names, the stored "Language"
    std::string device;  // "German": the platform's English name of a device language
    std::string native;  // "Deutsch": shown in the language list
};

class multiLangConst {
public:
    // The languages in list order (English first).
    static const std::vector<LanguageInfo>& Languages();
    static const std::vector<std::string>& Codes();
    // The code for a device language named as the platform names it; English when unknown.
    static std::string CodeForDevice(const std::string& deviceLanguage);
    // "Deutsch" for "de"; "?" for a code not in the list.
    static std::string NativeName(const std::string& code);

    // Language code -> key -> text.
    static const std::map<std::string, std::map<std::string, std::string>>& LangMap();
    // The keys in table order.
    static const std::vector<std::string>& Keys();

    // The text of key in the stored interface language.
    static std::string GetValue(const std::string& key);
    // The text of key in lang. A code or key the table lacks is the caller's mistake: it is logged
    // at error level and answered with the English text (or the key itself) so no screen breaks.
    static std::string GetValue(const std::string& lang, const std::string& key);
    // The text, or nothing when the table lacks the code or the key (for binders that keep their text).
    static std::optional<std::string> TryGetValue(const std::string& lang, const std::string& key);

    // Parse the two files' texts; false (and `error`) for a text that does not hold the format,
    // leaving what was loaded before. The list must come first: the table's columns follow it.
    static bool LoadLanguages(std::string_view tsv, std::string* error = nullptr);
    static bool LoadTexts(std::string_view tsv, std::string* error = nullptr);
    // Both from a data folder on disk (tools and tests); false when either is missing or bad.
    static bool LoadFromFolder(const std::string& dataDir, std::string* error = nullptr);
    // Forget what was loaded: the next use reads the data folder of the running engine again.
    static void Reset();
};

}  // namespace qb
