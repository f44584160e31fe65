// The checks behind qb_check: everything the game assumes of its packed data folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qbtools {

struct Finding {
  bool error = true;  // false: a warning, the build goes on
  std::string where;  // "CategoryDic/en_History:12", or a file, relative to the data folder
  std::string message;
};

class Findings {
 public:
  void Error(std::string where, std::string message);
  void Warn(std::string where, std::string message);
  const std::vector<Finding>& items() const { return items_; }
  int errors() const;
  int warnings() const;
  // True when an error (or a warning, with `warnings`) mentions `text`; for tests and tools.
  bool Mentions(std::string_view text, bool warnings = false) const;

 private:
  std::vector<Finding> items_;
};

std::string Format(const Finding& f);

struct CategoryEntry {
  std::string key;
  int level = 0;
};

// The category list text; returns the entries that parsed.
std::vector<CategoryEntry> CheckCategoryList(std::string_view text, const std::string& where, Findings& out);
// The configuration JSON (packed copy, or an online sample).
void CheckConfigJson(std::string_view text, const std::string& where, Findings& out);
// The build settings JSON.
void CheckSettingsJson(std::string_view text, const std::string& where, Findings& out);
// The language list: the header, three fields a line, the codes the content build knows.
void CheckLanguageList(std::string_view text, const std::string& where, Findings& out);
// The interface texts: a key column and one column per language, every key once, the markup and
// placeholders of the English text kept in every language.
void CheckUiTexts(std::string_view text, const std::string& where, Findings& out);
// The whole packed data folder. With `content` (the content/ source folder) it also applies the
// rules that need its lists: latin_in_cyrillic.txt, outdated_names.tsv, and the name tables of
// geography/ and science/, none of whose lines may have stopped changing anything, and the
// writers' rules to the records of the hand-written question files (content/questions/): no
// question text twice in a language, the right answer strictly the longest option in at most
// 35%, no first word starting more than a quarter. Generated records are exempt: the generators
// legitimately ask many questions in one form.
Findings CheckDataFolder(const std::filesystem::path& data, const std::filesystem::path& content = {});

inline constexpr int kFewQuestionsWarning = 20;
// The share of a language's hand-written questions of a category whose right answer may be
// strictly the longest option.
inline constexpr int kLongestRightAnswerPercent = 35;

}  // namespace qbtools
