/*
 * Estimates by repeated random play how soon a question comes round again. ReadSimCategories turns
 * a data folder into categories with unlock levels and question counts, and SimulateFirstRepeat
 * checks such a list, plays it many times through OneRun and summarises the sorted levels. One
 * random generator is threaded through all runs, so each run depends on the draws made before it
 * and a seed reproduces the whole series, not a single run.
 */
#include "tools/sim/RepeatSim.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "tools/common/Content.h"

namespace qbtools {

namespace {

// Three distinct entries in random order, drawn the way the wheel draws them.
std::vector<int> DealThree(const std::vector<int>& unlocked, std::mt19937_64& rng) {
  // Removing each drawn entry from a copy keeps the three distinct. At least three entries are
  // required; the level 1 check in SimulateFirstRepeat guarantees that.
  std::vector<int> rest = unlocked, out;
  while (out.size() < 3) {
    std::uniform_int_distribution<std::size_t> at(0, rest.size() - 1);
    std::size_t k = at(rng);
    out.push_back(rest[k]);
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(k));
  }
  return out;
}

int OneRun(const std::vector<SimCategory>& cats, const SimOptions& options, std::mt19937_64& rng) {
  std::vector<int> read(cats.size(), 0);  // the stored question index of each category
  for (int level = 1; level < options.maxLevel; ++level) {
    std::vector<int> unlocked;
    int fresh = -1;  // the category unlocked at this level and never played
    for (int c = 0; c < static_cast<int>(cats.size()); ++c) {
      if (level < cats[c].unlockLevel) continue;
      unlocked.push_back(c);
      if (level > 1 && cats[c].unlockLevel == level && read[c] < 1) fresh = c;
    }
    std::vector<int> slots = DealThree(unlocked, rng);
    // A newly unlocked category missed by the deal takes the first slot, but only if it is also
    // the last one in the unlocked list.
    if (fresh >= 0 && fresh == unlocked.back() && std::find(slots.begin(), slots.end(), fresh) == slots.end())
      slots[0] = fresh;
    int chosen = slots[0];
    if (options.pick == Pick::kRandom) {
      chosen = slots[std::uniform_int_distribution<int>(0, 2)(rng)];
    } else {
      // The strict comparison keeps the earlier slot on ties.
      for (int c : slots)
        if (cats[c].questions - read[c] > cats[chosen].questions - read[chosen]) chosen = c;
    }
    for (int q = 0; q < 3; ++q) {
      // Checked before each question, so a run can end partway through a level. With 4 questions,
      // the first visit reads 3 and the second reads 1, then returns at its second question.
      if (read[chosen] >= cats[chosen].questions) return level;  // every question was shown: a repeat
      ++read[chosen];
    }
  }
  return options.maxLevel;
}

}  // namespace

SimResult SimulateFirstRepeat(const std::vector<SimCategory>& categories, const SimOptions& options) {
  int atOne = 0;
  for (const SimCategory& c : categories) {
    if (c.questions < 1) throw std::invalid_argument("category " + c.key + " has no questions");
    atOne += c.unlockLevel <= 1;
  }
  if (atOne < 3) throw std::invalid_argument("fewer than three categories unlock at level 1; the wheel cannot settle");
  if (options.runs < 1) throw std::invalid_argument("at least one run");
  SimResult r;
  std::mt19937_64 rng(options.seed);
  for (int i = 0; i < options.runs; ++i) r.levels.push_back(OneRun(categories, options, rng));
  std::sort(r.levels.begin(), r.levels.end());
  const std::size_t n = r.levels.size();
  // Picks an actual run, the lower middle one for an even count: with 1000 runs the median is
  // index 499 and the 10th percentile index 99.
  r.median = r.levels[(n - 1) / 2];
  r.percentile10 = r.levels[(n - 1) / 10];
  r.minimum = r.levels.front();
  r.maximum = r.levels.back();
  return r;
}

std::vector<SimCategory> ReadSimCategories(const std::filesystem::path& data, const std::string& lang) {
  auto list = ReadFile(data / "category.txt");
  if (!list) throw std::runtime_error((data / "category.txt").string() + ": cannot be read");
  std::vector<SimCategory> out;
  for (const std::string& line : Split(*list, '\n')) {
    if (line.empty()) break;  // the game stops at the first empty line too
    std::vector<std::string> parts = SplitOn(line, "  ");
    // A line that does not split into exactly two parts leaves `level` empty. The limit of six
    // digits below keeps std::stoi within int range.
    std::string level = parts.size() == 2 ? parts[1] : "";
    while (!level.empty() && (level.back() == '\r' || level.back() == ' ')) level.pop_back();
    if (!IsDecimalWhole(level) || level.size() > 6)
      throw std::runtime_error((data / "category.txt").string() + ": bad line \"" + line + "\"");
    SimCategory c{parts[0], std::stoi(level), 0};
    const std::filesystem::path file = data / "CategoryDic" / (lang + "_" + c.key);
    auto bytes = ReadFile(file);
    if (!bytes) throw std::runtime_error(file.string() + ": cannot be read");
    for (const std::string& record : Split(UnpackQuestionBytes(*bytes), '\n')) {
      // Records after the first empty one are not counted.
      if (record.empty()) break;
      ++c.questions;
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace qbtools
