// Splits a text with <color=#RRGGBB[AA]>, <size=N>, <b>, <i> tags into styled runs.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace qb {

struct TextRun {
    std::string text;
    bool hasColor = false;
    Color color;
    int size = 0;  // 0: the text's own size
    bool bold = false, italic = false;
};

// Unknown or malformed tags are kept as literal text, as the widget would show them.
std::vector<TextRun> ParseRichText(const std::string& text);
// The text without its tags.
std::string StripRichText(const std::string& text);
bool ParseHexColor(const std::string& hex, Color& out);

}  // namespace qb
