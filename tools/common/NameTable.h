// Reviewed name tables kept in content/: overrides of a source's name and names filled by hand
// where a source has none. One record a line, TAB-separated:
//   kind <TAB> language <TAB> key <TAB> name <TAB> why
// kind says what is named (country, capital, element, ...), key which one (alpha-2 code,
// element symbol). Lines starting with '#' and blank lines are skipped.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace qbtools {

struct NameEntry {
  std::string kind, lang, key, name, why;
  std::size_t line = 0;
  bool used = false;       // a generated question asked for this name
  bool changed = false;    // ... and the source's name differed (or was missing)
  std::string sourceName;  // what the source said when used ("" when it had nothing)
};

class NameTable {
 public:
  // Throws std::runtime_error naming the file and line of a malformed record or a repeat.
  static NameTable Parse(std::string_view text, const std::string& where);
  static NameTable Load(const std::filesystem::path& p);  // a missing file is an empty table

  // The table's name for (kind, lang, key) when it has one, else `source`. Records whether the
  // entry changed anything, for Stale().
  std::string Apply(std::string_view kind, std::string_view lang, std::string_view key, const std::string& source);
  // The table's name when it has one (for a source that has none); nothing otherwise.
  std::optional<std::string> Fill(std::string_view kind, std::string_view lang, std::string_view key);
  bool Has(std::string_view kind, std::string_view lang, std::string_view key) const;

  // Entries that no longer change anything: never asked for, or equal to the source's name.
  // Each as "file:line: kind lang key \"name\": reason".
  std::vector<std::string> Stale() const;
  const std::vector<NameEntry>& entries() const { return entries_; }
  const std::string& where() const { return where_; }

 private:
  NameEntry* Find(std::string_view kind, std::string_view lang, std::string_view key);
  std::string where_;
  std::vector<NameEntry> entries_;
  std::map<std::tuple<std::string, std::string, std::string>, std::size_t> index_;
};

}  // namespace qbtools
