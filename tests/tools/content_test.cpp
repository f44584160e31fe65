// The committed content sources themselves: category list, packed configuration, settings, the
// sample online configuration and the experts' balance.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "ToolTestUtil.h"
#include "tools/check/DataCheck.h"
#include "tools/common/Content.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Reads the content sources from the source tree and runs the project's own checkers on them, then
// pins single values by reading the JSON directly. The checkers collect problems in a Findings
// list, and a test that expects an empty list prints it through Describe when it fails. Each test
// loads its own text, so this path is all they share and their order does not matter.
const fs::path kContent = QB_CONTENT_SOURCE_DIR;

std::string Describe(const qbtools::Findings& f) {
  std::string s;
  for (auto& i : f.items()) s += qbtools::Format(i) + "\n";
  return s;
}

TEST(ShippedContent, CategoryListUnlocksThreeFirstThenOneAtATime) {
  qbtools::Findings f;
  auto entries = qbtools::CheckCategoryList(qbtest::ReadFileOrEmpty(kContent / "category.txt"), "category.txt", f);
  EXPECT_TRUE(f.items().empty()) << Describe(f);
  // Stops the test on a wrong count, since the loops below index the first three entries without
  // another check.
  ASSERT_EQ(entries.size(), 8u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(entries[i].level, 1) << entries[i].key;
  // At i = 3 the comparison is with the last level 1 entry, so the fourth category needs level 2
  // or more. Equal levels would unlock two at once.
  for (std::size_t i = 3; i < entries.size(); ++i) EXPECT_GT(entries[i].level, entries[i - 1].level) << entries[i].key;
}

// Only a five-star expert can name just the right option, so every category needs one; the
// qualities keep their ceilings (low 3 stars, mid 4, high 5).
TEST(ShippedContent, EveryCategoryHasAFiveStarExpertWithinTheQualityBalance) {
  std::map<std::string, int> best;  // category -> highest maxlevel of any expert
  // q is both the quality and the name of the list that holds its experts, 0.txt to 2.txt.
  for (int q = 0; q < 3; ++q)
    for (const std::string& name :
         qbtools::Split(qbtest::ReadFileOrEmpty(kContent / "experts/total" / (std::to_string(q) + ".txt")), '\n')) {
      if (name.empty()) continue;
      json def = json::parse(qbtest::ReadFileOrEmpty(kContent / "experts" / (name + ".json")));
      ASSERT_EQ(def["quality"], q) << name;
      for (const json& skill : def["skills"]) {
        const int max = skill["maxlevel"];
        // The ceiling follows from the quality: 3 + 0 = 3 stars up to 3 + 2 = 5.
        EXPECT_LE(max, 3 + q) << name << " " << skill["category"];
        // A category seen for the first time starts at 0, so the maximum needs no special case.
        int& b = best[skill["category"].get<std::string>()];
        b = std::max(b, max);
      }
    }
  qbtools::Findings ignored;
  auto entries =
      qbtools::CheckCategoryList(qbtest::ReadFileOrEmpty(kContent / "category.txt"), "category.txt", ignored);
  // With no entries the loop below would pass without checking anything.
  ASSERT_FALSE(entries.empty());
  // A category that no expert covers reads as 0 here and fails like one whose best is too low.
  for (const auto& e : entries) EXPECT_EQ(best[e.key], 5) << e.key;
}

TEST(ShippedContent, PackedConfigurationCarriesTheDefaults) {
  std::string text = qbtest::ReadFileOrEmpty(kContent / "config/Config.json");
  qbtools::Findings f;
  // Runs before the parse and is judged by an EXPECT, so its findings are already reported if
  // json::parse throws.
  qbtools::CheckConfigJson(text, "Config.json", f);
  EXPECT_TRUE(f.items().empty()) << Describe(f);

  json j = json::parse(text);
  const std::pair<const char*, int> defaults[] = {
      {"init_gold_coins", 200},     {"init_energy_coins", 200}, {"play_coins", 10},   {"roll_coins", 10},
      {"expert_coins", 30},         {"remove_coins", 30},       {"change_coins", 30}, {"continue_coins", 20},
      {"video_reward_coins", 20},   {"after_level", 4},         {"every_level", 1},   {"ad_inter_time", 10},
      {"after_level_every_one", 30}};
  // A missing key reads as -1, which no default uses, so it fails as a mismatch.
  for (auto [key, value] : defaults) EXPECT_EQ(j.value(key, -1), value) << key;
  EXPECT_TRUE(j["review_level"].is_array());
  EXPECT_FALSE(j["review_level"].empty());
  // Guarded keys stay out, so the built-in defaults hold offline.
  for (const char* key : {"update_type", "update_times", "update_package", "update_versions", "interad_delay"})
    EXPECT_FALSE(j.contains(key)) << key;
}

TEST(ShippedContent, SampleOnlineConfigurationDiffersFromThePackedOne) {
  std::string online = qbtest::ReadFileOrEmpty(kContent / "server/trivia.json");
  qbtools::Findings f;
  qbtools::CheckConfigJson(online, "server/trivia.json", f);
  EXPECT_TRUE(f.items().empty()) << Describe(f);

  json o = json::parse(online), p = json::parse(qbtest::ReadFileOrEmpty(kContent / "config/Config.json"));
  // The packed values are 10, 10, 200 and 4, pinned in the test above.
  for (const char* key : {"play_coins", "roll_coins", "init_gold_coins", "after_level"})
    EXPECT_NE(o[key], p[key]) << key << " should tell the online copy from the packed one";
  EXPECT_TRUE(o.contains("update_versions"));
  EXPECT_TRUE(o.contains("interad_delay"));
}

TEST(ShippedContent, SettingsAreWellFormedAndOfflineByDefault) {
  std::string text = qbtest::ReadFileOrEmpty(kContent / "settings.json");
  qbtools::Findings f;
  qbtools::CheckSettingsJson(text, "settings.json", f);
  EXPECT_TRUE(f.items().empty()) << Describe(f);
  json j = json::parse(text);
  EXPECT_EQ(j["config_host"], "");
  EXPECT_TRUE(j["picture_host"].get<std::string>().starts_with("https://"));
}

}  // namespace
