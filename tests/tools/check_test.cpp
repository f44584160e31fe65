// qb_check: a sound small data folder passes; each kind of broken data fails with a message
// that names the file (and line) to fix.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ToolTestUtil.h"
#include "tools/check/DataCheck.h"
#include "tools/common/Content.h"

namespace fs = std::filesystem;
using qbtest::TempDir;

namespace {

// The image behind each fixture picture. If it is not installed, ReadFileOrEmpty() yields no bytes
// and the pictures would be unreadable, which is why the first test asserts that it exists.
const char* const kRealPng = "/usr/share/iso-flags-png-320x240/de.png";

// A vector holding one empty string joins to an empty string; one of the broken cases uses that to
// put a blank line into a question file.
std::string Join(const std::vector<std::string>& v, char sep) {
  std::string s;
  for (std::size_t i = 0; i < v.size(); ++i) s += (i ? std::string(1, sep) : "") + v[i];
  return s;
}

// Names and categories go in unescaped, so they must not contain quotes or backslashes.
std::string ExpertJson(const std::string& name, int quality, const std::string& category) {
  return "{\"name\": \"" + name + "\", \"level\": 0, \"quality\": " + std::to_string(quality) +
         ", \"skills\": [{\"category\": \"" + category + "\", \"level\": 0, \"maxlevel\": 3}]}";
}

// A complete, correct data folder in miniature; cases break one thing each.
struct DataFixture {
  // Two spaces separate the key from its unlock level. Three categories open at level 1; a case
  // below shows that two are too few.
  std::string categoryList = "Science  1\nNature  1\nHistory  1\nSport  3\n";
  // category -> language -> records, each a vector of fields
  std::map<std::string, std::map<std::string, std::vector<std::vector<std::string>>>> questions;
  // These are written after the questions and pictures, so an entry with the same path replaces a
  // generated file.
  std::map<std::string, std::string> files;    // data-relative path -> bytes, written last
  std::vector<std::string> pngs;               // data-relative paths that get a real PNG
  std::vector<std::string> removed;            // data-relative paths deleted after writing
  std::map<std::string, std::string> content;  // content-relative path -> bytes; checked with the data when set
  // category -> how many of its leading records stand in content/questions/ as hand-written; the
  // rest play the generated ones. Checked with the data when set.
  std::map<std::string, std::size_t> handWritten;

