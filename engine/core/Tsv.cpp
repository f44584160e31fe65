/*
 * Cuts table text into numbered data lines, and a line into its fields. The lines are views into
 * the caller's text, which must outlive them; the fields are copies.
 */
#include "engine/core/Tsv.h"

namespace qb {

std::vector<std::string> SplitTabs(std::string_view line) {
    std::vector<std::string> out;
    size_t start = 0;
    // Runs one step past the end to emit the last field: "a" plus a TAB gives "a" and "".
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == '\t') {
            out.emplace_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

std::vector<std::pair<int, std::string_view>> TsvDataLines(std::string_view text) {
    std::vector<std::pair<int, std::string_view>> out;
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Counted before the filters, so dropped lines still use up a number.
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.front() != '#') out.emplace_back(number, line);
        start = end + 1;
    }
    return out;
}

}  // namespace qb
