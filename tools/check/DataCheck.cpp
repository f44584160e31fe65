/*
 * Checks a folder of game data and collects what is wrong as errors and warnings, without stopping
 * at the first one. CheckDataFolder reads the category list first, because the categories it
 * accepts decide which question files are read and which skill categories experts may name.
 * Question files are unpacked and checked one by one, then compared across languages by id and
 * position. The checks share one Findings object: a helper that fails reports the reason itself
 * and returns an empty result, so its caller just moves on. The content folder is optional and
 * adds the rules that need the writers' sources.
 */
#include "tools/check/DataCheck.h"

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <nlohmann/json.hpp>

#include "tools/common/Content.h"
#include "tools/facts/ElementQuestions.h"
#include "tools/flags/FlagQuestions.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace qbtools {

void Findings::Error(std::string where, std::string message) {
  items_.push_back({true, std::move(where), std::move(message)});
}
void Findings::Warn(std::string where, std::string message) {
  items_.push_back({false, std::move(where), std::move(message)});
}
// The two counts are derived from one list: warnings() is whatever errors() leaves over, so they
// add up to the number of findings.
int Findings::errors() const {
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const Finding& f) { return f.error; }));
}
int Findings::warnings() const { return static_cast<int>(items_.size()) - errors(); }
// Searches one severity at a time. With warnings false, f.error != warnings holds for errors; with
// true, it holds for warnings. The text may stand in either the message or the place.
bool Findings::Mentions(std::string_view text, bool warnings) const {
  for (const Finding& f : items_)
    if (f.error != warnings && (f.message.find(text) != std::string::npos || f.where.find(text) != std::string::npos))
      return true;
  return false;
}

std::string Format(const Finding& f) {
  return std::string(f.error ? "error: " : "warning: ") + f.where + ": " + f.message;
}

namespace {

std::string At(const std::string& where, std::size_t line) { return where + ":" + std::to_string(line); }

bool IsKnownCategory(std::string_view key) {
  return std::find(kCategoryKeys.begin(), kCategoryKeys.end(), key) != kCategoryKeys.end();
}

// The limit counts bytes: a text of 75 bytes shows its first 60 followed by "...", one of exactly
// 60 is shown whole.
std::string Quote(std::string_view s, std::size_t max = 60) {
  std::string q(s.substr(0, max));
  if (s.size() > max) q += "...";
  return "\"" + q + "\"";
}

// The game reads an Int member through its text: a JSON integer, or a string of a decimal
// integer. Anything else reads as 0.
std::optional<long long> IntRule(const json& v) {
  if (v.is_number_integer()) return v.get<long long>();
  // A float such as 10.0 has the text "10.0", which is not a decimal integer either.
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    std::string digits = (!s.empty() && s[0] == '-') ? s.substr(1) : s;
    // At most nine digits are accepted, so the value stays within 999999999 either side of zero
    // and std::stoll cannot overflow. "-12" is tested as "12" but converted with its sign.
    if (IsDecimalWhole(digits) && digits.size() < 10) return std::stoll(s);
  }
  return std::nullopt;
}

// Reports the reason and returns nothing on failure, so callers need no message of their own. The
// byte-order mark is tested before parsing to give it a message that names the cause.
std::optional<json> ParseObject(std::string_view text, const std::string& where, Findings& out) {
  if (text.starts_with("\xEF\xBB\xBF")) {
    out.Error(where, "starts with a byte-order mark");
    return std::nullopt;
  }
  // The last argument turns exceptions off; a syntax error then gives a discarded value, which the
  // next test catches.
  json j = json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    out.Error(where, "is not valid JSON");
    return std::nullopt;
  }
  if (!j.is_object()) {
    out.Error(where, "must hold one JSON object");
    return std::nullopt;
  }
  return j;
}

// Compares the first bytes with the format that the extension promises, so a renamed file is found
// out. A WebP file is a RIFF container: "RIFF", four bytes of size, then "WEBP" at offset 8. For
// other extensions it is enough that the file is not empty.
bool HasSignature(const std::string& bytes, const fs::path& file) {
  std::string ext = file.extension().string();
  if (ext == ".png") return bytes.starts_with("\x89PNG\r\n\x1a\n");
  if (ext == ".jpg") return bytes.size() > 3 && bytes.starts_with("\xFF\xD8\xFF");
  if (ext == ".webp") return bytes.size() > 12 && bytes.starts_with("RIFF") && bytes.compare(8, 4, "WEBP") == 0;
  return !bytes.empty();
}

// Finds data/<dir>/<name>.<ext> for the first extension that exists; checks it is what it says.
std::optional<fs::path> FindImage(const fs::path& data, const std::string& dir, const std::string& name,
                                  std::initializer_list<const char*> exts, Findings& out) {
  // The order of the extensions is the order of preference. A file with the wrong content is
  // reported here and its path is still returned, so the caller does not also call it missing.
  for (const char* ext : exts) {
    fs::path rel = fs::path(dir) / (name + ext);
    // Passing an error code keeps is_regular_file from throwing; a path that cannot be examined
    // counts as absent.
    std::error_code ec;
    if (!fs::is_regular_file(data / rel, ec)) continue;
    auto bytes = ReadFile(data / rel);
    if (!bytes || !HasSignature(*bytes, rel))
      out.Error(rel.string(), std::string("is not a readable ") + (ext + 1) + " image");
    return rel;
  }
  return std::nullopt;
}

// One line of a question file. The line number starts at 1 and is kept because records can be
// dropped, after which the position in the vector no longer tells the line.
struct Record {
  std::size_t line = 0;
  std::vector<std::string> fields;
  bool sound = true;  // false: reported already; kept only so its id still lines up across languages
};

// Reads back one packed question file the way the game does and checks every record.
std::vector<Record> CheckQuestionFile(const fs::path& data, const std::string& rel, Findings& out) {
  std::vector<Record> records;
  auto bytes = ReadFile(data / rel);
  if (!bytes) {
    out.Error(rel, "cannot be read");
    return records;
  }
  // A foreign header is just a warning, because the bytes after it may still unpack. Files shorter
  // than the header skip this test.
  if (bytes->size() >= kQuestionHeaderSize && bytes->compare(0, kQuestionMagic.size(), kQuestionMagic) != 0)
    out.Warn(rel, "header does not start with " + std::string(kQuestionMagic) + " (not written by qb_pack?)");
  std::string text;
  try {
    text = UnpackQuestionBytes(*bytes);
  } catch (const std::exception& e) {
    out.Error(rel, std::string("is not an 8-byte header followed by a gzip stream: ") + e.what());
    return records;
  }
  if (text.starts_with("\xEF\xBB\xBF")) out.Error(At(rel, 1), "text starts with a byte-order mark");
  std::vector<std::string> lines = Split(text, '\n');
  std::set<std::string> ids;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    if (line.empty()) {
      // An empty line with nothing but empty lines after it is a normal end of file, and lost
      // stays 0. With records after it, the count of non-empty lines goes into the error.
      std::size_t lost = 0;
      for (std::size_t k = n + 1; k < lines.size(); ++k) lost += !lines[k].empty();
      if (lost)
        out.Error(At(rel, n + 1), "empty line ends the records here; the game would drop the " + std::to_string(lost) +
                                      " line(s) after it");
      break;
    }
    Record r{n + 1, Split(line, '\t')};
    if (auto problem = RecordProblem(r.fields)) {
      out.Error(At(rel, r.line), "record " + *problem);
      r.sound = false;
      // A faulty record is kept as long as its id is a number, so that the comparison between
      // languages does not also report that id as missing. Without a usable id there is nothing to
      // line up.
      if (!IsDecimalWhole(r.fields[kId])) continue;
    }
    // The first record with an id wins and later ones are dropped. The returned records therefore
    // have unique ids, which the lookup by id in CheckCategoryQuestions relies on.
    if (!ids.insert(r.fields[kId]).second) {
      out.Error(At(rel, r.line), "question id " + r.fields[kId] + " repeats within the category");
      continue;
    }
    records.push_back(std::move(r));
  }
  if (text.empty() || (!lines.empty() && lines.front().empty())) out.Error(rel, "holds no question records");
  return records;
}

