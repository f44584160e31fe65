// qb_repeat_sim: the first repeated question on small category sets whose answer can be worked out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ToolTestUtil.h"
#include "tools/common/Content.h"
#include "tools/sim/RepeatSim.h"

namespace fs = std::filesystem;
using qbtest::TempDir;
using qbtools::Pick;
using qbtools::SimCategory;

namespace {

struct SimCase {
  const char* name;
  std::vector<SimCategory> categories;
  Pick pick;
  int median, percentile10, minimum, maximum;
};

// Three categories of three questions: a level uses up one category, so the first repeat comes
// with the first category taken twice. Taking the freshest, that is level 4 every time; taking
// any slot, level 2 in a third of the runs, 3 in four ninths, 4 in two ninths.
// Four questions a category: the second level of a category reads its fourth question, then
// repeats. A fourth category unlocking at level 2 makes the wheel deal three of four: at level 4
// the last fresh one is left out of the deal a quarter of the time. One big category is read to
// its end before the small ones: 306 questions last 102 levels.
const SimCase kCases[] = {
    {"three by three, freshest", {{"A", 1, 3}, {"B", 1, 3}, {"C", 1, 3}}, Pick::kFreshest, 4, 4, 4, 4},
    {"three by three, any slot", {{"A", 1, 3}, {"B", 1, 3}, {"C", 1, 3}}, Pick::kRandom, 3, 2, 2, 4},
    {"four a category", {{"A", 1, 4}, {"B", 1, 4}, {"C", 1, 4}}, Pick::kFreshest, 4, 4, 4, 4},
    {"a fourth category at level 2", {{"A", 1, 3}, {"B", 1, 3}, {"C", 1, 3}, {"D", 2, 3}}, Pick::kFreshest, 5, 4, 4, 5},
    {"one big category among small ones",
     {{"A", 1, 3}, {"B", 1, 3}, {"C", 1, 300}},
     Pick::kFreshest,
     103,
     103,
     103,
     103},
};

TEST(RepeatSim, FirstRepeatOnKnownFixtures) {
  for (const SimCase& c : kCases) {
    qbtools::SimOptions options;
    options.runs = 2000;
    options.seed = 7;
    options.pick = c.pick;
    qbtools::SimResult r = qbtools::SimulateFirstRepeat(c.categories, options);
    EXPECT_EQ(r.median, c.median) << c.name;
    EXPECT_EQ(r.percentile10, c.percentile10) << c.name;
    EXPECT_EQ(r.minimum, c.minimum) << c.name;
    EXPECT_EQ(r.maximum, c.maximum) << c.name;
  }
  // The same seed gives the same runs.
  qbtools::SimOptions options;
  options.runs = 50;
  EXPECT_EQ(qbtools::SimulateFirstRepeat(kCases[1].categories, options).levels,
            qbtools::SimulateFirstRepeat(kCases[1].categories, options).levels);
}

TEST(RepeatSim, RefusesDataTheWheelCannotPlay) {
  qbtools::SimOptions options;
  EXPECT_THROW(qbtools::SimulateFirstRepeat({{"A", 1, 3}, {"B", 1, 3}, {"C", 2, 3}}, options), std::invalid_argument);
  EXPECT_THROW(qbtools::SimulateFirstRepeat({{"A", 1, 3}, {"B", 1, 3}, {"C", 1, 0}}, options), std::invalid_argument);
}

// The executable over a packed data folder, as it runs on the real data.
TEST(RepeatSimTool, ReadsAPackedFolder) {
  TempDir dir;
  qbtest::WriteFile(dir.path() / "category.txt", "A  1\nB  1\nC  1\n\nD  1\n");  // D is past the end
  for (const char* cat : {"A", "B", "C"}) {
    std::string text;
    for (int i = 0; i < 3; ++i) text += std::to_string(i) + "\tNONE\tQ?\tR\tW1\tW2\tW3\n";
    qbtest::WriteFile(dir.path() / "CategoryDic" / (std::string("de_") + cat), qbtools::PackQuestionText(text + "\n"));
  }
  qbtest::RunResult ok = qbtest::Run({QB_REPEAT_SIM_EXE, dir.path().string(), "--lang", "de", "--pick", "freshest"});
  EXPECT_EQ(ok.exitCode, 0) << ok.output;
  EXPECT_NE(ok.output.find("A: 3 questions, unlocked at level 1"), std::string::npos) << ok.output;
  EXPECT_NE(ok.output.find("first repeat: median level 4, 10th percentile 4"), std::string::npos) << ok.output;

  qbtest::RunResult missing = qbtest::Run({QB_REPEAT_SIM_EXE, dir.path().string()});  // no "en" files
  EXPECT_EQ(missing.exitCode, 1) << missing.output;
  EXPECT_NE(missing.output.find("CategoryDic/en_A: cannot be read"), std::string::npos) << missing.output;
  EXPECT_EQ(qbtest::Run({QB_REPEAT_SIM_EXE, dir.path().string(), "--runs", "many"}).exitCode, 2);
}

}  // namespace
