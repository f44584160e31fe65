// Whether a folder holds packed game data this build can read, checked before anything starts:
// without it the game would open grey and unplayable.
#pragma once
#include <optional>
#include <string>

namespace qb {

// What is wrong with the data folder, in a few words ("category.txt is missing"); nothing when
// it holds the category list, both text tables and question files of the format this game reads.
std::optional<std::string> CheckDataFolder(const std::string& dir);

// The one line a player sees when the data folder is unusable.
std::string DataFolderMessage(const std::string& dir, const std::string& problem);

}  // namespace qb
