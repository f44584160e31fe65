// The names the expert cards show, per interface language: "Experts/names.tsv" of the data
// folder (a key column, then one column per language in the order of languages.tsv), read on
// first use. The expert's key stays the stored identity; only what the player reads changes.
#pragma once
#include <string>
#include <string_view>

namespace qb {

class ExpertNames {
public:
    // The name of expert `key` in `lang`. A key or language the table lacks reads as the key
    // with its underscores as spaces ("Chef_Olive" -> "Chef Olive"), logged once per key and language.
    static std::string Get(const std::string& key, const std::string& lang);
    // The same in the stored interface language.
    static std::string Get(const std::string& key);
    // The key with its underscores as spaces.
    static std::string FromKey(const std::string& key);

    // Parses the table's text; false (and `error`) for a text that does not hold the format,
    // keeping what was loaded before.
    static bool Load(std::string_view tsv, std::string* error = nullptr);
    // Forget what was loaded: the next use reads the data folder of the running engine again.
    static void Reset();
};

}  // namespace qb
