// qb_flags on the real Debian data: one sound question per usable flag, the same questions in
// all 13 languages, and an account of every flag it left out.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ToolTestUtil.h"
#include "tools/common/Content.h"
#include "tools/flags/FlagQuestions.h"
#include "tools/flags/MoCatalog.h"

namespace fs = std::filesystem;

namespace {

const fs::path kIsoJson = "/usr/share/iso-codes/json/iso_3166-1.json";
const fs::path kFlags = "/usr/share/iso-flags-png-320x240";

std::vector<std::vector<std::string>> Records(const fs::path& tsv) {
  std::vector<std::vector<std::string>> out;
  std::istringstream in(qbtest::ReadFileOrEmpty(tsv));
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') out.push_back(qbtools::Split(line, '\t'));
  return out;
}

class FlagGenerator : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new qbtest::TempDir();
    qbtest::WriteFile(dir_->path() / "pictures" / "flag_zz.png", "stale");
    qbtest::WriteFile(dir_->path() / "pictures" / "keep_me.png", "not ours");
    run_ = new qbtest::RunResult(Generate(dir_->path()));
  }
  static void TearDownTestSuite() {
    delete run_;
    delete dir_;
  }
  static qbtest::RunResult Generate(const fs::path& into) {
    return qbtest::Run({QB_FLAGS_EXE, "--verbose", "--iso-json", kIsoJson.string(), "--flags-dir", kFlags.string(),
                        "--out-questions", (into / "questions").string(), "--out-pictures",
                        (into / "pictures").string(), "--stamp", (into / "stamp").string()});
  }
  static qbtest::TempDir* dir_;
  static qbtest::RunResult* run_;
};
qbtest::TempDir* FlagGenerator::dir_ = nullptr;
qbtest::RunResult* FlagGenerator::run_ = nullptr;

TEST_F(FlagGenerator, SoundQuestionsInEveryLanguage) {
  ASSERT_EQ(run_->exitCode, 0) << run_->output;
  const fs::path q = dir_->path() / "questions";
  auto en = Records(q / "en.tsv");
  ASSERT_FALSE(en.empty());

  // country name -> id, per language, to map options back to countries
  std::map<std::string, std::map<std::string, std::string>> idByName;
  std::map<std::string, std::vector<std::vector<std::string>>> all;
  for (std::string_view l : qbtools::kLanguages) {
    std::string lang(l);
    all[lang] = Records(q / (lang + ".tsv"));
    ASSERT_EQ(all[lang].size(), en.size()) << lang;
    for (std::size_t i = 0; i < en.size(); ++i) {
      const auto& r = all[lang][i];
      ASSERT_EQ(r.size(), 7u) << lang << " record " << i;
      EXPECT_EQ(r[0], en[i][0]) << lang << ": same ids in the same order";
      EXPECT_EQ(r[1], en[i][1]) << lang;
      EXPECT_EQ(r[2], qbtools::FlagQuestionText(lang)) << lang;
      auto problem = qbtools::RecordProblem(r);
      EXPECT_FALSE(problem) << lang << " " << r[0] << ": " << problem.value_or("");
      idByName[lang][r[3]] = r[0];
    }
  }
  // The three wrong options are other countries that have questions, the same ones everywhere.
  for (std::size_t i = 0; i < en.size(); ++i) {
    std::set<std::string> wrongIds;
    for (int w = 4; w < 7; ++w) wrongIds.insert(idByName["en"].at(en[i][w]));
    EXPECT_EQ(wrongIds.size(), 3u);
    EXPECT_FALSE(wrongIds.count(en[i][0]));
    for (auto& [lang, recs] : all) {
      std::set<std::string> here;
      for (int w = 4; w < 7; ++w) {
        auto it = idByName[lang].find(recs[i][w]);
        ASSERT_NE(it, idByName[lang].end()) << lang << ": option " << recs[i][w] << " is no country's name";
        here.insert(it->second);
      }
      EXPECT_EQ(here, wrongIds) << lang << " question " << en[i][0];
    }
  }
}