// Filled by ReadContentLists from two optional files. With no content folder both stay empty: no
// name counts as outdated, and no Latin word is exempt by list. Lookups are exact, including upper
// and lower case.
struct ContentLists {
  std::set<std::string> latinAllowed;
  std::map<std::string, std::map<std::string, std::string>> outdated;  // lang -> name -> current
};

bool IsCyrillicLanguage(std::string_view lang) { return lang == "ru" || lang == "uk"; }

// Runs of ASCII letters of three or more, outside the allow list, Roman numerals and chemical
// formulas.
std::vector<std::string> LatinWords(const std::string& s, const std::set<std::string>& allowed) {
  std::vector<std::string> out;
  std::string word;
  // A chemical formula ("NaCl") is element symbols run together: capitals, each followed by
  // at most one small letter, and at least one small letter.
  auto formula = [](const std::string& w) {
    // "NaCl" is taken as Na, then Cl, and passes. "Hello" is taken as He, then stops at the small
    // l and fails. A word of capitals alone fails here and has to pass as a Roman numeral or
    // through the allow list.
    if (w.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos) return false;
    for (std::size_t i = 0; i < w.size();) {
      if (w[i] < 'A' || w[i] > 'Z') return false;
      i += (i + 1 < w.size() && w[i + 1] >= 'a' && w[i + 1] <= 'z') ? 2 : 1;
    }
    return true;
  };
  // Judges the word collected so far and starts a new one. It runs at each character that is not
  // an ASCII letter, so digits, blanks and the bytes of Cyrillic letters all end a word. An empty
  // word fails the length test and adds nothing.
  auto flush = [&] {
    bool roman = word.find_first_not_of("IVXLCDM") == std::string::npos;
    if (word.size() >= 3 && !roman && !formula(word) && !allowed.count(word)) out.push_back(word);
    word.clear();
  };
  for (char c : s) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) word += c;
    else flush();
  }
  // A word at the very end of the text has no character after it to close it.
  flush();
  return out;
}

// Keeps empty fields, so callers can tell a missing value from a missing column: "a", TAB, TAB,
// "b" gives three fields. The end of the line acts as a last TAB, so the result has at least one
// field, and an empty line gives one empty field.
std::vector<std::string> SplitTabs(std::string_view line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == '\t') {
      out.emplace_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

// The data lines of a small TAB-separated file, with their line numbers; # comments and blanks dropped.
std::vector<std::pair<std::size_t, std::string_view>> TableLines(std::string_view text) {
  std::vector<std::pair<std::size_t, std::string_view>> out;
  std::size_t number = 0, start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Skipped lines are counted too, so the numbers in the reports match what an editor shows.
    ++number;
    if (!line.empty() && line.front() != '#') out.emplace_back(number, line);
    start = end + 1;
  }
  return out;
}

// The ids each hand-written source file owns: content/questions/<category>/<lang>.tsv, the lines
// qb_pack keeps. Generated records (Geography, the element questions of Science) come from the
// generators, not from these files, so the authoring rules below never see them.
std::set<std::string> HandWrittenIds(const fs::path& content, const std::string& cat, const std::string& lang) {
  // No content folder or no source file gives an empty set. CheckAuthoring then finds no question
  // to judge and reports nothing.
  std::set<std::string> ids;
  if (content.empty()) return ids;
  auto text = ReadFile(content / "questions" / cat / (lang + ".tsv"));
  if (!text) return ids;
  for (const std::string& line : Split(*text, '\n')) {
    // The test for a blank line comes first because front() must not be called on an empty string.
    if (line.find_first_not_of(" \t") == std::string::npos || line.front() == '#') continue;
    ids.insert(line.substr(0, line.find('\t')));
  }
  return ids;
}

