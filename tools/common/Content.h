// What every content tool agrees on: languages, category keys, the question record and the
// packed question file (8-byte header, then gzip of TAB-separated lines).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/Languages.h"

namespace qbtools {

// kLanguages: the codes of content/languages.tsv, in its order.

// The keys the interface can name (the localisation table has exactly these).
inline constexpr std::array<std::string_view, 8> kCategoryKeys = {"Society", "Tv",      "Science", "Nature",
                                                                  "Culture", "History", "Sport",   "Geography"};

inline constexpr std::size_t kRecordFields = 7;
enum Field : std::size_t { kId = 0, kPicture, kQuestion, kRight, kWrong1, kWrong2, kWrong3 };

// Header of our question files: magic, then the format version as little-endian uint32.
// Readers skip these 8 bytes unread; the magic only helps a human with a hex dump.
inline constexpr std::string_view kQuestionMagic = "QBQZ";
inline constexpr std::uint32_t kQuestionFormatVersion = 1;
inline constexpr std::size_t kQuestionHeaderSize = 8;

std::string QuestionHeader();
// Header + gzip of `text`.
std::string PackQuestionText(std::string_view text);
// Drops the header and inflates the rest; throws std::runtime_error when the bytes are too short
// or not a gzip stream, or when bytes follow the gzip member.
std::string UnpackQuestionBytes(std::string_view bytes);

bool IsValidUtf8(std::string_view s);
bool IsDecimalWhole(std::string_view s);  // one or more ASCII digits, nothing else
std::vector<std::string> Split(std::string_view s, char sep);
std::vector<std::string> SplitOn(std::string_view s, std::string_view sep);

// The first fault of a record as a short sentence, or nothing when the record is sound.
std::optional<std::string> RecordProblem(const std::vector<std::string>& fields);

// Picture names become file names and the tail of a download address, so keep them plain.
bool IsPlainName(std::string_view s);

std::optional<std::string> ReadFile(const std::filesystem::path& p);
// Writes through a temporary file and a rename, so a failed run never leaves half a file.
void WriteFileAtomic(const std::filesystem::path& p, std::string_view bytes);

}  // namespace qbtools