  // Makes kFewQuestionsWarning questions for each category and language, just enough to avoid the
  // warning about too few. The expected texts of the cases count on that being 20.
  static DataFixture Good() {
    DataFixture f;
    // The first id of each category. Record i has id first + i, so Science record 5 is 3006, and
    // the categories do not overlap.
    const std::map<std::string, int> base = {{"Science", 3001}, {"Nature", 4001}, {"History", 6001}, {"Sport", 7001}};
    for (auto& [cat, first] : base) {
      for (std::string_view lang : qbtools::kLanguages) {
        // Fields by index: 0 id, 1 picture, 2 question, 3 right answer, 4 to 6 wrong answers. The
        // cases edit records by these numbers.
        auto& recs = f.questions[cat][std::string(lang)];
        for (int i = 0; i < qbtools::kFewQuestionsWarning; ++i) {
          // The ids and their order are the same in all languages, because the check compares each
          // language's ids with the English file.
          std::string id = std::to_string(first + i);
          std::string l(lang);
          // Five opening words, each a fifth of the questions.
          static const char* const latin[] = {"Wer", "Was", "Wo", "Wann", "Wie"};
          // With 20 questions an opening word comes 4 times, or 20%; the case about first words
          // raises that to 6 of 20.
          static const char* const cyrillic[] = {"Кто", "Что", "Где", "Когда", "Как"};
          // Only the first record names a picture; the others say NONE. The right answer is kept
          // shorter than the wrong ones ("Right de" has 8 characters, the wrong ones 9 to 11), so
          // the rule about the longest option stays quiet once records count as hand-written.
          if (l == "ru" || l == "uk")  // Cyrillic texts hold no Latin words
            recs.push_back({id, i == 0 ? "pic_" + cat : "NONE",
                            std::string(cyrillic[i % 5]) + " – вопрос " + id + " (" + l + ")?", "Верно " + l,
                            "Неверно раз", "Неверно два", "Неверно три"});
          else
            recs.push_back({id, i == 0 ? "pic_" + cat : "NONE",
                            std::string(latin[i % 5]) + " – вопрос " + id + " (" + l + ")?", "Right " + l, "Wrong one",
                            "Wrong two", "Wrong three"});
        }
      }
      f.pngs.push_back("Picture/pic_" + cat + ".png");
      f.pngs.push_back("categoryIcon/" + cat + ".png");
    }
    // These four files are the project's own, not miniatures. Cases that search them for a fixed
    // text or expect a certain line number must be updated when those files change.
    f.files["Config.json"] = qbtest::ReadFileOrEmpty(fs::path(QB_CONTENT_SOURCE_DIR) / "config/Config.json");
    f.files["settings.json"] = qbtest::ReadFileOrEmpty(fs::path(QB_CONTENT_SOURCE_DIR) / "settings.json");
    f.files["languages.tsv"] = qbtest::ReadFileOrEmpty(fs::path(QB_CONTENT_SOURCE_DIR) / "languages.tsv");
    f.files["ui_texts.tsv"] = qbtest::ReadFileOrEmpty(fs::path(QB_CONTENT_SOURCE_DIR) / "ui_texts.tsv");
    // The number in the file name is the quality of the experts listed there and has to agree with
    // the map below, which fills in their definitions.
    f.files["Experts/total/0.txt"] = "Ann\nBob\n";
    f.files["Experts/total/1.txt"] = "Cid\n";
    f.files["Experts/total/2.txt"] = "Dee\n";
    const std::map<std::string, int> experts = {{"Ann", 0}, {"Bob", 0}, {"Cid", 1}, {"Dee", 2}};
    f.files["Experts/names.tsv"] =
        "# names\nkey\t" +
        Join(std::vector<std::string>(qbtools::kLanguages.begin(), qbtools::kLanguages.end()), '\t') + "\n";
    for (auto& [name, q] : experts) {
      f.files["Experts/names.tsv"] += name;
      for (std::string_view lang : qbtools::kLanguages)
        f.files["Experts/names.tsv"] += "\t" + name + " " + std::string(lang);
      f.files["Experts/names.tsv"] += "\n";
      f.files["Experts/" + name + ".json"] = ExpertJson(name, q, "Science");
      f.pngs.push_back("ExpertIcon/" + name + ".png");
    }
    return f;
  }

  // Applies `change` to record `index` of `cat` in every language.
  void EveryLanguage(const std::string& cat, std::size_t index,
                     const std::function<void(std::vector<std::string>&)>& change) {
    // at() throws if a language has too few records, so a wrong index cannot pass unnoticed.
    for (auto& [lang, recs] : questions[cat]) change(recs.at(index));
  }

