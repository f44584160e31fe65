// Reader for gettext's compiled message catalogs (.mo), enough for iso-codes' country names.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qbtools {

// msgid -> msgstr. Entries with a context are skipped; plural entries keep their first forms.
// Throws std::runtime_error on a file that is not a well-formed catalog.
std::unordered_map<std::string, std::string> ParseMoCatalog(std::string_view bytes);
std::unordered_map<std::string, std::string> LoadMoCatalog(const std::filesystem::path& path);

}  // namespace qbtools