// Counts the bytes that are not UTF-8 continuation bytes, those of the form 10xxxxxx. "é" is the
// two bytes C3 A9 and counts as one. Byte lengths would make Cyrillic or accented answers look
// longer than they are.
std::size_t CodePoints(std::string_view s) {
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The first word of a question, lower-cased, with the opening marks a language puts before it
// (¿ ¡ « “ „ quotes, brackets, blanks) left out: "¿Qué…" and "Qué…" start with the same word.
std::string FirstWord(const std::string& text) {
  // Two- and three-byte entries are UTF-8 sequences, so matching them as prefixes removes whole
  // characters.
  static const char* const openers[] = {"\xC2\xBF",
                                        "\xC2\xA1",
                                        "\xC2\xAB",
                                        "\xC2\xBB",
                                        "\xE2\x80\x9C",
                                        "\xE2\x80\x9D",
                                        "\xE2\x80\x9E",
                                        "\xE2\x80\x98",
                                        "\xE2\x80\x99",
                                        "\xE2\x80\x9A",
                                        "\xC2\xA0",
                                        "\xE2\x80\xAF",
                                        "\"",
                                        "'",
                                        "(",
                                        "[",
                                        " ",
                                        "\t"};
  std::string_view rest = text;
  // Marks can stand together in different orders, such as a quote before an inverted question
  // mark. The list is therefore run through again until a full pass removes nothing.
  for (bool stripped = true; stripped;) {
    stripped = false;
    for (const char* o : openers)
      if (rest.starts_with(o)) {
        rest.remove_prefix(std::string_view(o).size());
        stripped = true;
      }
  }
  std::size_t end = rest.size();
  // A blank that is not found gives npos, the largest value, so min keeps the earlier end. With no
  // blank at all the whole rest is the word.
  for (std::string_view blank : {" ", "\t", "\xC2\xA0", "\xE2\x80\xAF"}) end = std::min(end, rest.find(blank));
  std::string word;
  // ICU lowers letters outside ASCII as well. The root locale keeps the result the same on every
  // machine; a Turkish locale, for one, would lower "I" differently.
  icu::UnicodeString::fromUTF8(icu::StringPiece(rest.data(), static_cast<int32_t>(end)))
      .toLower(icu::Locale::getRoot())
      .toUTF8String(word);
  return word;
}

// Rules for the writers' own questions, per language file: no question text twice, the right
// answer not standing out as the longest option, and no single opening word for too many.
void CheckAuthoring(const std::string& rel, const std::vector<Record>& recs, const std::set<std::string>& handIds,
                    Findings& out) {
  // The pointers refer to elements of recs, which is not changed while this function runs.
  std::map<std::string, const Record*> texts;
  std::map<std::string, std::size_t> firstWords;
  std::size_t count = 0, longest = 0;
  for (const Record& r : recs) {
    // Unsound records may lack fields, so they are left out before a field beyond the id is read.
    if (!r.sound || !handIds.count(r.fields[kId])) continue;
    ++count;
    auto [it, fresh] = texts.emplace(r.fields[kQuestion], &r);
    // The same text with the same answer is reported as a repeated question already.
    if (!fresh && it->second->fields[kRight] != r.fields[kRight])
      out.Error(At(rel, r.line), "question text " + Quote(r.fields[kQuestion]) + " is asked again (line " +
                                     std::to_string(it->second->line) + "); a player cannot tell the two apart");
    // The comparisons are strict: a right answer that ties with a wrong one for length does not
    // stand out and is not counted.
    const std::size_t right = CodePoints(r.fields[kRight]);
    if (right > CodePoints(r.fields[kWrong1]) && right > CodePoints(r.fields[kWrong2]) &&
        right > CodePoints(r.fields[kWrong3]))
      ++longest;
    ++firstWords[FirstWord(r.fields[kQuestion])];
  }
  // Besides having nothing to judge, a count of zero would make percent divide by zero and
  // max_element return the end of an empty map.
  if (count == 0) return;
  auto percent = [](std::size_t part, std::size_t all) { return std::to_string(part * 100 / all) + "%"; };
  // Comparing products avoids the rounding of an integer division. The percentage in the message
  // is rounded down, so it can equal the limit although the limit is exceeded.
  if (longest * 100 > count * kLongestRightAnswerPercent)
    out.Error(rel, "the right answer is the longest option in " + std::to_string(longest) + " of " +
                       std::to_string(count) + " hand-written questions (" + percent(longest, count) + ", at most " +
                       std::to_string(kLongestRightAnswerPercent) + "%); length gives the answer away");
  auto top = std::max_element(firstWords.begin(), firstWords.end(),
                              [](const auto& a, const auto& b) { return a.second < b.second; });
  // With 10 questions, a word that starts 3 of them gives 12 > 10 and is reported; 2 give 8 and
  // pass.
  if (top->second * 4 > count)
    out.Error(rel, "first word " + Quote(top->first) + " starts " + std::to_string(top->second) + " of " +
                       std::to_string(count) + " hand-written questions (" + percent(top->second, count) +
                       ", at most a quarter)");
}

using CategoryRecords = std::map<std::string, std::vector<Record>>;  // lang -> records

// Works in three stages: load the languages that exist, judge each file alone, then compare the
// files with a reference language. The records are returned so that CheckDataFolder can look for
// questions shared between categories without unpacking again.
CategoryRecords CheckCategoryQuestions(const fs::path& data, const std::string& cat, const ContentLists& lists,
                                       const fs::path& content, Findings& out) {
  std::map<std::string, std::vector<Record>> byLang;
  for (std::string_view lang : kLanguages) {
    std::string rel = "CategoryDic/" + std::string(lang) + "_" + cat;
    std::error_code ec;
    if (!fs::is_regular_file(data / rel, ec)) {
      // A language without a file stays out of byLang, so the comparison below does not repeat
      // this error as a long list of missing ids.
      out.Error(rel, "missing: category " + cat + " has no question file for language " + std::string(lang));
      continue;
    }
    byLang[std::string(lang)] = CheckQuestionFile(data, rel, out);
  }
  // The choice of the reference language below takes the first element of byLang, so it must not
  // be empty.
  if (byLang.empty()) return byLang;

  for (auto& [lang, recs] : byLang) {
    std::string rel = "CategoryDic/" + lang + "_" + cat;
    CheckAuthoring(rel, recs, HandWrittenIds(content, cat, lang), out);
    // One question asked twice: the same text with the same right answer.
    std::map<std::pair<std::string, std::string>, std::size_t> seen;
    for (const Record& r : recs) {
      if (!r.sound) continue;
      auto [it, fresh] = seen.emplace(std::make_pair(r.fields[kQuestion], r.fields[kRight]), r.line);
      if (!fresh)
        out.Error(At(rel, r.line), "repeats question " + Quote(r.fields[kQuestion]) +
                                       " with the same right answer (line " + std::to_string(it->second) + ")");
    }
    if (IsCyrillicLanguage(lang))
      for (const Record& r : recs) {
        if (!r.sound) continue;
        // Depends on the question, the right answer and the three wrong answers having consecutive
        // field numbers.
        for (std::size_t f = kQuestion; f <= kWrong3; ++f)
          for (const std::string& w : LatinWords(r.fields[f], lists.latinAllowed))
            out.Error(At(rel, r.line), "Latin-script word " + Quote(w) + " in a " + lang +
                                           " text (translate it, or add it to content/latin_in_cyrillic.txt)");
      }
    // History is exempt, so an outdated name may stand as an answer there. Elsewhere the whole
    // answer must equal the outdated name; one that just contains it passes.
    if (cat != "History")
      if (auto o = lists.outdated.find(lang); o != lists.outdated.end())
        for (const Record& r : recs) {
          if (!r.sound) continue;
          for (std::size_t f = kRight; f <= kWrong3; ++f)
            if (auto n = o->second.find(r.fields[f]); n != o->second.end())
              out.Error(At(rel, r.line),
                        "answer " + Quote(r.fields[f]) + " is an outdated name; today it is " + Quote(n->second));
        }
  }

  // Every language must offer the same questions in the same order: progress is a position.
  const std::string refLang = byLang.count("en") ? "en" : byLang.begin()->first;
  const std::vector<Record>& ref = byLang[refLang];
  std::string refRel = "CategoryDic/" + refLang + "_" + cat;
  std::map<std::string, const Record*> refById;
  // The pointers stay valid because the record vectors in byLang are not changed from here on. Ids
  // are unique per file, so no entry overwrites another.
  for (const Record& r : ref) refById[r.fields[kId]] = &r;

  for (auto& [lang, recs] : byLang) {
    if (lang == refLang) continue;
    std::string rel = "CategoryDic/" + lang + "_" + cat;
    std::set<std::string> here;
    for (const Record& r : recs) here.insert(r.fields[kId]);
    std::vector<std::string> missing, extra;
    for (auto& [id, _] : refById)
      if (!here.count(id)) missing.push_back(id);
    for (const std::string& id : here)
      if (!refById.count(id)) extra.push_back(id);
    // Names at most eight ids to keep the message short: for ten it prints the first eight and
    // then ", ... (10 in all)".
    auto list = [](const std::vector<std::string>& v) {
      std::string s;
      for (std::size_t i = 0; i < v.size() && i < 8; ++i) s += (i ? ", " : "") + v[i];
      if (v.size() > 8) s += ", ... (" + std::to_string(v.size()) + " in all)";
      return s;
    };
    if (!missing.empty() || !extra.empty()) {
      std::string msg;
      // Equal sizes do not mean equal ids: one id missing and another added leaves the number the
      // same, and then just the id lists are printed.
      if (recs.size() != ref.size())
        msg = "holds " + std::to_string(recs.size()) + " questions where " + refRel + " holds " +
              std::to_string(ref.size()) + "; ";
      msg += "question ids differ from " + refRel + ":";
      if (!missing.empty()) msg += " missing " + list(missing) + ";";
      if (!extra.empty()) msg += " not in " + refLang + ": " + list(extra) + ";";
      // Drops the semicolon that ends the last part.
      msg.pop_back();
      out.Error(rel, msg);
      // Positions mean nothing once the sets of ids differ. This also protects the lookup further
      // down, where operator[] would insert a null pointer for an id that the reference lacks.
      continue;
    }
    for (std::size_t i = 0; i < recs.size() && i < ref.size(); ++i) {
      if (recs[i].fields[kId] != ref[i].fields[kId]) {
        out.Error(At(rel, recs[i].line), "question id " + recs[i].fields[kId] + " is out of order: " + refRel +
                                             " has id " + ref[i].fields[kId] + " at this position");
        // One shifted record puts those after it out of place too, so the first mismatch stands
        // for the rest.
        break;
      }
    }
    for (const Record& r : recs) {
      // This id was found in the reference above, so the pointer is not null. Either side may
      // still be unsound, and then its picture field cannot be relied on.
      const Record* rr = refById[r.fields[kId]];
      if (!r.sound || !rr->sound) continue;
      if (rr->fields[kPicture] != r.fields[kPicture])
        out.Warn(At(rel, r.line), "question " + r.fields[kId] + " shows picture " + r.fields[kPicture] + " but " +
                                      refRel + " shows " + rr->fields[kPicture]);
    }
  }

  // Every named picture must ship with the data; report each missing one once per category.
  std::set<std::string> seen;
  for (auto& [lang, recs] : byLang) {
    for (const Record& r : recs) {
      if (!r.sound) continue;
      const std::string& pic = r.fields[kPicture];
      // insert tells whether the name is new across the languages, so a picture is looked up once.
      // A missing or damaged one is reported once, at the first language in code order that shows
      // it.
      if (pic == "NONE" || !seen.insert(pic).second) continue;
      if (!FindImage(data, "Picture", pic, {".png", ".jpg", ".webp"}, out))
        out.Error(At("CategoryDic/" + lang + "_" + cat, r.line),
                  "picture " + pic + " is not in the data (Picture/" + pic + ".png, .jpg or .webp)");
    }
  }

  // Counts the reference language, including unsound records that kept their id.
  if (ref.size() < static_cast<std::size_t>(kFewQuestionsWarning))
    out.Warn(refRel, "category " + cat + " has only " + std::to_string(ref.size()) + " questions (fewer than " +
                         std::to_string(kFewQuestionsWarning) + ")");
  return byLang;
}

// A list file that is absent is no error; its list just stays empty. A malformed line is reported
// and skipped, and the lines after it still count.
ContentLists ReadContentLists(const fs::path& content, Findings& out) {
  ContentLists lists;
  if (content.empty()) return lists;
  if (auto text = ReadFile(content / "latin_in_cyrillic.txt"))
    for (const std::string& line : Split(*text, '\n'))
      if (!line.empty() && line[0] != '#') lists.latinAllowed.insert(line);
  if (auto text = ReadFile(content / "outdated_names.tsv")) {
    auto lines = Split(*text, '\n');
    for (std::size_t n = 0; n < lines.size(); ++n) {
      if (lines[n].empty() || lines[n][0] == '#') continue;
      auto f = Split(lines[n], '\t');
      if (f.size() != 3) {
        out.Error(At("outdated_names.tsv", n + 1), "expected language, outdated name and current name, TAB-separated");
        continue;
      }
      // If the same language and outdated name appear twice, the later line replaces the earlier
      // one.
      lists.outdated[f[0]][f[1]] = f[2];
    }
  }
  return lists;
}

// Name table lines that no longer change anything, found by running the generators on the
// installed reference data.
void CheckNameTables(const fs::path& content, Findings& out) {
  if (content.empty()) return;
  std::error_code ec;
  try {
    // The generators run just where a name table exists, so a content folder without these tables
    // does not need the reference data installed.
    if (fs::exists(content / "geography" / "names.tsv", ec) ||
        fs::exists(content / "geography" / "hand_filled.tsv", ec)) {
      GeoSources src{"/usr/share/iso-codes/json/iso_3166-1.json",
                     "/usr/share/iso-flags-png-320x240",
                     content / "geography",
                     "",
                     "/usr/share/kgeography",
                     "/usr/share/locale",
                     "/usr/share/misc/countries.gz"};
      src.needPictures = false;
      for (const std::string& s : BuildGeoSet(src).stale)
        out.Error("content/geography", "name table line changes nothing: " + s);
    }
    if (fs::exists(content / "science" / "element_names.tsv", ec)) {
      ElementSources src{"/usr/share/libkdeedu/data/elements.xml", "/usr/share/perl5/Chemistry/Elements.pm",
                         "/usr/share/locale", content / "science", ""};
      for (const std::string& s : BuildElementSet(src).stale)
        out.Error("content/science", "name table line changes nothing: " + s);
    }
  } catch (const std::exception& e) {
    // An exception from either generator becomes a single error. If the geography set throws, the
    // element set is not tried in this run.
    out.Error(content.string(), std::string("cannot check the name tables: ") + e.what());
  }
}

// The names shown on the cards: one row per expert, one column per language, none empty.
void CheckExpertNames(const fs::path& data, const std::map<std::string, std::string>& listed, Findings& out) {
  const std::string rel = "Experts/names.tsv";
  auto text = ReadFile(data / rel);
  if (!text) {
    out.Error(rel, "missing: the expert names of every language (the cards would show the keys)");
    return;
  }
  // Empty until the header has been read, which is how the loop tells the header from the rows. A
  // header without language columns ends the function, so columns is filled for the rows.
  std::vector<std::string> columns;
  std::set<std::string> named;
  for (auto& [number, line] : TableLines(*text)) {
    auto f = SplitTabs(line);
    const std::string at = At(rel, number);
    if (columns.empty()) {
      columns.assign(f.begin() + (f.empty() ? 0 : 1), f.end());
      if (f.empty() || f[0] != "key" || columns != std::vector<std::string>(kLanguages.begin(), kLanguages.end())) {
        out.Error(at, "the header must be key and the language codes, in the order of languages.tsv");
        // Without a correct header the cells cannot be assigned to languages, so the rows are not
        // examined.
        return;
      }
      continue;
    }
    // The exact field count makes both f[i] and columns[i - 1] valid in the loop below.
    if (f.size() != columns.size() + 1) {
      out.Error(at, std::to_string(f.size()) + " fields where the header has " + std::to_string(columns.size() + 1));
      continue;
    }
    if (!named.insert(f[0]).second) out.Error(at, "expert " + f[0] + " has two rows");
    if (!listed.count(f[0])) out.Warn(at, "expert " + f[0] + " is in no expert list; the row is never shown");
    // The test for an empty cell must come first, because front() and back() need at least one
    // character.
    for (std::size_t i = 1; i < f.size(); ++i)
      if (f[i].empty() || f[i].front() == ' ' || f[i].back() == ' ' || !IsValidUtf8(f[i]))
        out.Error(at, "expert " + f[0] + ", " + columns[i - 1] + ": empty, or starts or ends with a blank");
  }
  // The reverse direction: an expert in a list but without a row is reported at the line that
  // lists it.
  for (auto& [name, where] : listed)
    if (!named.count(name)) out.Error(where, "expert " + name + " has no row in " + rel);
}

void CheckExperts(const fs::path& data, const std::set<std::string>& categories, Findings& out) {
  // Shared by the three quality lists, so an expert who appears in two of them is caught as well
  // as one who appears twice in the same list. CheckExpertNames later uses the same map as the set
  // of listed experts.
  std::map<std::string, std::string> firstSeen;  // name -> list file and line
  for (int q = 0; q <= 2; ++q) {
    std::string rel = "Experts/total/" + std::to_string(q) + ".txt";
    auto text = ReadFile(data / rel);
    if (!text) {
      out.Error(rel, "missing: the expert list of quality " + std::to_string(q));
      continue;
    }
    if (text->starts_with("\xEF\xBB\xBF")) out.Error(At(rel, 1), "starts with a byte-order mark");
    std::vector<std::string> lines = Split(*text, '\n');
    int count = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      std::string name = lines[n];
      std::string where = At(rel, n + 1);
      // The mark was reported above. Removing it lets the first name be checked as written,
      // instead of causing more errors about files that are not found.
      if (n == 0 && name.starts_with("\xEF\xBB\xBF")) name.erase(0, 3);
      if (name.empty()) continue;
      if (name.back() == '\r') {
        out.Error(where, "CRLF line end; the list is split on LF only, so the name would keep the CR");
        continue;
      }
      // The name becomes part of two paths, Experts/<name>.json and ExpertIcon/<name>.png, so
      // separators and the names "." and ".." must be stopped before a path is built from it.
      if (name.front() == ' ' || name.back() == ' ' || name.find_first_of("/\\\t") != std::string::npos ||
          name == "." || name == ".." || !IsValidUtf8(name)) {
        out.Error(where, "expert name " + Quote(name) + " cannot be a file name");
        continue;
      }
      // Counted before the duplicate test, so a list that holds nothing but repeated names is not
      // also reported as empty.
      ++count;
      auto [it, fresh] = firstSeen.emplace(name, where);
      if (!fresh) {
        out.Error(where, "expert " + name + " is listed twice (first at " + it->second + ")");
        continue;
      }
      std::string defRel = "Experts/" + name + ".json";
      auto def = ReadFile(data / defRel);
      if (!def) {
        out.Error(where, "expert " + name + " has no definition (" + defRel + ")");
      } else if (auto j = ParseObject(*def, defRel, out)) {
        // Reports a missing member and returns null, so each use below checks the type and value
        // just when there is one. The pointer refers into j and is valid while j is.
        auto member = [&](const char* key) -> const json* {
          auto m = j->find(key);
          if (m == j->end()) {
            out.Error(defRel, std::string("lacks the member \"") + key + "\"");
            return nullptr;
          }
          return &*m;
        };
        if (const json* v = member("name")) {
          if (!v->is_string()) out.Error(defRel, "\"name\" must be a string");
          else if (v->get<std::string>() != name)
            out.Error(defRel, "\"name\" is " + Quote(v->get<std::string>()) + " but the list says " + Quote(name) +
                                  "; the saved file would be named after the former");
        }
        if (const json* v = member("level"))
          if (!v->is_number_integer() || v->get<long long>() < 0)
            out.Error(defRel, "\"level\" must be a whole number >= 0");
        if (const json* v = member("quality")) {
          // The list file decides the quality: an expert in 1.txt must have "quality" 1, and 0 or
          // 2 is an error there even though both are valid elsewhere.
          if (!v->is_number_integer()) out.Error(defRel, "\"quality\" must be 0, 1 or 2");
          else if (v->get<long long>() != q)
            out.Error(defRel, "\"quality\" is " + std::to_string(v->get<long long>()) + " but the expert is in list " +
                                  std::to_string(q));
        }
        if (const json* v = member("skills")) {
          if (!v->is_array()) {
            out.Error(defRel, "\"skills\" must be an array");
          } else {
            std::set<std::string> skillCats;
            for (std::size_t s = 0; s < v->size(); ++s) {
              const json& sk = (*v)[s];
              std::string sw = "skill " + std::to_string(s + 1);
              if (!sk.is_object()) {
                out.Error(defRel, sw + " must be an object");
                continue;
              }
              auto c = sk.find("category");
              auto l = sk.find("level");
              auto m = sk.find("maxlevel");
              if (c == sk.end() || !c->is_string()) {
                out.Error(defRel, sw + " lacks a string \"category\"");
              } else {
                std::string cat = c->get<std::string>();
                if (!categories.count(cat))
                  out.Error(defRel, sw + " names category " + Quote(cat) + ", which the category list lacks");
                // insert runs for unknown categories too, so an unknown category named twice gives
                // both kinds of error.
                if (!skillCats.insert(cat).second)
                  out.Error(defRel, sw + " repeats category " + cat + "; only the first counts");
              }
              bool lok = l != sk.end() && l->is_number_integer();
              bool mok = m != sk.end() && m->is_number_integer();
              if (!lok) out.Error(defRel, sw + " lacks a whole-number \"level\"");
              if (!mok) out.Error(defRel, sw + " lacks a whole-number \"maxlevel\"");
              // The ranges are tested once both values are known to be whole numbers. Level 0 with
              // maxlevel 3 passes, level 4 with maxlevel 3 is an error, and maxlevel 6 is an error
              // whatever the level.
              if (lok && mok) {
                long long lv = l->get<long long>(), mx = m->get<long long>();
                if (mx < 1 || mx > 5)
                  out.Error(defRel, sw + " \"maxlevel\" must be 1 to 5 (the card shows five stars)");
                if (lv < 0 || lv > mx) out.Error(defRel, sw + " \"level\" must be 0 to its maxlevel");
              }
            }
          }
        }
      }
      // Runs even when the definition is missing or broken, so one pass shows both problems.
      if (!FindImage(data, "ExpertIcon", name, {".png"}, out))
        out.Error(where, "expert " + name + " has no portrait (ExpertIcon/" + name + ".png)");
    }
    if (count == 0) out.Error(rel, "lists no experts; a card draw of this quality would find nobody");
  }
  // Must come after the loop, since it needs the names from all three lists.
  CheckExpertNames(data, firstSeen, out);
}

