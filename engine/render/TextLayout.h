// Lays out a Text widget: rich-text runs, per-character font fallback, word wrap, best fit, alignment.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/ui/Graphic.h"

namespace qb {

struct FontFace;

struct TextLayoutParams {
    std::string text;
    std::string font;
    int fontSize = 40;
    bool richText = true, wrap = true, bestFit = false;
    int minSize = 10, maxSize = 300;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float rectW = 0, rectH = 0;  // canvas units
    float scale = 1;             // screen pixels per canvas unit
    bool operator==(const TextLayoutParams&) const = default;

    static TextLayoutParams From(const Text& t, Vec2 rectSize, float scale);
};

// One piece of a line set in one face and colour; positions in pixels from the rect's top-left, y down.
struct TextSegment {
    FontFace* face = nullptr;
    std::string text;
    bool hasColor = false;
    Color color;
    int x = 0, y = 0;  // top-left of the face's line box
    int w = 0, h = 0;
    bool blank = false;  // only spaces: nothing to draw
};

struct TextLayout {
    std::vector<TextSegment> segments;
    int fontSize = 0;  // the size used (best fit may choose another)
    int lines = 0;
    float width = 0, height = 0;  // of the text block, pixels
};

TextLayout LayoutText(const TextLayoutParams& p);

}  // namespace qb
