/*
 * Converts between UTF-8 bytes and code points. DecodeUtf8 does all the checking, and the other
 * two readers wrap it. It reads s[i] untested, so callers must keep i below s.size().
 */
#include "engine/core/Utf8.h"

namespace qb {

bool DecodeUtf8(std::string_view s, size_t& i, char32_t& out) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        out = b0;
        return true;
    }
    // The lead byte's high bits give the length and its low bits start the value. A stray
    // continuation byte such as 0x80 matches no pattern and leaves len at 0.
    int len = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) len = 2, cp = b0 & 0x1F;
    else if ((b0 & 0xF0) == 0xE0) len = 3, cp = b0 & 0x0F;
    else if ((b0 & 0xF8) == 0xF0) len = 4, cp = b0 & 0x07;
    auto invalid = [&] {
        // One byte, not len: after C3 41 gives U+FFFD, the 'A' is still decoded.
        ++i;
        out = kReplacementCharacter;
        return false;
    };
    if (len == 0 || i + size_t(len) > s.size()) return invalid();
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + size_t(k)]);
        if ((b & 0xC0) != 0x80) return invalid();
        // Each continuation byte adds six bits: C3 A9 starts with 3, then (3 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Smallest value that needs each length, indexed by len. C0 80 decodes to 0, below 0x80, so it
    // is refused as overlong.
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return invalid();
    i += size_t(len);
    out = cp;
    return true;
}

char32_t NextCodePoint(std::string_view s, size_t& i) {
    char32_t c = 0;
    DecodeUtf8(s, i, c);
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementCharacter;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    char32_t c = 0;
    while (i < s.size())
        if (!DecodeUtf8(s, i, c)) return false;
    return true;
}

}  // namespace qb