// One list for two uses in CheckConfigJson: the keys that must be present and part of the keys
// that are known. A key added here is covered by both.
const std::vector<std::string>& UnguardedIntKeys() {
  static const std::vector<std::string> keys = {
      "init_gold_coins", "init_energy_coins", "play_coins",           "roll_coins",         "expert_coins",
      "remove_coins",    "change_coins",      "continue_coins",       "video_reward_coins", "after_level",
      "every_level",     "ad_inter_time",     "after_level_every_one"};
  return keys;
}

}  // namespace

// Returns the entries that passed; a rejected line is reported and left out. The caller works from
// this result, so the question files of a rejected category are not checked and appear as unlisted
// files instead.
std::vector<CategoryEntry> CheckCategoryList(std::string_view text, const std::string& where, Findings& out) {
  std::vector<CategoryEntry> entries;
  if (text.starts_with("\xEF\xBB\xBF")) out.Error(At(where, 1), "starts with a byte-order mark");
  std::vector<std::string> lines = Split(text, '\n');
  std::set<std::string> keys;
  // Declared outside the loop because the search for ignored text below continues from where the
  // loop stopped.
  std::size_t n = 0;
  for (; n < lines.size(); ++n) {
    std::string line = lines[n];
    if (line.empty()) break;
    std::string at = At(where, n + 1);
    if (n == 0 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    if (line.back() == '\r') {
      out.Error(at, "CRLF line end; save with LF line ends");
      // The CR is removed so that the rest of the line is still checked; otherwise it would stick
      // to the level and cause a second, misleading error.
      line.pop_back();
    }
    std::vector<std::string> parts = SplitOn(line, "  ");
    if (parts.size() < 2) {
      out.Error(at, Quote(line) + " lacks the two-space separator between key and unlock level");
      continue;
    }
    if (parts.size() > 2) {
      out.Error(at, Quote(line) + " must be the key, exactly two spaces, then the level");
      continue;
    }
    const std::string& key = parts[0];
    // At most six digits, so the level is no more than 999999 and std::stoi cannot throw.
    if (!IsDecimalWhole(parts[1]) || parts[1].size() > 6) {
      out.Error(at, Quote(line) + " lacks a numeric unlock level after the two spaces");
      continue;
    }
    int level = std::stoi(parts[1]);
    if (!IsKnownCategory(key)) {
      out.Error(
          at,
          "unknown category key " + Quote(key) +
              "; the interface has names only for Society, Tv, Science, Nature, Culture, History, Sport, Geography");
      continue;
    }
    if (!keys.insert(key).second) {
      out.Error(at, "category key " + key + " repeats");
      continue;
    }
    if (level < 1) {
      out.Error(at, "unlock level of " + key + " must be at least 1");
      continue;
    }
    entries.push_back({key, level});
  }
  // If no empty line was met, n equals the number of lines and this loop does not run. Just the
  // first ignored line is reported.
  for (std::size_t k = n + 1; k < lines.size(); ++k)
    if (!lines[k].empty()) {
      out.Warn(At(where, k + 1), "text after the first empty line is ignored by the game");
      break;
    }
  if (entries.empty()) {
    out.Error(where, "lists no categories");
    return entries;
  }
  int atOne = static_cast<int>(std::count_if(entries.begin(), entries.end(), [](auto& e) { return e.level == 1; }));
  if (atOne < 3)
    out.Error(where, "only " + std::to_string(atOne) +
                         " categories unlock at level 1; the wheel needs three to settle from the first level");
  // Levels 1, 1, 1, 5, 3 give one warning, for the category at level 3; later descents are not
  // listed.
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].level < entries[i - 1].level) {
      out.Warn(where, "levels are not in ascending order (" + entries[i].key +
                          "); the next-unlock hint names the first locked category in list order");
      break;
    }
  }
  std::map<int, int> perLevel;
  for (auto& e : entries)
    if (e.level > 1 && ++perLevel[e.level] == 2)
      out.Warn(where, "two categories unlock at level " + std::to_string(e.level) +
                          "; only the later one gets the new-category slot");
  return entries;
}

