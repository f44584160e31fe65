// The text formats of the question bank: the category list and the question files. Pure parsers
// on text already in memory, kept apart from the loaders so they can be fuzzed on their own.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

inline constexpr size_t kQuestionFields = 7;

// One line of a question file: id, picture name or "NONE", question, right answer, three wrong ones.
// The fields are views into the text they were split from; fields past the seventh are ignored.
using QuestionRecord = std::array<std::string_view, kQuestionFields>;

// Where a kept line sits in its text: [begin, end), the line break not included.
struct QuestionLine {
    uint32_t begin = 0;
    uint32_t end = 0;
};

// The fields of one line (the seventh runs to the next tab or the end); the count found, at most
// kQuestionFields. Fields not found are left empty.
size_t SplitQuestionLine(std::string_view line, QuestionRecord& out);

// The records of one question file together with the one buffer they point into. A record is kept
// as the place of its line and split when read, so a bank costs one buffer and eight bytes a
// question. Copies share the buffer: a level holds its category without copying a field.
class QuestionList {
public:
    QuestionList() = default;
    // Parses `text` (see ParseQuestionLines) and keeps it.
    QuestionList(std::string text, const std::string& source);
    // Records given field by field (tests, tools): their text is copied once into a buffer of its own.
    QuestionList(std::initializer_list<QuestionRecord> records);
    explicit QuestionList(const std::vector<QuestionRecord>& records);

    size_t size() const { return data_ ? data_->lines.size() : 0; }
    bool empty() const { return size() == 0; }
    QuestionRecord operator[](size_t i) const;
    // The buffer the records point into.
    std::string_view text() const { return data_ ? std::string_view(data_->text) : std::string_view(); }

    class Iterator {
    public:
        Iterator(const QuestionList* list, size_t i) : list_(list), i_(i) {}
        QuestionRecord operator*() const { return (*list_)[i_]; }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const Iterator& o) const { return i_ == o.i_; }

    private:
        const QuestionList* list_;
        size_t i_;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

private:
    struct Data {
        std::string text;
        std::vector<QuestionLine> lines;
    };
    std::shared_ptr<const Data> data_;
};

struct CategoryTable {
    std::vector<std::string> keys;      // in file order
    std::map<std::string, int> levels;  // unlock level per key
};

// "Key  level" lines up to the first empty one; bad and duplicate lines are logged and skipped.
CategoryTable ParseCategoryText(const std::string& text);

// The lines of a question file that hold a whole record, up to the first empty line; short lines are
// logged (naming `source`) and skipped. A text past 4 GiB is cut there (the inflater stops at 16 MiB).
std::vector<QuestionLine> ParseQuestionLines(std::string_view text, const std::string& source);

}  // namespace qb
