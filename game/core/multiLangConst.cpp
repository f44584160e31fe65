/*
 * Parses two tab-separated tables into one shared state and answers lookups of languages and texts
 * from it. The getters first call EnsureLoaded, which reads the engine's data folder unless a load
 * was already tried; the other lookups go through those getters. Each parser fills local
 * containers and moves them into the state only after the last line has passed, so a rejected
 * table changes nothing. The language list has to be loaded before the texts, because its codes
 * are what the text columns are checked against.
 */
#include "game/core/multiLangConst.h"

#include <fstream>
#include <sstream>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Tsv.h"
#include "game/core/MPlayerPrefs.h"

namespace qb {

namespace {

struct State {
    // Also set by a successful LoadLanguages or LoadTexts, so tables loaded by hand are not
    // replaced by a later lazy read.
    bool tried = false;  // the data folder was read (or could not be)
    std::vector<LanguageInfo> languages;
    std::vector<std::string> codes;
    std::vector<std::string> keys;
    std::map<std::string, std::map<std::string, std::string>> texts;
};

State& S() {
    static State s;
    return s;
}

// Turns the two-character escapes for newline, tab and backslash into the single character. Both
// characters are consumed together, so a doubled backslash followed by n yields a backslash and an
// n, not a newline. A backslash before anything else, or at the very end, is kept.
std::string Unescape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'n' || s[i + 1] == 't' || s[i + 1] == '\\')) {
            out += s[i + 1] == 'n' ? '\n' : s[i + 1] == 't' ? '\t' : '\\';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Returns false so that a parser can report and leave in one statement; error may be null.
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

// Reads both files from the running engine's data folder, once.
void EnsureLoaded() {
    State& s = S();
    if (s.tried) return;
    // Set before the reading, so a missing or bad file is logged once and not tried again at every
    // lookup until Reset.
    s.tried = true;
    Engine* e = Engine::Current();
    Assets* assets = e ? e->services().assets : nullptr;
    std::string error;
    auto langs = assets ? assets->LoadText("languages.tsv") : std::nullopt;
    auto texts = assets ? assets->LoadText("ui_texts.tsv") : std::nullopt;
    if (!langs || !multiLangConst::LoadLanguages(*langs, &error))
        Log::Error("multiLangConst: no language list (languages.tsv) " + (langs ? error : "in the data folder") +
                   "; English only");
    // Runs even when the language list failed. The codes are then still empty, and LoadTexts
    // accepts whatever columns the header names.
    if (!texts || !multiLangConst::LoadTexts(*texts, &error))
        Log::Error("multiLangConst: no interface texts (ui_texts.tsv) " + (texts ? error : "in the data folder") +
                   "; keys are shown as they are");
    // The English fallback has to wait until LoadTexts is done: with codes already set to "en", a
    // table with more columns would be refused.
    if (s.languages.empty()) {
        s.languages = {{"en", "English", "English"}};
        s.codes = {"en"};
    }
}

}  // namespace

bool multiLangConst::LoadLanguages(std::string_view tsv, std::string* error) {
    std::vector<LanguageInfo> list;
    bool header = false;
    for (auto& [number, line] : TsvDataLines(tsv)) {
        auto f = SplitTabs(line);
        if (!header) {
            if (f != std::vector<std::string>{"code", "device", "native"})
                return Fail(error, "line " + std::to_string(number) + ": the header must be code, device, native");
            header = true;
            continue;
        }
        if (f.size() != 3 || f[0].empty() || f[1].empty() || f[2].empty())
            return Fail(error, "line " + std::to_string(number) + ": expected three fields");
        // Only codes must be unique; device and native names may repeat.
        for (auto& l : list)
            if (l.code == f[0]) return Fail(error, "line " + std::to_string(number) + ": code " + f[0] + " twice");
        list.push_back({f[0], f[1], f[2]});
    }
    // The empty test comes first because front() needs an element.
    if (list.empty() || list.front().code != Language::en) return Fail(error, "English must come first");
    State& s = S();
    s.tried = true;
    s.languages = std::move(list);
    s.codes.clear();
    for (auto& l : s.languages) s.codes.push_back(l.code);
    return true;
}