  // The order of the steps matters: explicit files replace generated ones, and removals follow
  // once the data files exist. The fixture itself is not changed, so it can be written, altered
  // and written again to another folder.
  void Write(const fs::path& dir) const {
    qbtest::WriteFile(dir / "category.txt", categoryList);
    for (auto& [cat, langs] : questions)
      for (auto& [lang, recs] : langs) {
        std::string text;
        for (auto& r : recs) text += Join(r, '\t') + "\n";
        // The name joins language and category, as in de_Nature. Record i becomes line i + 1 of
        // the text before packing.
        qbtest::WriteFile(dir / "CategoryDic" / (lang + "_" + cat), qbtools::PackQuestionText(text));
      }
    std::string png = qbtest::ReadFileOrEmpty(kRealPng);
    for (auto& p : pngs) qbtest::WriteFile(dir / p, png);
    for (auto& [rel, bytes] : files) qbtest::WriteFile(dir / rel, bytes);
    for (auto& rel : removed) fs::remove(dir / rel);
    for (auto& [rel, bytes] : content) qbtest::WriteFile(dir / "content" / rel, bytes);
    for (auto& [cat, count] : handWritten)
      for (auto& [lang, recs] : questions.at(cat)) {
        std::string text = "# " + cat + ", " + lang + "\n";
        // Copies the same records that went into the packed file, so the two agree. A count larger
        // than the number of records is cut to what there is.
        for (std::size_t i = 0; i < count && i < recs.size(); ++i) text += Join(recs[i], '\t') + "\n";
        qbtest::WriteFile(dir / "content/questions" / cat / (lang + ".tsv"), text);
      }
  }
  fs::path ContentDir(const fs::path& dir) const {
    // An empty path has the folder checked without content sources; setting either member brings
    // them in.
    return content.empty() && handWritten.empty() ? fs::path() : dir / "content";
  }
  // Every record of every category hand-written.
  void AllHandWritten() {
    // The counts are taken from the first language at the time of the call, so call this while all
    // languages have the same number of records.
    for (auto& [cat, langs] : questions) handWritten[cat] = langs.begin()->second.size();
  }
};

std::string Describe(const qbtools::Findings& f) {
  std::string s;
  for (auto& i : f.items()) s += qbtools::Format(i) + "\n";
  return s;
}

TEST(DataCheck, GoodFolderPassesWithoutFindings) {
  ASSERT_TRUE(fs::exists(kRealPng));
  // The first pass checks the data alone, the second also has all records as hand-written sources,
  // which brings the authoring rules into play.
  for (bool sources : {false, true}) {
    TempDir dir;
    DataFixture fx = DataFixture::Good();
    if (sources) fx.AllHandWritten();
    fx.Write(dir.path());
    qbtools::Findings f = qbtools::CheckDataFolder(dir.path(), fx.ContentDir(dir.path()));
    EXPECT_EQ(f.errors(), 0) << Describe(f);
    // Warnings must be absent too, so a finding in a broken case can be put down to that case's
    // own change.
    EXPECT_EQ(f.warnings(), 0) << Describe(f);
  }
}

struct BrokenCase {
  // Also becomes the test's name, with other characters than letters and digits turned into
  // underscores; names must still differ after that.
  const char* name;
  std::function<void(DataFixture&)> breakIt;
  const char* where;    // the finding must name this place
  const char* message;  // ... and say this
  int onlyErrors = 0;   // when set: the fault is reported this many times, without knock-on errors
};

// GoogleTest finds this through the argument's type and prints the case name; otherwise it would
// dump the bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenData : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenData, FailsNamingTheFault) {
  const BrokenCase& c = GetParam();
  DataFixture fx = DataFixture::Good();
  // The change is made in memory, before anything is written, so it can touch records, whole files
  // or the removal list alike.
  c.breakIt(fx);
  TempDir dir;
  fx.Write(dir.path());
  qbtools::Findings f = qbtools::CheckDataFolder(dir.path(), fx.ContentDir(dir.path()));
  ASSERT_GE(f.errors(), 1) << c.name;
  bool found = false;
  // One finding has to match in all three respects. A warning with the right text does not count,
  // nor do place and message spread over two findings.
  for (auto& i : f.items())
    found = found ||
            (i.error && i.where.find(c.where) != std::string::npos && i.message.find(c.message) != std::string::npos);
  EXPECT_TRUE(found) << "expected an error at " << c.where << " saying " << c.message << "\ngot:\n" << Describe(f);
  if (c.onlyErrors) { EXPECT_EQ(f.errors(), c.onlyErrors) << Describe(f); }
}

// Replaces the first `from` after the line starting with `key` in the interface texts.
void EditUiText(DataFixture& f, const std::string& key, const std::string& from, const std::string& to) {
  std::string& t = f.files["ui_texts.tsv"];
  // The newline and tab around the key make it match the whole first column. For an unknown key
  // the search below starts at npos, finds nothing and fails the assertion.
  const std::size_t line = t.find("\n" + key + "\t");
  // The search does not stop at the end of the row, so `from` must be text that occurs in the
  // wanted row.
  const std::size_t at = t.find(from, line);
  ASSERT_NE(at, std::string::npos);
  t.replace(at, from.size(), to);
}

