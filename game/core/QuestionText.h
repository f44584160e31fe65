// The text formats of the question bank: the category list and the question files. Pure parsers
// on text already in memory, kept apart from the loaders so they can be fuzzed on their own.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace qb {

// One line of a question file: id, picture name or "NONE", question, right answer, three wrong ones.
using QuestionRecord = std::vector<std::string>;
inline constexpr size_t kQuestionFields = 7;

struct CategoryTable {
    std::vector<std::string> keys;      // in file order
    std::map<std::string, int> levels;  // unlock level per key
};

// "Key  level" lines up to the first empty one; bad and duplicate lines are logged and skipped.
CategoryTable ParseCategoryText(const std::string& text);

// Tab-separated records up to the first empty line; short lines are logged (naming `source`) and skipped.
std::vector<QuestionRecord> ParseQuestionText(const std::string& text, const std::string& source);

}  // namespace qb
