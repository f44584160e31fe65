// Small tab-separated tables of the data folder (texts, languages, names): one reader for all.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qb {

// The fields of one line, split at every TAB.
std::vector<std::string> SplitTabs(std::string_view line);
// The data lines with their 1-based numbers: comment (#) and blank lines dropped, a trailing CR cut.
std::vector<std::pair<int, std::string_view>> TsvDataLines(std::string_view text);

}  // namespace qb
