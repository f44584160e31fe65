#include "game/core/QuestionText.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"

namespace qb {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A decimal integer with optional sign and surrounding white space (a trailing CR included).
std::optional<int> ParseLevel(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string Clip(std::string_view line) {
    constexpr size_t kMax = 80;
    return line.size() <= kMax ? std::string(line) : std::string(line.substr(0, kMax)) + "...";
}

}  // namespace

CategoryTable ParseCategoryText(const std::string& text) {
    CategoryTable table;
    size_t pieces = 1;
    for (char c : text)
        if (c == '\n') ++pieces;
    Log::Info("category lines : " + std::to_string(pieces));

    std::string_view rest(text);
    while (true) {
        const size_t lf = rest.find('\n');
        std::string_view line = rest.substr(0, lf);
        if (line.empty()) break;  // the first empty line ends the list
        Log::Info(std::string(line));
        const size_t sep = line.find("  ");
        std::string_view key = sep == std::string_view::npos ? line : line.substr(0, sep);
        std::optional<int> level;
        if (sep != std::string_view::npos) {
            std::string_view tail = line.substr(sep + 2);
            level = ParseLevel(tail.substr(0, tail.find("  ")));
        }
        if (sep == std::string_view::npos || key.empty() || !level) {
            Log::Error("category list: skipped line \"" + Clip(line) +
                       "\" (expected the key, two spaces and the unlock level)");
        } else if (table.levels.count(std::string(key))) {
            Log::Error("category list: skipped duplicate category " + std::string(key));
        } else {
            table.keys.emplace_back(key);
            table.levels.emplace(std::string(key), *level);
        }
        if (lf == std::string_view::npos) break;
        rest.remove_prefix(lf + 1);
    }
    return table;
}

std::vector<QuestionRecord> ParseQuestionText(const std::string& text, const std::string& source) {
    std::vector<QuestionRecord> records;
    records.reserve(size_t(std::count(text.begin(), text.end(), '\n')) + 1);

    const char* p = text.data();
    const char* const end = p + text.size();
    size_t lineNo = 0;
    while (p < end) {
        const char* eol = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
        if (!eol) eol = end;
        ++lineNo;
        if (eol == p) break;  // the first empty line ends the records
        QuestionRecord rec;
        rec.reserve(kQuestionFields);
        const char* f = p;
        while (true) {
            const char* tab = static_cast<const char*>(memchr(f, '\t', size_t(eol - f)));
            if (!tab) {
                rec.emplace_back(f, eol);
                break;
            }
            rec.emplace_back(f, tab);
            f = tab + 1;
        }
        if (rec.size() < kQuestionFields) {
            Log::Error(source + ": skipped line " + std::to_string(lineNo) + " with " + std::to_string(rec.size()) +
                       " fields (a question needs " + std::to_string(kQuestionFields) + ")");
        } else {
            records.push_back(std::move(rec));
        }
        p = eol + 1;
    }
    return records;
}

}  // namespace qb