// Line numbers in the expected places start at 1 and record indexes at 0, so a change to record 7
// of French History is reported at fr_History:8.
const BrokenCase kBrokenCases[] = {
    {"ui text row short of a language",
     [](DataFixture& f) {
       std::string& t = f.files["ui_texts.tsv"];
       const std::size_t line = t.find("\nLevel\t");
       // Cuts from the last tab of the row up to its newline, which drops the last field and
       // leaves 13 of 14. The positions are all worked out before erase() runs; `line + 1` steps
       // over the newline that begins the match.
       t.erase(t.rfind('\t', t.find('\n', line + 1)), t.find('\n', line + 1) - t.rfind('\t', t.find('\n', line + 1)));
     },
     "ui_texts.tsv:4", "13 fields where the header has 14", 1},
    {"ui text losing a placeholder",
     [](DataFixture& f) { EditUiText(f, "NextCategory", "Level {1} freigeschaltet", "Level freigeschaltet"); },
     "ui_texts.tsv:24", "key NextCategory, de: markup or placeholders differ from English", 1},
    {"ui text losing its markup",
     [](DataFixture& f) { EditUiText(f, "NextCategory", "\t<color=#9E17A4>{0}</color> wird", "\t{0} wird"); },
     "ui_texts.tsv:24", "markup or placeholders differ", 1},
    {"ui texts missing", [](DataFixture& f) { f.files.erase("ui_texts.tsv"); }, "ui_texts.tsv",
     "missing: the interface texts", 1},
    {"language list with an unknown code",
     [](DataFixture& f) {
       std::string& t = f.files["languages.tsv"];
       // Four characters are replaced by four: newline, two letters, tab. The number of rows stays
       // the same and only the code is unknown.
       t.replace(t.find("\nsv\t"), 4, "\nse\t");
     },
     "languages.tsv", "the language codes differ", 1},
    {"missing language file", [](DataFixture& f) { f.questions["Nature"].erase("sv"); }, "CategoryDic/sv_Nature",
     "has no question file for language sv", 1},
    {"language short of a question", [](DataFixture& f) { f.questions["Nature"]["de"].pop_back(); },
     "CategoryDic/de_Nature", "holds 19 questions where CategoryDic/en_Nature holds 20; question ids differ", 1},
    {"id set mismatch", [](DataFixture& f) { f.questions["Science"]["de"][5][0] = "3999"; }, "CategoryDic/de_Science",
     "missing 3006; not in en: 3999", 1},
    {"ids out of order",
     [](DataFixture& f) { std::swap(f.questions["Science"]["pl"][2], f.questions["Science"]["pl"][3]); },
     "CategoryDic/pl_Science:3", "out of order"},
    {"six fields", [](DataFixture& f) { f.questions["History"]["fr"][7].pop_back(); }, "CategoryDic/fr_History:8",
     "has 6 TAB-separated fields", 1},
    {"eight fields", [](DataFixture& f) { f.questions["History"]["fr"][7].push_back("extra"); },
     "CategoryDic/fr_History:8", "has 8 TAB-separated fields"},
    {"right equals wrong", [](DataFixture& f) { f.questions["Nature"]["it"][3][5] = "Right it"; },
     "CategoryDic/it_Nature:4", "right answer equals wrong answer 2", 1},
    {"two equal wrong answers", [](DataFixture& f) { f.questions["Nature"]["es"][0][6] = "Wrong one"; },
     "CategoryDic/es_Nature:1", "wrong answer 1 equals wrong answer 3"},
    {"empty field", [](DataFixture& f) { f.questions["Sport"]["tr"][1][2] = ""; }, "CategoryDic/tr_Sport:2",
     "question is empty"},
    {"carriage return", [](DataFixture& f) { f.questions["Sport"]["en"][19][6] += "\r"; }, "CategoryDic/en_Sport:20",
     "carriage return"},
    {"bad UTF-8", [](DataFixture& f) { f.questions["Sport"]["uk"][4][3] = "\xC3\x28"; }, "CategoryDic/uk_Sport:5",
     "not valid UTF-8", 1},
    {"non-decimal id", [](DataFixture& f) { f.EveryLanguage("Science", 2, [](auto& r) { r[0] = "30x3"; }); },
     "CategoryDic/en_Science:3", "id \"30x3\" is not a decimal whole number"},
    {"repeated id", [](DataFixture& f) { f.EveryLanguage("Science", 4, [](auto& r) { r[0] = "3001"; }); },
     "CategoryDic/en_Science:5", "question id 3001 repeats"},
    {"missing picture", [](DataFixture& f) { f.EveryLanguage("History", 9, [](auto& r) { r[1] = "pic_gone"; }); },
     "_History:10", "picture pic_gone is not in the data", 1},
    {"picture that is not an image",
     [](DataFixture& f) { f.files["Picture/pic_Nature.png"] = "version https://git-lfs"; }, "Picture/pic_Nature.png",
     "is not a readable png image"},
    {"empty line inside a question file",
     [](DataFixture& f) {
       auto& recs = f.questions["Nature"]["nl"];
       recs.insert(recs.begin() + 10, std::vector<std::string>{""});
     },
     "CategoryDic/nl_Nature:11", "empty line ends the records"},
    {"not gzip",
     [](DataFixture& f) { f.files["CategoryDic/pt_Nature"] = "QBQZ\x01\x02\x03\x04not a gzip stream at all"; },
     "CategoryDic/pt_Nature", "gzip"},
    {"category line without two spaces",
     [](DataFixture& f) { f.categoryList = "Science  1\nNature  1\nHistory  1\nSport 3\n"; }, "category.txt:4",
     "lacks the two-space separator"},
    {"category line without level",
     [](DataFixture& f) { f.categoryList = "Science  1\nNature  1\nHistory  1\nSport  \n"; }, "category.txt:4",
     "lacks a numeric unlock level"},
    {"category line with a word for a level",
     [](DataFixture& f) { f.categoryList = "Science  1\nNature  1\nHistory  one\n"; }, "category.txt:3",
     "lacks a numeric unlock level"},
    {"repeated category key",
     [](DataFixture& f) { f.categoryList = "Science  1\nNature  1\nHistory  1\nScience  3\n"; }, "category.txt:4",
     "category key Science repeats"},
    {"only two categories at level 1",
     [](DataFixture& f) { f.categoryList = "Science  1\nNature  1\nHistory  2\nSport  3\n"; }, "category.txt",
     "only 2 categories unlock at level 1"},
    {"unknown category key", [](DataFixture& f) { f.categoryList = "Science  1\nNature  1\nHistory  1\nAnimal  3\n"; },
     "category.txt:4", "unknown category key \"Animal\""},
    {"expert listed twice", [](DataFixture& f) { f.files["Experts/total/2.txt"] = "Dee\nAnn\n"; },
     "Experts/total/2.txt:2", "expert Ann is listed twice (first at Experts/total/0.txt:1)"},
    {"expert without definition", [](DataFixture& f) { f.removed.push_back("Experts/Bob.json"); },
     "Experts/total/0.txt:2", "expert Bob has no definition"},
    {"expert without portrait", [](DataFixture& f) { f.removed.push_back("ExpertIcon/Cid.png"); },
     "Experts/total/1.txt:1", "expert Cid has no portrait", 1},
    {"expert definition with another name",
     [](DataFixture& f) { f.files["Experts/Dee.json"] = ExpertJson("Dea", 2, "Science"); }, "Experts/Dee.json",
     "\"name\" is \"Dea\""},
    {"expert skill in an unknown category",
     [](DataFixture& f) { f.files["Experts/Ann.json"] = ExpertJson("Ann", 0, "Cooking"); }, "Experts/Ann.json",
     "names category \"Cooking\""},
    {"expert definition that is not JSON", [](DataFixture& f) { f.files["Experts/Ann.json"] = "{\"name\": \"Ann\""; },
     "Experts/Ann.json", "is not valid JSON"},
    {"expert list with CRLF", [](DataFixture& f) { f.files["Experts/total/1.txt"] = "Cid\r\n"; },
     "Experts/total/1.txt:1", "CRLF"},
    {"config without a price", [](DataFixture& f) { f.files["Config.json"] = "{\"init_gold_coins\": 200}"; },
     "Config.json", "lacks \"play_coins\"; the game would read it as 0"},
    {"config with a fractional price",
     [](DataFixture& f) {
       std::string& c = f.files["Config.json"];
       // 16 is the length of the text searched for. Should the config no longer contain it, find()
       // returns npos and replace() throws instead of leaving the file intact.
       c.replace(c.find("\"roll_coins\": 10"), 16, "\"roll_coins\": 7.5");
     },
     "Config.json", "\"roll_coins\" is 7.5, not a whole number"},
    {"settings with a malformed key",
     [](DataFixture& f) {
       std::string& s = f.files["settings.json"];
       // Only the 20 characters between the quotes are replaced, so the file is still valid JSON
       // and the fault lies in the key's form alone.
       s.replace(s.find("QUIZBOXPLACEHOLDER00"), 20, "short");
     },
     "settings.json", "\"flurry_api_key\" is \"short\""},
    {"missing category list", [](DataFixture& f) { f.removed.push_back("category.txt"); }, "category.txt",
     "missing: the category list"},
    {"question repeated with its answer",
     [](DataFixture& f) {
       f.EveryLanguage("Nature", 6, [](auto& r) { r[2] = "Вопрос?", r[3] = "Верно"; });
       f.EveryLanguage("Nature", 2, [](auto& r) { r[2] = "Вопрос?", r[3] = "Верно"; });
     },
     "CategoryDic/sv_Nature:7", "with the same right answer (line 3)"},
    {"hand-written question text asked twice",
     [](DataFixture& f) {
       f.AllHandWritten();
       auto& recs = f.questions["History"]["fr"];
       recs[5][2] = recs[2][2];
       // A different right answer keeps this apart from the case before, where question and answer
       // both repeat. Here the text alone is enough, because the records are hand-written.
       recs[5][3] = "Autre";
     },
     "CategoryDic/fr_History:6", "is asked again (line 3)", 1},
    {"right answer the longest option too often",
     [](DataFixture& f) {
       f.AllHandWritten();
       // "Right, and longer" has 17 characters against at most 11 for the wrong answers. Eight of
       // 20 is 40%; another test shows that 35% still passes.
       for (int i = 0; i < 8; ++i) f.questions["Sport"]["pl"][i][3] = "Right, and longer";
     },
     "CategoryDic/pl_Sport", "the right answer is the longest option in 8 of 20 hand-written questions (40%", 1},
    {"one first word too often",
     [](DataFixture& f) {
       f.AllHandWritten();
       // Opening marks and case do not make another word.
       const char* const openings[] = {"¿Qué", "Qué", "qué", "«Qué", "¡Qué", "“Qué"};
       // The six forms differ only in opening marks and case and must be counted as one word,
       // giving 6 of 20 or 30%. Counted apart, none would stand out.
       for (int i = 0; i < 6; ++i)
         f.questions["Science"]["es"][i][2] = std::string(openings[i]) + " pregunta " + std::to_string(i) + "?";
     },
     "CategoryDic/es_Science", "first word \"qué\" starts 6 of 20 hand-written questions (30%", 1},
    {"expert without a name row",
     [](DataFixture& f) {
       std::string& t = f.files["Experts/names.tsv"];
       const std::size_t row = t.find("\nCid\t");
       // Erases from the newline before the row up to the one after it, which stays, so the
       // neighbouring rows remain separate and no blank line is left.
       t.erase(row, t.find('\n', row + 1) - row);
     },
     "Experts/total/1.txt:1", "expert Cid has no row in Experts/names.tsv", 1},
    {"expert name empty in a language",
     [](DataFixture& f) {
       std::string& t = f.files["Experts/names.tsv"];
       // Seven characters, the tab and "Dee sv", shrink to the tab alone. The column is still
       // there but empty, so the row keeps its field count.
       t.replace(t.find("\tDee sv"), 7, "\t");
     },
     "Experts/names.tsv:6", "expert Dee, sv: empty", 1},
    {"Latin word left in a Russian text", [](DataFixture& f) { f.questions["Sport"]["ru"][3][5] = "Algeria"; },
     "CategoryDic/ru_Sport:4", "Latin-script word \"Algeria\" in a ru text", 1},
    {"outdated name as an answer",
     [](DataFixture& f) {
       f.questions["Science"]["de"][8][4] = "Swasiland";
       // Setting a content file also makes ContentDir() return a path, without which the list of
       // names would not be looked at.
       f.content["outdated_names.tsv"] = "de\tSwasiland\tEswatini\n";
     },
     "CategoryDic/de_Science:9", "\"Swasiland\" is an outdated name; today it is \"Eswatini\"", 1},
    {"override that changes nothing",
     [](DataFixture& f) { f.content["geography/names.tsv"] = "country\tde\tfr\tFrankreich\tsays what CLDR says\n"; },
     "content/geography", "country de fr \"Frankreich\": the source already says so"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BrokenData, ::testing::ValuesIn(kBrokenCases), [](const auto& info) {
  // GoogleTest allows only letters, digits and underscores in such names: "bad UTF-8" becomes
  // "bad_UTF_8".
  std::string n = info.param.name;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

TEST(DataCheck, FewQuestionsAndOddOrderOnlyWarn) {
  DataFixture fx = DataFixture::Good();
  // Shortens all languages alike; otherwise the differing ids would be errors and hide the point
  // that a small category only warns.
  for (auto& [lang, recs] : fx.questions["Sport"]) recs.resize(5);
  // Sport at level 6 now stands before History at level 1, which breaks the ascending order while
  // three categories still open at level 1.
  fx.categoryList = "Science  1\nNature  1\nSport  6\nHistory  1\n";
  for (auto& [lang, recs] : fx.questions["History"]) recs[4][2] = fx.questions["Science"][lang][1][2];
  // Latin words a Russian text may keep; chemical symbols, formulas and Roman numerals need no listing.
  fx.questions["Nature"]["ru"][0][2] = "LEGO, Fe, NaCl и XIX век?";
  // Lists LEGO as permitted and, by being set, makes the check read the content folder.
  fx.content["latin_in_cyrillic.txt"] = "LEGO\n";
  TempDir dir;
  fx.Write(dir.path());
  qbtools::Findings f = qbtools::CheckDataFolder(dir.path(), fx.ContentDir(dir.path()));
  EXPECT_EQ(f.errors(), 0) << Describe(f);
  EXPECT_TRUE(f.Mentions("category Sport has only 5 questions", true)) << Describe(f);
  EXPECT_TRUE(f.Mentions("is also asked in Science (CategoryDic/en_Science:2)", true)) << Describe(f);
  EXPECT_TRUE(f.Mentions("not in ascending order", true)) << Describe(f);
}

// The writers' rules hold for the hand-written records only, and a share at the limit passes.
TEST(DataCheck, AuthoringRulesSpareGeneratedRecordsAndAllowTheLimit) {
  DataFixture fx = DataFixture::Good();
  fx.AllHandWritten();
  // Replaces the 20 set just before. Among these 12 an opening word comes at most 3 times (records
  // 0, 5 and 10 for the first), or 25%.
  fx.handWritten["Science"] = 12;  // the last 8 stand for generated questions
  auto longer = [](const std::string& lang) {
    return lang == "ru" || lang == "uk" ? std::string("Верно, и длиннее") : std::string("Right, and longer");
  };
  for (auto& [lang, recs] : fx.questions["Science"])
    for (std::size_t i = 0; i < recs.size(); ++i) {
      if (i >= 12) {
        // One form for all, the right answer always the longest: fine for a generator.
        recs[i][2] = lang == "ru" || lang == "uk" ? "Какой это элемент?" : "Which element is this?";
        // The number keeps the right answers distinct. With one question text for all, equal
        // answers would count as a question repeated with its answer.
        recs[i][3] = longer(lang) + " " + std::to_string(i);
      } else if (i < 4) {
        // The share is taken over the 12 hand-written records. Were the generated 8 counted as
        // well, it would be 12 of 20, or 60%, and the check would fail.
        recs[i][3] = longer(lang);  // 4 of 12: a third
      }
    }
  // Seven is the most that passes here; the broken case with eight of 20 fails.
  for (auto& [lang, recs] : fx.questions["Nature"])
    for (int i = 0; i < 7; ++i) recs[i][3] = longer(lang);  // 7 of 20: 35%
  TempDir dir;
  fx.Write(dir.path());
  qbtools::Findings f = qbtools::CheckDataFolder(dir.path(), fx.ContentDir(dir.path()));
  EXPECT_EQ(f.errors(), 0) << Describe(f);
}

// The executable: exit status and where its messages go, as the build sees them.
TEST(QbCheckTool, ExitStatusFollowsErrors) {
  TempDir good, bad;
  DataFixture fx = DataFixture::Good();
  // Written before the change below, so the two folders differ in a single record.
  fx.Write(good.path());
  fx.questions["Nature"]["id"][2].pop_back();
  fx.Write(bad.path());

  qbtest::RunResult ok = qbtest::Run({QB_CHECK_EXE, good.path().string()});
  EXPECT_EQ(ok.exitCode, 0) << ok.output;
  EXPECT_NE(ok.output.find("0 error(s), 0 warning(s)"), std::string::npos) << ok.output;

  qbtest::RunResult ko = qbtest::Run({QB_CHECK_EXE, bad.path().string()});
  EXPECT_EQ(ko.exitCode, 1) << ko.output;
  EXPECT_NE(ko.output.find("qb_check: error: CategoryDic/id_Nature:3: record has 6 TAB-separated fields"),
            std::string::npos)
      << ko.output;

  // A call without arguments has its own status, so a caller can tell wrong usage (2) from broken
  // data (1).
  EXPECT_EQ(qbtest::Run({QB_CHECK_EXE}).exitCode, 2);
}

}  // namespace
