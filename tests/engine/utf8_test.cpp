// The one UTF-8 decoder: what is a character, and what is replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Utf8.h"

namespace qb {
namespace {

// Feeds byte strings through the decoder and code points through the encoder and compares the
// results. Decode calls NextCodePoint until the index reaches the end, so each call has to move
// the index forward, on malformed bytes too, or the loop would not stop.
std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) out.push_back(NextCodePoint(s, i));
    return out;
}

TEST(Utf8, StrictDecodingReplacesEveryMalformedByteOnce) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<char32_t> decoded;
    } cases[] = {
        {"ascii and two to four bytes", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {'a', 0xE9, 0x20AC, 0x1F600}},
        {"overlong slash", "\xC0\xAF", {0xFFFD, 0xFFFD}},
        {"overlong three-byte NUL", "\xE0\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
        {"surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
        {"cut off at the end", "x\xE2\x82", {'x', 0xFFFD, 0xFFFD}},
        {"stray continuation", "\x80z", {0xFFFD, 'z'}},
        {"highest scalar", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
    };
    for (auto& c : cases) {
        EXPECT_EQ(Decode(c.bytes), c.decoded) << c.name;
        // The validity check has to agree with the decoder: text is valid exactly when no
        // replacement appears. A case holding a properly encoded U+FFFD would break this
        // comparison.
        EXPECT_EQ(IsValidUtf8(c.bytes), c.decoded.end() == std::find(c.decoded.begin(), c.decoded.end(), 0xFFFD))
            << c.name;
    }
    std::string out;
    // The surrogate and the value past U+10FFFF each come out as EF BF BD.
    for (char32_t c : {char32_t('a'), char32_t(0xE9), char32_t(0xD800), char32_t(0x110000), char32_t(0x1F600)})
        AppendUtf8(out, c);
    EXPECT_EQ(out, "a\xC3\xA9\xEF\xBF\xBD\xEF\xBF\xBD\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace qb
