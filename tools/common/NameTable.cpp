/*
 * Parses a table of names into entries in file order, with an index from (kind, lang, key) to the
 * entry's position. Lookups through Apply and Fill also mark the entry they hit, and Stale reports
 * from those marks. Ask for Stale only after all names have been looked up, or entries still to be
 * used will be listed.
 */
#include "tools/common/NameTable.h"

#include <stdexcept>

#include "tools/common/Content.h"

namespace qbtools {

NameTable NameTable::Parse(std::string_view text, const std::string& where) {
  NameTable t;
  t.where_ = where;
  std::vector<std::string> lines = Split(text, '\n');
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    std::string at = where + ":" + std::to_string(n + 1);
    // The blank test comes first so that front() has a character to read. A line holding only a
    // carriage return is not blank here and reaches the CRLF error.
    if (line.find_first_not_of(" \t") == std::string::npos || line.front() == '#') continue;
    if (line.back() == '\r') throw std::runtime_error(at + ": CRLF line end; save with LF line ends");
    std::vector<std::string> f = Split(line, '\t');
    if (f.size() != 5)
      throw std::runtime_error(at + ": expected 5 TAB-separated fields (kind, language, key, name, why), got " +
                               std::to_string(f.size()));
    for (const std::string& v : f)
      if (v.empty() || v.front() == ' ' || v.back() == ' ' || !IsValidUtf8(v))
        throw std::runtime_error(at + ": a field is empty, has stray blanks or is not UTF-8");
    NameEntry e{f[0], f[1], f[2], f[3], f[4], n + 1, false, false, ""};
    // Built before `e` is moved from below.
    auto key = std::make_tuple(e.kind, e.lang, e.key);
    if (t.index_.count(key))
      throw std::runtime_error(at + ": " + e.kind + " " + e.lang + " " + e.key + " is already named at line " +
                               std::to_string(t.entries_[t.index_[key]].line));
    // The size before push_back is the new entry's position. Positions stay valid when the vector
    // grows or the table is moved or copied, which pointers would not.
    t.index_[key] = t.entries_.size();
    t.entries_.push_back(std::move(e));
  }
  return t;
}

// Only a missing file gives an empty table; one that exists but cannot be opened throws.
NameTable NameTable::Load(const std::filesystem::path& p) {
  std::error_code ec;
  if (!std::filesystem::exists(p, ec)) {
    NameTable t;
    t.where_ = p.string();
    return t;
  }
  auto text = ReadFile(p);
  if (!text) throw std::runtime_error("cannot read " + p.string());
  return Parse(*text, p.string());
}

NameEntry* NameTable::Find(std::string_view kind, std::string_view lang, std::string_view key) {
  auto it = index_.find(std::make_tuple(std::string(kind), std::string(lang), std::string(key)));
  return it == index_.end() ? nullptr : &entries_[it->second];
}

// Leaves the marks alone, so an entry checked only through this still counts as unused in Stale.
bool NameTable::Has(std::string_view kind, std::string_view lang, std::string_view key) const {
  return index_.count(std::make_tuple(std::string(kind), std::string(lang), std::string(key))) > 0;
}

std::string NameTable::Apply(std::string_view kind, std::string_view lang, std::string_view key,
                             const std::string& source) {
  NameEntry* e = Find(kind, lang, key);
  if (!e) return source;
  e->used = true;
  e->sourceName = source;
  // Sticky across calls: one differing source is enough to keep the entry from being stale, while
  // sourceName holds just the latest source.
  e->changed = e->changed || e->name != source;
  return e->name;
}

// Leaves sourceName untouched; BuildElementSet takes a used entry with an empty sourceName as
// filled by hand.
std::optional<std::string> NameTable::Fill(std::string_view kind, std::string_view lang, std::string_view key) {
  NameEntry* e = Find(kind, lang, key);
  if (!e) return std::nullopt;
  e->used = true;
  e->changed = true;
  return e->name;
}

// Gives at most one reason per entry, in file order. An entry whose name is "Iron", applied only
// to the source "Iron", is used but unchanged and gets the second message.
std::vector<std::string> NameTable::Stale() const {
  std::vector<std::string> out;
  for (const NameEntry& e : entries_) {
    std::string head =
        where_ + ":" + std::to_string(e.line) + ": " + e.kind + " " + e.lang + " " + e.key + " \"" + e.name + "\": ";
    if (!e.used) out.push_back(head + "applies to no generated question");
    else if (!e.changed) out.push_back(head + "the source already says so; the line can go");
  }
  return out;
}

}  // namespace qbtools
