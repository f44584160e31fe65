// How long a player who answers everything right plays before the game shows a question again.
// The wheel deals three distinct unlocked categories; the player takes one; a level asks three
// questions of it; a category is read in file order, then at random with repeats.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qbtools {

struct SimCategory {
  std::string key;
  int unlockLevel = 1;
  int questions = 0;
};

enum class Pick {
  kRandom,    // any of the three slots, evenly
  kFreshest,  // the slot with the most questions still unread (first slot on ties): the latest repeat
};

struct SimOptions {
  int runs = 1000;
  std::uint64_t seed = 1;
  Pick pick = Pick::kRandom;
  int maxLevel = 1000000;  // a run that gets this far without a repeat reports this level
};

struct SimResult {
  std::vector<int> levels;  // the level of the first repeated question, one per run, ascending
  int median = 0;
  int percentile10 = 0;  // nine runs in ten reach at least this level
  int minimum = 0;
  int maximum = 0;
};

// Throws std::invalid_argument when the wheel could not settle (fewer than three categories at
// level 1) or a category has no questions.
SimResult SimulateFirstRepeat(const std::vector<SimCategory>& categories, const SimOptions& options);

// The categories of a packed data folder: category.txt and the question counts of
// CategoryDic/<lang>_<key>, counted the way the game reads them. Throws std::runtime_error
// naming the file that is missing or unreadable.
std::vector<SimCategory> ReadSimCategories(const std::filesystem::path& data, const std::string& lang);

}  // namespace qbtools