// Required numbers come first, then the optional groups, then unknown keys. Errors are meant for
// values that would be misread, while an unknown key is just a warning.
void CheckConfigJson(std::string_view text, const std::string& where, Findings& out) {
  auto j = ParseObject(text, where, out);
  if (!j) return;
  for (const std::string& key : UnguardedIntKeys()) {
    auto it = j->find(key);
    if (it == j->end()) {
      out.Error(where, "lacks \"" + key + "\"; the game would read it as 0");
      continue;
    }
    auto v = IntRule(*it);
    // A missing key and an unreadable value get separate messages although both would be read as
    // 0. The value is printed as JSON, so a quoted number can be told from a plain one.
    if (!v) {
      out.Error(where, "\"" + key + "\" is " + it->dump() + ", not a whole number; the game would read it as 0");
      continue;
    }
    if (*v < 0) out.Error(where, "\"" + key + "\" is negative");
    if (key == "every_level" && *v < 1)
      out.Error(where, "\"every_level\" must be at least 1 (levels that are multiples of it)");
  }
  auto rl = j->find("review_level");
  if (rl == j->end()) {
    out.Warn(where, "lacks \"review_level\"; the rating prompt would never appear");
  } else if (!rl->is_array()) {
    out.Error(where, "\"review_level\" must be an array of levels");
  } else {
    for (const json& e : *rl)
      if (!IntRule(e) || *IntRule(e) < 1) out.Error(where, "\"review_level\" holds " + e.dump() + ", not a level");
  }
  // The other update settings are required once "update_versions" is present; without it their
  // absence is not reported.
  if (auto uv = j->find("update_versions"); uv != j->end()) {
    if (!uv->is_string()) {
      out.Error(where, "\"update_versions\" must be a string of comma-separated build numbers");
    } else {
      for (const std::string& piece : Split(uv->get<std::string>(), ','))
        if (!IsDecimalWhole(piece))
          out.Error(where, "\"update_versions\" piece " + Quote(piece) + " is not a build number; it would read as 0");
    }
    for (const char* key : {"update_type", "update_times"}) {
      auto it = j->find(key);
      if (it == j->end()) out.Warn(where, std::string("has \"update_versions\" but no \"") + key + "\"; it reads as 0");
      else if (!IntRule(*it)) out.Error(where, std::string("\"") + key + "\" is not a whole number");
    }
    auto pkg = j->find("update_package");
    if (pkg == j->end() || !pkg->is_string() || pkg->get<std::string>().empty())
      out.Error(where, "has \"update_versions\" but no \"update_package\" string for the store page");
  }
  if (auto d = j->find("interad_delay"); d != j->end()) {
    auto v = IntRule(*d);
    if (!v || (*v != 0 && *v != 1 && *v != 2 && *v != 4)) out.Error(where, "\"interad_delay\" must be 0, 1, 2 or 4");
  }
  // Built once, on the first call. A new optional key has to be added to this list too, or it will
  // be reported as unknown.
  static const std::set<std::string> known = [] {
    std::set<std::string> s(UnguardedIntKeys().begin(), UnguardedIntKeys().end());
    s.insert({"review_level", "update_type", "update_times", "update_package", "update_versions", "interad_delay"});
    return s;
  }();
  for (auto& [k, _] : j->items())
    if (!known.count(k)) out.Warn(where, "unknown key \"" + k + "\" (the game ignores it)");
}