bool multiLangConst::LoadTexts(std::string_view tsv, std::string* error) {
    State& s = S();
    std::vector<std::string> columns;
    std::vector<std::string> keys;
    std::map<std::string, std::map<std::string, std::string>> texts;
    for (auto& [number, line] : TsvDataLines(tsv)) {
        auto f = SplitTabs(line);
        const std::string at = "line " + std::to_string(number) + ": ";
        if (columns.empty()) {
            if (f.empty() || f[0] != "key") return Fail(error, at + "the header must start with key");
            columns.assign(f.begin() + 1, f.end());
            // Order counts as well as content: codes en, de reject a header of key, de, en.
            if (!s.codes.empty() && columns != s.codes)
                return Fail(error, at + "the language columns differ from the language list");
            continue;
        }
        if (f.size() != columns.size() + 1) {
            return Fail(error, at + Format("{0} fields where the header has {1}", f.size(), columns.size() + 1));
        }
        // columns is not empty here, since the header branch takes every line until it is filled.
        // Looking in the first column is enough to find a repeat, because an accepted row stores
        // its key under every column.
        if (f[0].empty() || texts[columns[0]].count(f[0])) return Fail(error, at + "empty or repeated key " + f[0]);
        keys.push_back(f[0]);
        // Field 0 is the key, so the text of column i sits in field i + 1. An empty field is
        // stored as an empty text.
        for (size_t i = 0; i < columns.size(); ++i) texts[columns[i]][f[0]] = Unescape(f[i + 1]);
    }
    if (keys.empty()) return Fail(error, "no texts");
    s.tried = true;
    s.keys = std::move(keys);
    s.texts = std::move(texts);
    return true;
}

bool multiLangConst::LoadFromFolder(const std::string& dataDir, std::string* error) {
    auto read = [](const std::string& path) -> std::optional<std::string> {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    auto langs = read(dataDir + "/languages.tsv");
    auto texts = read(dataDir + "/ui_texts.tsv");
    // Tested before either parser runs, so a missing file leaves the loaded tables untouched.
    if (!langs || !texts) return Fail(error, "languages.tsv or ui_texts.tsv missing in " + dataDir);
    return LoadLanguages(*langs, error) && LoadTexts(*texts, error);
}

// The state object itself stays, so references from the getters now see empty containers, but
// iterators and element references into the old contents are invalid.
void multiLangConst::Reset() { S() = State{}; }

const std::vector<LanguageInfo>& multiLangConst::Languages() {
    EnsureLoaded();
    return S().languages;
}

const std::vector<std::string>& multiLangConst::Codes() {
    EnsureLoaded();
    return S().codes;
}

std::string multiLangConst::CodeForDevice(const std::string& deviceLanguage) {
    // Exact, case-sensitive match; if two languages share a device name, the earlier one wins.
    for (auto& l : Languages())
        if (l.device == deviceLanguage) return l.code;
    return Language::en;
}

std::string multiLangConst::NativeName(const std::string& code) {
    for (auto& l : Languages())
        if (l.code == code) return l.native;
    return "?";
}

const std::map<std::string, std::map<std::string, std::string>>& multiLangConst::LangMap() {
    EnsureLoaded();
    return S().texts;
}

const std::vector<std::string>& multiLangConst::Keys() {
    EnsureLoaded();
    return S().keys;
}

// Returns a copy, which outlives a reload. An empty text counts as found, so GetValue does not
// replace it with English.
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
    // For lang "en" this repeats the lookup that just failed, and the key itself is returned.
    if (auto en = TryGetValue(Language::en, key)) return *en;
    return key;
}

// The stored language is read on each call, so a change applies from the next lookup on.
std::string multiLangConst::GetValue(const std::string& key) { return GetValue(MPlayerPrefs::GetLanguage(), key); }

}  // namespace qb
