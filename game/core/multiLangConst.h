// The interface texts of every screen in the thirteen languages, compiled in and built once.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qb {

// Language codes the game knows; `count` divides the language list's scroll position.
struct Language {
    static constexpr int count = 1;
    static constexpr const char* en = "en";
    static constexpr const char* id = "id";
};

class multiLangConst {
public:
    static constexpr size_t kLanguages = 13;
    static constexpr size_t kKeys = 58;
    // The codes in the order they are added: en id de fr it es pt ru tr uk pl nl sv.
    static const std::array<const char*, kLanguages>& Codes();

    // Language code -> key -> text; built in full on first use.
    static const std::map<std::string, std::map<std::string, std::string>>& LangMap();

    // The text of key in the stored interface language.
    static std::string GetValue(const std::string& key);
    // The text of key in lang. A code or key the table lacks is the caller's mistake: it is logged
    // at error level and answered with the English text (or the key itself) so no screen breaks.
    static std::string GetValue(const std::string& lang, const std::string& key);
    // The text, or nothing when the table lacks the code or the key (for binders that keep their text).
    static std::optional<std::string> TryGetValue(const std::string& lang, const std::string& key);

    struct Row {
        const char* key;
        std::array<const char*, kLanguages> texts;  // in Codes() order
    };
    // The rows in the order the keys are added.
    static const std::vector<Row>& Table();
};

}  // namespace qb