void CheckSettingsJson(std::string_view text, const std::string& where, Findings& out) {
  auto j = ParseObject(text, where, out);
  if (!j) return;
  // One required text setting: the pattern it must match and the wording used for it in the
  // messages. mayBeEmpty lets an empty value skip the pattern.
  struct Rule {
    const char* key;
    const char* pattern;  // whole-string match
    bool mayBeEmpty;
    const char* form;
  };
  static const Rule rules[] = {
      {"config_host", R"(https?://[A-Za-z0-9.-]+(:[0-9]{1,5})?)", true,
       "a scheme and host without a path, or empty for no network"},
      {"picture_host", R"(https?://[A-Za-z0-9.-]+(:[0-9]{1,5})?)", true, "a scheme and host without a path"},
      {"store_host", R"([A-Za-z0-9.-]+)", false, "a host name"},
      {"privacy_url", R"(https?://[^\s]+)", false, "a web address"},
      {"support_mail", R"([^@\s]+@[^@\s]+\.[^@\s]+)", false, "a mail address"},
      {"flurry_api_key", R"([A-Z0-9]{20})", false, "20 upper-case letters and digits"},
      {"admob_banner_id", R"(ca-app-pub-[0-9]{16}/[0-9]{10})", false, "an AdMob ad-unit id"},
      {"admob_interstitial_id", R"(ca-app-pub-[0-9]{16}/[0-9]{10})", false, "an AdMob ad-unit id"},
      {"admob_rewarded_id", R"(ca-app-pub-[0-9]{16}/[0-9]{10})", false, "an AdMob ad-unit id"},
      {"admob_app_open_id", R"(ca-app-pub-[0-9]{16}/[0-9]{10})", false, "an AdMob ad-unit id"},
      {"max_interstitial_id", R"([0-9a-fA-F]{16})", false, "16 hexadecimal digits"},
      {"max_rewarded_id", R"([0-9a-fA-F]{16})", false, "16 hexadecimal digits"},
      {"max_banner_id", R"([0-9a-fA-F]{16})", false, "16 hexadecimal digits"},
      {"max_sdk_key", R"([A-Za-z0-9_-]{86})", false, "86 letters, digits, '-' and '_'"},
  };
  // Collects the names as the checks go along. Each optional or structured setting below adds its
  // own name, and the last loop warns about what is left, so that loop has to stay at the end.
  std::set<std::string> known;
  for (const Rule& r : rules) {
    known.insert(r.key);
    auto it = j->find(r.key);
    if (it == j->end() || !it->is_string()) {
      out.Error(where, std::string("lacks the string setting \"") + r.key + "\" (" + r.form + ")");
      continue;
    }
    std::string v = it->get<std::string>();
    if (v.empty() && r.mayBeEmpty) continue;
    if (!std::regex_match(v, std::regex(r.pattern)))
      out.Error(where, std::string("\"") + r.key + "\" is " + Quote(v) + ", not " + r.form);
  }

  // Optional: the app the home screen's cross-promotion button opens; absent or empty hides it.
  known.insert("push_package");
  // Being absent is fine, unlike the settings in the table above. The package name needs at least
  // two parts joined by a dot: "com.example" passes, "example" does not.
  if (auto push = j->find("push_package"); push != j->end()) {
    if (!push->is_string())
      out.Error(where, "\"push_package\" is not a string (a package name, or empty for no button)");
    else if (std::string v = push->get<std::string>();
             !v.empty() && !std::regex_match(v, std::regex(R"([A-Za-z][A-Za-z0-9_]*(\.[A-Za-z][A-Za-z0-9_]*)+)")))
      out.Error(where, "\"push_package\" is " + Quote(v) + ", not a package name such as com.example.app");
  }

  known.insert("adjust_milestone_tokens");
  static const char* const milestones[] = {"10", "20", "30", "50", "100", "200", "500", "1000", "2000", "4000"};
  auto tokens = j->find("adjust_milestone_tokens");
  if (tokens == j->end() || !tokens->is_object()) {
    out.Error(where, "lacks \"adjust_milestone_tokens\", an object from milestone level to event token");
  } else {
    for (const char* m : milestones) {
      auto t = tokens->find(m);
      if (t == tokens->end() || !t->is_string()) {
        out.Error(where, std::string("\"adjust_milestone_tokens\" lacks level ") + m + " (empty means not configured)");
        continue;
      }
      std::string v = t->get<std::string>();
      // Values of up to three characters are not matched against the pattern, which lets the empty
      // "not configured" token through. "abcd" is reported, "abc123" passes.
      if (v.size() > 3 && !std::regex_match(v, std::regex("[A-Za-z0-9]{6}")))
        out.Error(where,
                  std::string("Adjust token for level ") + m + " is " + Quote(v) + ", not six letters and digits");
    }
    // The reverse direction: a level such as "40" would pass the loop above unnoticed, because
    // that loop just looks up the known milestones.
    for (auto& [k, _] : tokens->items())
      if (std::find_if(std::begin(milestones), std::end(milestones), [&](const char* m) { return k == m; }) ==
          std::end(milestones))
        out.Error(where, "\"adjust_milestone_tokens\" has level " + k + ", which is not a milestone");
  }

  known.insert("consent_test_device_ids");
  auto ids = j->find("consent_test_device_ids");
  if (ids == j->end() || !ids->is_array()) {
    out.Error(where, "lacks \"consent_test_device_ids\", an array of hashed device ids");
  } else {
    // The type test must come first, since get<std::string>() throws on a value that is not a
    // string.
    for (const json& id : *ids)
      if (!id.is_string() || !std::regex_match(id.get<std::string>(), std::regex("[0-9A-Fa-f]{32}")))
        out.Error(where, "consent test-device id " + id.dump() + " is not 32 hexadecimal digits");
  }

  known.insert("bridge");
  auto bridge = j->find("bridge");
  if (bridge == j->end() || !bridge->is_object()) {
    out.Error(where, "lacks \"bridge\", the native bridge's ad ids and host name");
  } else {
    for (const char* k : {"admobbanner", "admobinter", "admobreward", "fbbanner", "fbinter", "fbreward", "testbanner",
                          "testinter", "testreward", "host"}) {
      auto it = bridge->find(k);
      if (it == bridge->end() || !it->is_string())
        out.Error(where, std::string("\"bridge\" lacks the string \"") + k + "\"");
    }
  }
  // The simulated ad services' behaviour; the game checks its members when it starts.
  known.insert("ads");
  if (auto a = j->find("ads"); a != j->end() && !a->is_object())
    out.Error(where, "\"ads\" is not an object of ad-service behaviours");
  for (auto& [k, _] : j->items())
    if (!known.count(k)) out.Warn(where, "unknown setting \"" + k + "\"");
}

