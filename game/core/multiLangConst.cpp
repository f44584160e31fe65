#include "game/core/multiLangConst.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/core/MPlayerPrefs.h"

namespace qb {

const std::array<const char*, multiLangConst::kLanguages>& multiLangConst::Codes() {
    static const std::array<const char*, kLanguages> codes = {"en", "id", "de", "fr", "it", "es", "pt",
                                                              "ru", "tr", "uk", "pl", "nl", "sv"};
    return codes;
}

const std::map<std::string, std::map<std::string, std::string>>& multiLangConst::LangMap() {
    static const auto map = [] {
        std::map<std::string, std::map<std::string, std::string>> m;
        for (size_t i = 0; i < kLanguages; ++i) {
            auto& lang = m[Codes()[i]];
            for (auto& row : Table()) lang[row.key] = row.texts[i];
        }
        return m;
    }();
    return map;
}

std::optional<std::string> multiLangConst::TryGetValue(const std::string& lang, const std::string& key) {
    auto& m = LangMap();
    auto l = m.find(lang);
    if (l == m.end()) return std::nullopt;
    auto k = l->second.find(key);
    if (k == l->second.end()) return std::nullopt;
    return k->second;
}

std::string multiLangConst::GetValue(const std::string& lang, const std::string& key) {
    if (auto v = TryGetValue(lang, key)) return *v;
    Log::Error(Format("multiLangConst: no text for key \"{0}\" in language \"{1}\"", key, lang));
    if (auto en = TryGetValue(Language::en, key)) return *en;
    return key;
}

std::string multiLangConst::GetValue(const std::string& key) { return GetValue(MPlayerPrefs::GetLanguage(), key); }

}  // namespace qb
