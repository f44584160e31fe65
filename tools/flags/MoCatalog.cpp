/*
 * Turns the bytes of a compiled catalog into a map from source string to translation.
 * LoadMoCatalog reads the file and hands its bytes to ParseMoCatalog, which checks the header and
 * then walks two parallel tables, where entry i of one is the original and entry i of the other
 * its translation. Reads go through helpers that check bounds and throw, so a damaged file ends in
 * an exception and not a partial map.
 */
#include "tools/flags/MoCatalog.h"

#include <cstdint>
#include <stdexcept>

#include "tools/common/Content.h"

namespace qbtools {

std::unordered_map<std::string, std::string> ParseMoCatalog(std::string_view b, bool withContext) {
  if (b.size() < 20) throw std::runtime_error("too short for a .mo header");
  auto raw = [&](std::size_t off) -> std::uint32_t {
    if (off + 4 > b.size()) throw std::runtime_error("offset past the end of the catalog");
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[off])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[off + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[off + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[off + 3])) << 24;
  };
  // The magic tells the byte order the catalog was written in.
  bool swap;
  std::uint32_t magic = raw(0);
  if (magic == 0x950412deu) swap = false;
  else if (magic == 0xde120495u) swap = true;
  else throw std::runtime_error("not a .mo catalog (bad magic)");
  auto u32 = [&](std::size_t off) {
    std::uint32_t v = raw(off);
    // Reverses the four bytes: a stored 0xde120495 becomes 0x950412de.
    if (swap) v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    return v;
  };
  std::uint32_t revisionMajor = u32(4) >> 16;
  if (revisionMajor > 1) throw std::runtime_error("unsupported .mo revision");
  std::uint32_t n = u32(8), origTable = u32(12), transTable = u32(16);
  // Each string needs an 8-byte entry in both tables, so a 1600-byte file holds at most 100.
  // Checking this first keeps a corrupt count from reaching reserve below.
  if (n > b.size() / 16) throw std::runtime_error("string count larger than the file");
  auto str = [&](std::uint32_t table, std::uint32_t i) {
    // The ull constant makes the offset 64-bit, so a large table offset cannot wrap round and pass
    // the bounds check.
    std::uint32_t len = u32(table + 8ull * i), off = u32(table + 8ull * i + 4);
    if (static_cast<std::uint64_t>(off) + len > b.size())
      throw std::runtime_error("string past the end of the catalog");
    return b.substr(off, len);
  };
  std::unordered_map<std::string, std::string> out;
  out.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    std::string_view id = str(origTable, i), tr = str(transTable, i);
    if (id.empty()) continue;                                                 // the catalog's own header entry
    if (!withContext && id.find('\x04') != std::string_view::npos) continue;  // msgctxt entry
    // A NUL separates plural forms; without one, find gives npos and the whole string stays.
    id = id.substr(0, id.find('\0'));
    tr = tr.substr(0, tr.find('\0'));
    // Untranslated entries are dropped, so a lookup misses instead of finding an empty name.
    if (tr.empty()) continue;
    out.emplace(std::string(id), std::string(tr));
  }
  return out;
}

std::unordered_map<std::string, std::string> LoadMoCatalog(const std::filesystem::path& path, bool withContext) {
  auto bytes = ReadFile(path);
  if (!bytes) throw std::runtime_error("cannot read " + path.string());
  try {
    return ParseMoCatalog(*bytes, withContext);
  } catch (const std::exception& e) { throw std::runtime_error(path.string() + ": " + e.what()); }
}

}  // namespace qbtools
