/*
 * Checks a data folder step by step and returns the first problem found, or nullopt when every
 * check passes. It tests for the folder, the three text files, and the English question file of
 * the first listed category, whose header must carry the expected mark and version. Only that one
 * question file is opened, so damage in the others goes unnoticed here.
 */
#include "game/core/DataCheck.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qb {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'Q', 'B', 'Q', 'Z'};
constexpr uint32_t kFormatVersion = 1;

// The error_code form returns false on a file system error instead of throwing.
bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

std::optional<std::string> CheckDataFolder(const std::string& dir) {
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec)) return "the folder does not exist";
    const fs::path root(dir);
    for (const char* name : {"category.txt", "languages.tsv", "ui_texts.tsv"})
        if (!IsFile(root / name)) return std::string(name) + " is missing";

    // The first category of the list must have its question files.
    std::ifstream list(root / "category.txt");
    std::string line, first;
    // Blank lines leave first empty, so the loop moves on. Only the first word of the line found
    // is used.
    while (first.empty() && std::getline(list, line)) {
        std::istringstream words(line);
        words >> first;
    }
    if (first.empty()) return "category.txt lists no category";
    const fs::path questions = root / "CategoryDic" / ("en_" + first);
    if (!IsFile(questions)) return "the question files (CategoryDic/en_" + first + ") are missing";
    std::ifstream in(questions, std::ios::binary);
    unsigned char head[8] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // The byte count is tested first, so a file shorter than eight bytes is refused before its
    // header is compared.
    if (in.gcount() != sizeof head || std::memcmp(head, kMagic, sizeof kMagic) != 0)
        return "CategoryDic/en_" + first + " is not a packed question file";
    // Built byte by byte, lowest first, so the result does not depend on the machine's byte order:
    // bytes 1, 0, 0, 0 give 1.
    uint32_t version = uint32_t(head[4]) | uint32_t(head[5]) << 8 | uint32_t(head[6]) << 16 | uint32_t(head[7]) << 24;
    if (version != kFormatVersion)
        return "its question files are of format version " + std::to_string(version) + ", this game reads " +
               std::to_string(kFormatVersion);
    return std::nullopt;
}

std::string DataFolderMessage(const std::string& dir, const std::string& problem) {
    return "quizbox: no usable game data in " + dir + " (" + problem +
           "); build it with \"cmake --build build/release --target qb_data\" or scripts/run, or point --data at "
           "a built data folder";
}

}  // namespace qb
