#include "game/core/QuestionText.h"

#include <algorithm>
#include <bit>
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

size_t SplitQuestionLine(std::string_view line, QuestionRecord& out) {
    const char* f = line.data();
    const char* const eol = f + line.size();
    size_t fields = 0;
    while (fields < kQuestionFields) {
        const char* tab = static_cast<const char*>(memchr(f, '\t', size_t(eol - f)));
        const char* stop = tab ? tab : eol;
        out[fields++] = std::string_view(f, size_t(stop - f));
        if (!tab) break;
        f = tab + 1;
    }
    for (size_t k = fields; k < kQuestionFields; ++k) out[k] = {};
    return fields;
}

namespace {

// 0x80 in each byte of `w` that is zero, nothing elsewhere (no carries between bytes).
inline uint64_t ZeroBytes(uint64_t w) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    return ~(((w & kLow7) + kLow7) | w | kLow7);
}

}  // namespace

std::vector<QuestionLine> ParseQuestionLines(std::string_view text, const std::string& source) {
    text = text.substr(0, std::min<size_t>(text.size(), UINT32_MAX));
    const char* const base = text.data();
    const size_t n = text.size();
    std::vector<QuestionLine> lines;
    lines.reserve(n / 48 + 1);  // lines run about a hundred bytes; room never touched costs no memory

    size_t lineStart = 0, tabs = 0, lineNo = 1;
    // Ends the line before `eol`; false at the first empty line, which ends the records.
    auto endLine = [&](size_t eol) {
        if (eol == lineStart) return false;
        // A whole record has six tabs; the seventh field runs to the next tab or the line's end.
        if (tabs < kQuestionFields - 1) {
            Log::Error(source + ": skipped line " + std::to_string(lineNo) + " with " + std::to_string(tabs + 1) +
                       " fields (a question needs " + std::to_string(kQuestionFields) + ")");
        } else {
            lines.push_back({uint32_t(lineStart), uint32_t(eol)});
        }
        lineStart = eol + 1;
        tabs = 0;
        ++lineNo;
        return true;
    };
    // One pass, eight bytes at a time: only tabs and line breaks stop it.
    size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kTabs = 0x0909090909090909ull, kBreaks = 0x0A0A0A0A0A0A0A0Aull;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            std::memcpy(&w, base + i, 8);
            for (uint64_t m = ZeroBytes(w ^ kTabs) | ZeroBytes(w ^ kBreaks); m; m &= m - 1) {
                const size_t at = i + size_t(std::countr_zero(m)) / 8;
                if (base[at] == '\t') {
                    ++tabs;
                } else if (!endLine(at)) {
                    return lines;
                }
            }
        }
    }
    for (; i < n; ++i) {
        if (base[i] == '\t') {
            ++tabs;
        } else if (base[i] == '\n' && !endLine(i)) {
            return lines;
        }
    }
    if (lineStart < n) endLine(n);  // the last line has no break
    return lines;
}

QuestionList::QuestionList(std::string text, const std::string& source) {
    auto data = std::make_shared<Data>();
    data->text = std::move(text);
    data->lines = ParseQuestionLines(data->text, source);
    data_ = std::move(data);
}

QuestionList::QuestionList(std::initializer_list<QuestionRecord> records)
    : QuestionList(std::vector<QuestionRecord>(records)) {}

QuestionList::QuestionList(const std::vector<QuestionRecord>& records) {
    // Joined back into lines; a tab or line break inside a field would split it, so it becomes a space.
    std::string text;
    for (const QuestionRecord& r : records) {
        for (size_t k = 0; k < kQuestionFields; ++k) {
            if (k) text += '\t';
            for (char c : r[k]) text += (c == '\t' || c == '\n') ? ' ' : c;
        }
        text += '\n';
    }
    auto data = std::make_shared<Data>();
    data->text = std::move(text);
    size_t at = 0;
    data->lines.reserve(records.size());
    while (at < data->text.size()) {
        const size_t eol = data->text.find('\n', at);
        data->lines.push_back({uint32_t(at), uint32_t(eol)});
        at = eol + 1;
    }
    data_ = std::move(data);
}

QuestionRecord QuestionList::operator[](size_t i) const {
    const QuestionLine& line = data_->lines[i];
    QuestionRecord r;
    SplitQuestionLine(std::string_view(data_->text).substr(line.begin, line.end - line.begin), r);
    return r;
}

}  // namespace qb
