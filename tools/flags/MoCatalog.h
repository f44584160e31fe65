// Reader for gettext's compiled message catalogs (.mo), enough for iso-codes' country names and KDE's atlas and element catalogs.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qbtools {

// msgid -> msgstr; plural entries keep their first forms. Entries with a context are skipped, or
// with `withContext` kept under "context\x04msgid". Throws std::runtime_error on a file that is
// not a well-formed catalog.
std::unordered_map<std::string, std::string> ParseMoCatalog(std::string_view bytes, bool withContext = false);
std::unordered_map<std::string, std::string> LoadMoCatalog(const std::filesystem::path& path, bool withContext = false);

}  // namespace qbtools
