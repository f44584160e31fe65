// An expert card: who it is, how far it has been raised, and its stars per quiz category.
// The same shape is read from the shipped definitions and from the saved files.
#pragma once
#include <string>
#include <vector>

namespace qb {

struct Quality {
    static constexpr int low = 0;
    static constexpr int mid = 1;
    static constexpr int high = 2;
};

struct Skill {
    std::string category = "CATEGORY_NAME";
    int level = 0;     // stars earned
    int maxlevel = 0;  // stars it can reach
};

struct Expert {
    std::string name = "EXPERT_NAME";
    int level = 0;  // 0: not collected yet
    int quality = Quality::low;
    std::vector<Skill> skills;

    // The first skill in that category, or null.
    Skill* GetSkill(const std::string& category);
    const Skill* GetSkill(const std::string& category) const;

    // The file form: pretty-printed JSON, members in the fixed order, no byte-order mark.
    std::string ToJson() const;
    // Missing members keep their defaults; members of a wrong type do too, with a note in
    // `warnings`. False (and `error` set, `out` untouched) when the text is not a JSON object.
    // A leading UTF-8 byte-order mark is accepted.
    // Bigger files are refused unread (a card is a few hundred bytes).
    static constexpr size_t kMaxFileBytes = 64 * 1024;
    static bool FromJson(const std::string& text, Expert& out, std::string* error = nullptr,
                         std::vector<std::string>* warnings = nullptr);
};

}  // namespace qb
