/*
 * Frames question text as a header plus one gzip member, validates single records, and reads and
 * writes whole files. Packing and unpacking mirror each other, with the compression itself left to
 * the gzip helpers. RecordProblem takes fields that are already split and builds its verdict from
 * the small string predicates here. The functions share no state, so they can be called in any
 * order.
 */
#include "tools/common/Content.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/common/Gzip.h"

namespace qbtools {

std::string QuestionHeader() {
  std::string h(kQuestionMagic);
  // Shifting emits the lowest byte first whatever the host's byte order: version 1 becomes 01 00
  // 00 00. With the four magic bytes this makes the 8 that kQuestionHeaderSize promises.
  for (int i = 0; i < 4; ++i) h.push_back(static_cast<char>((kQuestionFormatVersion >> (8 * i)) & 0xFF));
  return h;
}

std::string PackQuestionText(std::string_view text) { return QuestionHeader() + GzipCompress(text); }

std::string UnpackQuestionBytes(std::string_view bytes) {
  // Besides giving a clearer message, this keeps substr below from starting past the end, which
  // would throw std::out_of_range.
  if (bytes.size() < kQuestionHeaderSize + 18)  // 18: the smallest possible gzip member
    throw std::runtime_error("file too short for an 8-byte header and a gzip stream (" + std::to_string(bytes.size()) +
                             " bytes)");
  std::size_t trailing = 0;
  std::string text = GzipDecompress(bytes.substr(kQuestionHeaderSize), &trailing);
  if (trailing != 0) throw std::runtime_error(std::to_string(trailing) + " stray bytes after the gzip stream");
  return text;
}

// Decodes each sequence instead of only matching bit patterns, because the range checks need the
// code point. `n` counts continuation bytes: C3 A9 gives n = 1, cp = 3, then (3 << 6) | 0x29 =
// 0xE9.
bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t n;
    char32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if ((c & 0xE0) == 0xC0) {
      n = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      cp = c & 0x07;
    } else return false;
    // i + n is the index of the last continuation byte, so it must lie below size().
    if (i + n >= s.size()) return false;  // sequence runs past the end
    for (std::size_t k = 1; k <= n; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Reject overlong forms, surrogates and values past U+10FFFF.
    if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000)) return false;
    // ED A0 80 decodes to 0xD800 and F4 90 80 80 to 0x110000; both have well-formed bit patterns
    // and are stopped only here.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
    i += n + 1;
  }
  return true;
}

// Sets no upper limit, so a caller must bound the length before converting to an int.
bool IsDecimalWhole(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Keeps empty pieces, so n separators give n + 1 strings: "a,,b" yields three, "" yields one empty
// string, and text ending in a separator ends with an empty piece.
std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t p = s.find(sep, start);
    if (p == std::string_view::npos) {
      out.emplace_back(s.substr(start));
      return out;
    }
    out.emplace_back(s.substr(start, p - start));
    start = p + 1;
  }
}

// `sep` must not be empty: it would match at `start` for ever without advancing.
std::vector<std::string> SplitOn(std::string_view s, std::string_view sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t p = s.find(sep, start);
    if (p == std::string_view::npos) {
      out.emplace_back(s.substr(start));
      return out;
    }
    out.emplace_back(s.substr(start, p - start));
    start = p + sep.size();
  }
}

bool IsPlainName(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// The count is checked first because the later steps index all seven fields, and the per-field
// checks run before fields are compared.
std::optional<std::string> RecordProblem(const std::vector<std::string>& f) {
  static const char* const kNames[kRecordFields] = {
      "id", "picture name", "question", "right answer", "wrong answer 1", "wrong answer 2", "wrong answer 3"};
  if (f.size() != kRecordFields)
    return "has " + std::to_string(f.size()) +
           " TAB-separated fields, expected 7 (id, picture, question, right, three wrong)";
  for (std::size_t i = 0; i < kRecordFields; ++i) {
    const std::string& v = f[i];
    std::string name = kNames[i];
    // Must precede front() and back() below, which need a non-empty string.
    if (v.empty()) return name + " is empty";
    if (v.find('\r') != std::string::npos) return name + " contains a carriage return (CRLF line ends?)";
    if (v.find('\n') != std::string::npos || v.find('\t') != std::string::npos)
      return name + " contains a TAB or line feed";
    if (!IsValidUtf8(v)) return name + " is not valid UTF-8";
    if (v.front() == ' ' || v.back() == ' ')
      return name + " has leading or trailing blanks (\"" + v + "\"), which players cannot see";
  }
  if (!IsDecimalWhole(f[kId])) return "id \"" + f[kId] + "\" is not a decimal whole number";
  if (f[kPicture] != "NONE" && !IsPlainName(f[kPicture]))
    return "picture name \"" + f[kPicture] + "\" must be NONE or letters, digits, '_' and '-' only";
  // Answers are compared byte for byte, so "Paris" and "paris" count as different.
  for (std::size_t w = kWrong1; w <= kWrong3; ++w)
    if (f[w] == f[kRight]) return "right answer equals " + std::string(kNames[w]) + " (\"" + f[w] + "\")";
  for (std::size_t a = kWrong1; a <= kWrong3; ++a)
    for (std::size_t b = a + 1; b <= kWrong3; ++b)
      if (f[a] == f[b]) return std::string(kNames[a]) + " equals " + kNames[b] + " (\"" + f[a] + "\")";
  return std::nullopt;
}

std::optional<std::string> ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  // An empty file sets only the failbit of `ss`, which is not consulted, so the result is an empty
  // string rather than nothing.
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

void WriteFileAtomic(const std::filesystem::path& p, std::string_view bytes) {
  // A bare file name has no parent, and there is then no directory to create.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::filesystem::path tmp = p;
  // Appending to the full name keeps the temporary file in the target's directory, so the rename
  // does not cross file systems.
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  // The block above has ended, so the stream is closed before the file is moved over the target.
  std::filesystem::rename(tmp, p);
}

}  // namespace qbtools
