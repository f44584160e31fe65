// The one UTF-8 decoder: text measurement, drawing and sanitising must agree on what a character is.
// Strict: overlong forms, surrogates, values past U+10FFFF and cut-off sequences are invalid.
#pragma once
#include <string>
#include <string_view>

namespace qb {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point at i into `out` and moves i past it. An invalid sequence answers false,
// sets `out` to U+FFFD and moves i one byte on, so decoding always makes progress.
bool DecodeUtf8(std::string_view s, size_t& i, char32_t& out);
// The same, answering U+FFFD for an invalid sequence.
char32_t NextCodePoint(std::string_view s, size_t& i);
// Appends c as UTF-8 (U+FFFD for a value that is not a scalar value).
void AppendUtf8(std::string& out, char32_t c);
bool IsValidUtf8(std::string_view s);

}  // namespace qb
