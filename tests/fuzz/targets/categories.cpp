// The category list: keys are unique, non-empty, and every key has its unlock level.
#include <cstdlib>
#include <set>

#include "game/core/QuestionText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const qb::CategoryTable t = qb::ParseCategoryText(text);
    std::set<std::string> seen;
    for (const std::string& k : t.keys)
        if (k.empty() || !seen.insert(k).second || !t.levels.count(k)) std::abort();
    if (t.levels.size() != t.keys.size()) std::abort();
    return 0;
}
