// Text measurement in canvas units for game code, through the same fonts the renderer draws with.
// Works headless: fonts load without a window.
#pragma once
#include <string>

namespace qb {

// Width of text set in font at size (canvas units at the reference scale); rich-text tags are
// stripped, characters the font lacks are measured in the fallback font.
float MeasureTextWidth(const std::string& font, int size, const std::string& text);
// Horizontal advance of one character (a Unicode code point), with the same fallback.
float CharacterAdvance(const std::string& font, int size, char32_t character, bool bold = false, bool italic = false);
// True when the font or its fallback can draw the character.
bool FontHasCharacter(const std::string& font, char32_t character);

}  // namespace qb
