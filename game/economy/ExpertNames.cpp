/*
 * Turns an expert's key and a language into the name to show, from a tab-separated table held in
 * one process-wide state. The first Get loads the table, unless a direct call to Load has already
 * supplied one. Load replaces the table only after the whole text has parsed, and Get falls back
 * to the key itself where the table has no name.
 */
#include "game/economy/ExpertNames.h"

#include <map>
#include <set>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Tsv.h"
#include "game/core/MPlayerPrefs.h"

namespace qb {

namespace {

struct State {
    bool tried = false;
    std::map<std::string, std::map<std::string, std::string>> names;  // key -> language -> name
    std::set<std::pair<std::string, std::string>> reported;           // fallbacks already logged
};

State& S() {
    static State s;
    return s;
}

void EnsureLoaded() {
    State& s = S();
    if (s.tried) return;
    // Set before the attempt, so a missing or broken table is read and logged once rather than on
    // every lookup. Reset allows another try.
    s.tried = true;
    Engine* e = Engine::Current();
    Assets* assets = e ? e->services().assets : nullptr;
    auto text = assets ? assets->LoadText("Experts/names.tsv") : std::nullopt;
    std::string error = "missing in the data folder";
    if (!text || !ExpertNames::Load(*text, &error))
        Log::Error("ExpertNames: no expert name table (Experts/names.tsv) " + error + "; cards show the keys");
}

}  // namespace

bool ExpertNames::Load(std::string_view tsv, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    std::vector<std::string> columns;
    // Rows collect in this local map, so an error halfway leaves the table in use untouched.
    std::map<std::string, std::map<std::string, std::string>> names;
    for (auto& [number, line] : TsvDataLines(tsv)) {
        auto f = SplitTabs(line);
        const std::string at = "line " + std::to_string(number) + ": ";
        if (columns.empty()) {
            if (f.size() < 2 || f[0] != "key") return fail(at + "the header must be key and the language codes");
            columns.assign(f.begin() + 1, f.end());
            continue;
        }
        if (f.size() != columns.size() + 1)
            return fail(at + "the row has a different number of fields than the header");
        // An empty cell is not stored, so Get treats it like a missing language and shows the key
        // instead of a blank.
        for (size_t i = 0; i < columns.size(); ++i)
            if (!f[i + 1].empty()) names[f[0]][columns[i]] = f[i + 1];
    }
    if (columns.empty()) return fail("no header");
    State& s = S();
    // Keeps EnsureLoaded from replacing a table that was loaded directly.
    s.tried = true;
    s.names = std::move(names);
    // Gaps are logged afresh for the new table.
    s.reported.clear();
    return true;
}

void ExpertNames::Reset() { S() = State{}; }

std::string ExpertNames::FromKey(const std::string& key) {
    std::string out = key;
    for (char& c : out)
        if (c == '_') c = ' ';
    return out;
}

std::string ExpertNames::Get(const std::string& key, const std::string& lang) {
    EnsureLoaded();
    State& s = S();
    if (auto k = s.names.find(key); k != s.names.end())
        if (auto l = k->second.find(lang); l != k->second.end()) return l->second;
    // insert reports true only the first time a pair is added, which limits the warning to one for
    // each key and language.
    if (s.reported.insert({key, lang}).second)
        Log::Warning("ExpertNames: no name for expert " + key + " in language " + lang + "; showing the key");
    return FromKey(key);
}

std::string ExpertNames::Get(const std::string& key) { return Get(key, MPlayerPrefs::GetLanguage()); }

}  // namespace qb