namespace {

// The markup and placeholders a translation must keep: {0}, <color=...>, </color>, <size=...>, </size>.
std::vector<std::string> Marks(std::string_view text) {
  // Returns a sorted list that keeps repeats, so two texts match when they hold the same marks the
  // same number of times, in whatever order. "{0} of {1}" and "{1}: {0}" both give {0}, {1}.
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{' && text[i] != '<') continue;
    const char close = text[i] == '{' ? '}' : '>';
    const std::size_t end = text.find(close, i);
    // A "{" or "<" that is not closed ends the scan; marks found before it are still compared.
    if (end == std::string_view::npos) break;
    std::string_view mark = text.substr(i, end - i + 1);
    if (close == '>' && mark.rfind("<size=", 0) == 0) mark = "<size=>";  // the size may differ by language
    out.emplace_back(mark);
    // Continues behind the closing character, so a bracket inside a mark does not start another
    // one.
    i = end;
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// A faulty row is reported and its code left out, so the final comparison fails as well. The same
// comparison covers an empty file, where no code is collected.
void CheckLanguageList(std::string_view text, const std::string& where, Findings& out) {
  std::vector<std::string> codes;
  bool header = false;
  for (auto& [number, line] : TableLines(text)) {
    auto f = SplitTabs(line);
    if (!header) {
      if (f != std::vector<std::string>{"code", "device", "native"})
        out.Error(At(where, number), "the header must be: code, device, native");
      // Set even when the header is wrong, so the first line is not read a second time as a
      // language row.
      header = true;
      continue;
    }
    if (f.size() != 3 || f[0].empty() || f[1].empty() || f[2].empty()) {
      out.Error(At(where, number), "expected three fields: code, device, native");
      continue;
    }
    codes.push_back(f[0]);
  }
  const std::vector<std::string> expected(kLanguages.begin(), kLanguages.end());
  // Vectors are compared element by element, so the right codes in a different order are an error
  // too.
  if (codes != expected) out.Error(where, "the language codes differ from the ones the content build was made with");
}

void CheckUiTexts(std::string_view text, const std::string& where, Findings& out) {
  std::vector<std::string> columns;
  std::set<std::string> keys;
  for (auto& [number, line] : TableLines(text)) {
    auto f = SplitTabs(line);
    const std::string at = At(where, number);
    if (columns.empty()) {
      if (f.empty() || f[0] != "key") {
        out.Error(at, "the header must start with key");
        // A first line that does not begin with "key" ends the check. Wrong language columns are
        // reported further down but do not end it, since the rows can still be compared with the
        // header's own width.
        return;
      }
      columns.assign(f.begin() + 1, f.end());
      if (columns != std::vector<std::string>(kLanguages.begin(), kLanguages.end()))
        out.Error(at, "the language columns must be the language codes, in the order of languages.tsv");
      continue;
    }
    if (f.size() != columns.size() + 1) {
      out.Error(at, std::to_string(f.size()) + " fields where the header has " + std::to_string(columns.size() + 1));
      continue;
    }
    if (!keys.insert(f[0]).second) out.Error(at, "key " + f[0] + " appears twice");
    // The first language column is the yardstick for the row. It exists, because columns is not
    // empty here and the field count has just been matched. The loop then also compares that
    // column with itself, which passes.
    const auto english = Marks(f[1]);
    for (std::size_t i = 1; i < f.size(); ++i) {
      if (f[i].empty() || f[i].front() == ' ' || f[i].back() == ' ')
        out.Error(at, "key " + f[0] + ", " + columns[i - 1] + ": empty, or starts or ends with a blank");
      if (Marks(f[i]) != english)
        out.Error(at, "key " + f[0] + ", " + columns[i - 1] + ": markup or placeholders differ from English");
    }
  }
  if (keys.empty()) out.Error(where, "no texts");
}

// The order matters: the category list decides which question files are checked and gives the keys
// that the later steps need. Apart from a data path that is not a folder, no problem stops the
// run, so one call gathers the findings of the remaining checks.
Findings CheckDataFolder(const fs::path& data, const fs::path& content) {
  Findings out;
  std::error_code ec;
  if (!fs::is_directory(data, ec)) {
    out.Error(data.string(), "is not a folder");
    return out;
  }

  std::vector<CategoryEntry> categories;
  if (auto text = ReadFile(data / "category.txt")) categories = CheckCategoryList(*text, "category.txt", out);
  else out.Error("category.txt", "missing: the category list");

  ContentLists lists = ReadContentLists(content, out);
  std::set<std::string> keys;
  // lang -> question text -> the first category (and line) that asks it
  std::map<std::string, std::map<std::string, std::pair<std::string, std::size_t>>> texts;
  for (const CategoryEntry& c : categories) {
    keys.insert(c.key);
    CategoryRecords recs = CheckCategoryQuestions(data, c.key, lists, content, out);
    for (auto& [lang, rs] : recs)
      for (const Record& r : rs) {
        if (!r.sound) continue;
        // emplace keeps the first category that asks a text, so later ones are reported against
        // it. Repeats within one category were handled by CheckCategoryQuestions and are passed
        // over here. Languages are kept apart, since a text can be the same in two of them.
        auto [it, fresh] = texts[lang].emplace(r.fields[kQuestion], std::make_pair(c.key, r.line));
        if (!fresh && it->second.first != c.key)
          out.Warn(At("CategoryDic/" + lang + "_" + c.key, r.line),
                   "question " + Quote(r.fields[kQuestion]) + " is also asked in " + it->second.first +
                       " (CategoryDic/" + lang + "_" + it->second.first + ":" + std::to_string(it->second.second) +
                       ")");
      }
    if (!FindImage(data, "categoryIcon", c.key, {".png"}, out))
      out.Warn("categoryIcon/" + c.key + ".png", "missing: the wheel and rank meter would show no icon");
  }
  if (fs::is_directory(data / "CategoryDic", ec)) {
    for (const auto& e : fs::directory_iterator(data / "CategoryDic", ec)) {
      std::string name = e.path().filename().string();
      // Splits at the first underscore: "de_Science" gives language "de" and category "Science". A
      // name without one fails the npos test before substr is reached.
      auto us = name.find('_');
      bool known = us != std::string::npos && keys.count(name.substr(us + 1)) &&
                   std::find(kLanguages.begin(), kLanguages.end(), name.substr(0, us)) != kLanguages.end();
      if (!known)
        out.Warn("CategoryDic/" + name, "is not a listed category in one of the languages; the game never reads it");
    }
  }

  if (auto text = ReadFile(data / "languages.tsv")) CheckLanguageList(*text, "languages.tsv", out);
  else out.Error("languages.tsv", "missing: the interface languages");
  if (auto text = ReadFile(data / "ui_texts.tsv")) CheckUiTexts(*text, "ui_texts.tsv", out);
  else out.Error("ui_texts.tsv", "missing: the interface texts");

  if (auto text = ReadFile(data / "Config.json")) CheckConfigJson(*text, "Config.json", out);
  else out.Error("Config.json", "missing: the packed configuration");
  if (auto text = ReadFile(data / "settings.json")) CheckSettingsJson(*text, "settings.json", out);
  else out.Error("settings.json", "missing: the build settings");

  // Gets just the accepted category keys, so a skill in a category whose list line was rejected is
  // reported too.
  CheckExperts(data, keys, out);
  CheckNameTables(content, out);
  return out;
}

}  // namespace qbtools
