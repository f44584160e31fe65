/*
 * Turns a string and its style settings into segments placed in screen pixels. LayoutText chooses
 * the font size and calls LayoutAt once, or several times for best fit. LayoutAt cuts the styled
 * runs into word, space and newline tokens, measures them, fills lines, joins neighbouring pieces
 * into segments and finally shifts these by the alignment. Faces come from the shared font library
 * and travel as plain pointers, which the layout does not own.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Fonts.h"
#include "engine/ui/RichText.h"

namespace qb {

// Layout reads the widget only through this copy, so a new Text field that affects layout has to
// be added here too.
TextLayoutParams TextLayoutParams::From(const Text& t, Vec2 rectSize, float scale) {
    TextLayoutParams p;
    p.text = t.text;
    p.font = t.font;
    p.fontSize = t.fontSize;
    p.richText = t.richText;
    p.wrap = t.wrap;
    p.bestFit = t.bestFit;
    p.minSize = t.minSize;
    p.maxSize = t.maxSize;
    p.lineSpacing = t.lineSpacing;
    p.alignment = t.alignment;
    p.rectW = rectSize.x;
    p.rectH = rectSize.y;
    p.scale = scale;
    return p;
}

namespace {

struct Style {
    FontFace* face = nullptr;
    bool hasColor = false;
    Color color;
};

struct Piece {
    // Index into LayoutAt's styles; the piece's face can differ from that style's face when a
    // fallback supplies the character.
    int style = 0;
    FontFace* face = nullptr;
    std::string text;
    int w = 0;
};

enum class Kind { Word, Space, Newline };

struct Token {
    Kind kind = Kind::Word;
    std::vector<Piece> pieces;
    int w = 0;
};

struct Line {
    std::vector<Piece> pieces;
    int w = 0;
    // Set by any appended piece, indenting spaces included.
    bool hasContent = false;
    bool afterWrap = false;
};

void AddChar(std::vector<Piece>& pieces, int style, FontFace* face, char32_t c) {
    // A piece grows only while style and face both match, so one face can measure its whole text.
    if (pieces.empty() || pieces.back().style != style || pieces.back().face != face)
        pieces.push_back({style, face, {}, 0});
    AppendUtf8(pieces.back().text, c);
}

bool SameColor(const Style& a, const Style& b) {
    // The colour value is ignored when neither side has one set.
    return a.hasColor == b.hasColor && (!a.hasColor || a.color == b.color);
}

struct Attempt {
    TextLayout layout;
    bool fits = false;
};

Attempt LayoutAt(const TextLayoutParams& p, int size) {
    Attempt out;
    out.layout.fontSize = size;
    FontLibrary& lib = FontLibrary::Shared();
    auto pixels = [&](float units) { return std::max(1, int(std::lround(units * p.scale))); };
    FontFace* base = lib.Face(p.font, pixels(float(size)));
    // Without a usable base face the result has no segments, zero lines and does not fit.
    if (!base || !base->font) return out;

    std::vector<TextRun> runs;
    if (p.richText) runs = ParseRichText(p.text);
    else {
        runs.emplace_back();
        runs.back().text = p.text;
    }
    // Sizes set inside the text shrink along with best fit: at fontSize 40 tried at 20 the ratio
    // is 0.5, so a run of size 60 is set at 30.
    float ratio = p.fontSize > 0 ? float(size) / float(p.fontSize) : 1.f;

    std::vector<Style> styles;
    std::vector<Token> tokens;
    for (auto& run : runs) {
        Style st;
        st.face = run.size > 0 || run.bold || run.italic
                      ? lib.Face(p.font, pixels(run.size > 0 ? run.size * ratio : float(size)), run.bold, run.italic)
                      : base;
        if (!st.face) st.face = base;
        st.hasColor = run.hasColor;
        st.color = run.color;
        int si = int(styles.size());
        styles.push_back(st);
        for (size_t i = 0; i < run.text.size();) {
            char32_t c = NextCodePoint(run.text, i);
            if (c == '\r') continue;
            if (c == '\t') c = ' ';
            Kind k = c == '\n' ? Kind::Newline : c == ' ' ? Kind::Space : Kind::Word;
            if (k == Kind::Newline) {
                tokens.push_back({Kind::Newline, {}, 0});
                continue;
            }
            // Tokens continue across runs, so a word that is partly bold still wraps as one word.
            if (tokens.empty() || tokens.back().kind != k) tokens.push_back({k, {}, 0});
            AddChar(tokens.back().pieces, si, k == Kind::Space ? st.face : lib.FaceFor(st.face, c), c);
        }
    }
    // Measured only now, because a token's pieces can still grow until all runs are read.
    for (auto& t : tokens)
        for (auto& pc : t.pieces) {
            pc.w = pc.face->Measure(pc.text);
            t.w += pc.w;
        }

    const float inf = std::numeric_limits<float>::infinity();
    // Without wrapping or a positive width the limit is infinite, and only newlines break lines.
    float maxW = p.wrap && p.rectW > 0 ? p.rectW * p.scale : inf;
    std::vector<Line> lines(1);
    // Spaces wait here until a word follows; those before a line break or the end of the text are
    // dropped and cannot push aligned text sideways.
    std::vector<Piece> pending;
    int pendingW = 0;
    auto newLine = [&](bool wrapped) {
        lines.push_back({});
        lines.back().afterWrap = wrapped;
        pending.clear();
        pendingW = 0;
    };
    auto append = [&](Line& l, const Piece& pc) {
        if (!l.pieces.empty() && l.pieces.back().style == pc.style && l.pieces.back().face == pc.face)
            l.pieces.back().text += pc.text;
        else l.pieces.push_back(pc);
        l.w += pc.w;
        l.hasContent = true;
    };
    for (auto& t : tokens) {
        if (t.kind == Kind::Newline) {
            newLine(false);
            continue;
        }
        if (t.kind == Kind::Space) {
            // Spaces where a line wrapped are dropped; at a paragraph's start they indent.
            if (lines.back().afterWrap && !lines.back().hasContent) continue;
            for (auto& pc : t.pieces) pending.push_back(pc);
            pendingW += t.w;
            continue;
        }
        // With a limit of 100, a line of 60, a space of 10 and a word of 40 make 110, so the word
        // starts a new line. An empty line never wraps here, even when an indent is pending; an
        // overrun then goes to the character split below.
        if (lines.back().hasContent && float(lines.back().w + pendingW + t.w) > maxW) newLine(true);
        for (auto& pc : pending) append(lines.back(), pc);
        pending.clear();
        pendingW = 0;
        if (float(lines.back().w + t.w) <= maxW) {
            for (auto& pc : t.pieces) append(lines.back(), pc);
            continue;
        }
        // A word longer than the line breaks between characters.
        for (auto& pc : t.pieces)
            for (size_t i = 0; i < pc.text.size();) {
                size_t from = i;
                NextCodePoint(pc.text, i);
                Piece one{pc.style, pc.face, pc.text.substr(from, i - from), 0};
                one.w = pc.face->Measure(one.text);
                // An empty line takes its character even if that alone is too wide, so a very
                // narrow rect produces no blank lines.
                if (lines.back().hasContent && float(lines.back().w + one.w) > maxW) newLine(true);
                append(lines.back(), one);
            }
    }

    // Segments: neighbouring pieces in the same face and colour become one.
    struct Metrics {
        int ascent = 0, skip = 0;
        size_t first = 0, count = 0;
        int w = 0;
    };
    std::vector<Metrics> metrics;
    auto& segs = out.layout.segments;
    for (auto& l : lines) {
        Metrics m;
        m.first = segs.size();
        for (auto& pc : l.pieces) {
            const Style& st = styles[size_t(pc.style)];
            // The check against m.first keeps a segment from joining the last one of the previous
            // line.
            if (!segs.empty() && segs.size() > m.first && segs.back().face == pc.face &&
                SameColor(Style{nullptr, segs.back().hasColor, segs.back().color}, st)) {
                segs.back().text += pc.text;
            } else {
                TextSegment s;
                s.face = pc.face;
                s.text = pc.text;
                s.hasColor = st.hasColor;
                s.color = st.color;
                segs.push_back(std::move(s));
            }
            m.ascent = std::max(m.ascent, pc.face->ascent);
            m.skip = std::max(m.skip, pc.face->lineSkip);
        }
        // A line without pieces takes the base face's metrics, so blank lines keep their height.
        if (m.skip == 0) {
            m.ascent = base->ascent;
            m.skip = base->lineSkip;
        }
        m.count = segs.size() - m.first;
        for (size_t i = m.first; i < segs.size(); ++i) {
            auto& s = segs[i];
            s.x = m.w;
            // Measured again after joining, since kerning can make the joined text differ in width
            // from the sum of its pieces.
            s.w = s.face->Measure(s.text);
            s.h = s.face->height;
            s.blank = s.text.find_first_not_of(' ') == std::string::npos;
            m.w += s.w;
        }
        metrics.push_back(m);
    }

    float spacing = p.lineSpacing > 0 ? p.lineSpacing : 1.f;
    float total = 0, widest = 0;
    for (size_t i = 0; i < metrics.size(); ++i) {
        // Spacing applies between lines but not after the last: two lines of skip 50 at spacing
        // 1.5 give 75 + 50 = 125.
        total += i + 1 < metrics.size() ? metrics[i].skip * spacing : float(metrics[i].skip);
        widest = std::max(widest, float(metrics[i].w));
    }
    float W = p.rectW * p.scale, H = p.rectH * p.scale;
    int a = int(p.alignment);
    int col = a % 3, row = a / 3;  // TextAnchor: Upper/Middle/Lower x Left/Center/Right
    // Text taller than the rect gives a negative top unless upper-aligned: height 100 and total
    // 140 start at -20 when centred.
    float top = row == 0 ? 0.f : row == 1 ? (H - total) / 2 : H - total;
    float y = top;
    for (auto& m : metrics) {
        float x0 = col == 0 ? 0.f : col == 1 ? (W - float(m.w)) / 2 : W - float(m.w);
        float baseline = y + float(m.ascent);
        for (size_t i = m.first; i < m.first + m.count; ++i) {
            auto& s = segs[i];
            s.x = int(std::lround(x0)) + s.x;
            // Faces on one line share its baseline: with a line ascent of 40 at y 0, a face of
            // ascent 30 starts at 10.
            s.y = int(std::lround(baseline)) - s.face->ascent;
        }
        y += m.skip * spacing;
    }
    out.layout.lines = int(metrics.size());
    out.layout.width = widest;
    out.layout.height = total;
    // Half a pixel of slack absorbs fractional rect sizes.
    out.fits = widest <= W + 0.5f && total <= H + 0.5f;
    return out;
}

}  // namespace

TextLayout LayoutText(const TextLayoutParams& p) {
    if (!p.bestFit) return LayoutAt(p, p.fontSize).layout;
    // Swapped or non-positive limits still give 1 <= lo <= hi; a minimum of 30 with a maximum of
    // 20 makes both 20.
    int lo = std::max(1, std::min(p.minSize, p.maxSize)), hi = std::max(lo, p.maxSize);
    Attempt best = LayoutAt(p, hi);
    if (best.fits) return std::move(best.layout);
    best = LayoutAt(p, lo);
    // Even the smallest size overflows, and that layout is returned as it is.
    if (!best.fits) return std::move(best.layout);
    // Largest size that fits: lo fits, hi does not.
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        Attempt a = LayoutAt(p, mid);
        if (a.fits) {
            lo = mid;
            // best stays the layout made at lo, so the search ends without laying out again; from
            // 10 and 300 the first try is 155.
            best = std::move(a);
        } else hi = mid;
    }
    return std::move(best.layout);
}

}  // namespace qb