TEST_F(FlagGenerator, AccountsForEveryFlagAndShipsItsPicture) {
  ASSERT_EQ(run_->exitCode, 0) << run_->output;
  auto iso = nlohmann::json::parse(qbtest::ReadFileOrEmpty(kIsoJson));
  std::map<std::string, std::string> a2ByNumeric;
  std::set<std::string> flagged;
  for (auto& c : iso["3166-1"]) {
    std::string a2 = c["alpha_2"];
    for (char& ch : a2) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    a2ByNumeric[c["numeric"]] = a2;
    if (fs::exists(kFlags / (a2 + ".png"))) flagged.insert(a2);
  }
  std::set<std::string> asked, leftOut;
  std::set<std::string> pictures;
  for (auto& r : Records(dir_->path() / "questions" / "en.tsv")) {
    int numeric = std::stoi(r[0]) - qbtools::kGeographyIdBase;
    char num[16];
    std::snprintf(num, sizeof num, "%03d", numeric);
    ASSERT_TRUE(a2ByNumeric.count(num)) << r[0];
    std::string a2 = a2ByNumeric[num];
    EXPECT_EQ(r[1], "flag_" + a2);
    EXPECT_TRUE(asked.insert(a2).second) << "two questions on " << a2;
    std::string png = qbtest::ReadFileOrEmpty(dir_->path() / "pictures" / (r[1] + ".png"));
    EXPECT_EQ(png, qbtest::ReadFileOrEmpty(kFlags / (a2 + ".png"))) << r[1];
    EXPECT_TRUE(pictures.insert(png).second) << r[1] << " is byte for byte another question's flag";
  }
  std::istringstream out(run_->output);
  std::string line;
  while (std::getline(out, line))
    if (line.starts_with("qb_flags: left out ")) leftOut.insert(line.substr(19, 2));
  for (const std::string& a2 : flagged)
    EXPECT_TRUE(asked.count(a2) != leftOut.count(a2)) << a2 << " must be asked or left out with a reason, not both";
  // French overseas territories fly the French flag in this set: France keeps the question.
  EXPECT_TRUE(asked.count("fr"));
  EXPECT_TRUE(leftOut.count("gp"));

  EXPECT_FALSE(fs::exists(dir_->path() / "pictures" / "flag_zz.png")) << "stale flag pictures are removed";
  EXPECT_TRUE(fs::exists(dir_->path() / "pictures" / "keep_me.png")) << "other pictures are left alone";
}

TEST_F(FlagGenerator, NoLookAlikeFlagAmongTheOptions) {
  // Indonesia and Monaco differ only in proportions, which a 320x240 picture does not show.
  for (auto& r : Records(dir_->path() / "questions" / "en.tsv")) {
    if (r[3] == "Indonesia") {
      for (int w = 4; w < 7; ++w) EXPECT_NE(r[w], "Monaco");
    }
    if (r[3] == "Monaco") {
      for (int w = 4; w < 7; ++w) EXPECT_NE(r[w], "Indonesia");
    }
  }
}

TEST_F(FlagGenerator, SameInputSameOutput) {
  qbtest::TempDir again;
  ASSERT_EQ(Generate(again.path()).exitCode, 0);
  for (std::string_view l : qbtools::kLanguages) {
    std::string f = std::string(l) + ".tsv";
    EXPECT_EQ(qbtest::ReadFileOrEmpty(again.path() / "questions" / f),
              qbtest::ReadFileOrEmpty(dir_->path() / "questions" / f))
        << f;
  }
}

TEST(MoCatalog, ReadsRealCatalogsAndRefusesBrokenOnes) {
  auto de = qbtools::LoadMoCatalog("/usr/share/locale/de/LC_MESSAGES/iso_3166-1.mo");
  EXPECT_EQ(de.at("Germany"), "Deutschland");
  EXPECT_FALSE(de.count(""));  // the header entry is not a name

  std::string bytes = qbtest::ReadFileOrEmpty("/usr/share/locale/de/LC_MESSAGES/iso_3166-1.mo");
  EXPECT_THROW(qbtools::ParseMoCatalog(bytes.substr(0, 200)), std::runtime_error);
  EXPECT_THROW(qbtools::ParseMoCatalog(std::string(64, 'x')), std::runtime_error);
  EXPECT_THROW(qbtools::ParseMoCatalog(""), std::runtime_error);
}

}  // namespace
