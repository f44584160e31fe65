// Text: measurement, layout (wrap, best fit, alignment), fallback glyphs, rich text, outlines, the cache.
#include "RenderFixture.h"
#include "engine/render/Fonts.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/TextMetrics.h"

using namespace qb;
using namespace qb::test;

namespace {

// Upper-left alignment makes segment x and y count from the rect's own corner, so tests can
// compare `s.x + s.w` with the rect width directly.
TextLayoutParams Params(const std::string& text, float w, float h, int size = 30) {
    TextLayoutParams p;
    p.text = text;
    p.font = "NotoSans-Regular";
    p.fontSize = size;
    p.rectW = w;
    p.rectH = h;
    p.alignment = TextAnchor::UpperLeft;
    return p;
}

// Lines of a layout, by the distinct tops of their segments.
int Lines(const TextLayout& l) {
    // Compares tops exactly, so two segments on one line merge only when their y is equal. It
    // suits text of one font and size, and it sees just those lines that own a segment.
    std::vector<int> tops;
    for (auto& s : l.segments)
        if (std::find(tops.begin(), tops.end(), s.y) == tops.end()) tops.push_back(s.y);
    return int(tops.size());
}

}  // namespace

TEST(TextMetrics, WidthGrowsWithTheTextAndCoversEveryScript) {
    // Each string is a prefix of the next, so the widths must grow strictly whatever the glyph
    // shapes are.
    float a = MeasureTextWidth("NotoSans-Bold", 40, "Quiz");
    float b = MeasureTextWidth("NotoSans-Bold", 40, "Quizbox");
    float c = MeasureTextWidth("NotoSans-Bold", 40, "Quizbox quiz");
    EXPECT_GT(a, 0);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_NEAR(MeasureTextWidth("NotoSans-Bold", 80, "Quizbox"), 2 * b, 3) << "width scales with size";
    EXPECT_FLOAT_EQ(MeasureTextWidth("NotoSans-Bold", 40, "<color=#FF0000>Quiz</color>box"), b)
        << "tags are not measured";

    float cyr = MeasureTextWidth("NotoSans-Bold", 40, "Привіт");
    // Six letters at size 40: the bound asks for an average above 10 units a letter, so missing or
    // zero-width glyphs would fail.
    EXPECT_GT(cyr, 60);
    // The Chinese words are not in Noto Sans; the fallback measures them, each character about a square.
    for (const char* zh : {"收起", "展开"}) {
        float w = MeasureTextWidth("NotoSans-Bold", 40, zh);
        // Two square characters at size 40 give 80; the slack of 12 is 6 for each, the same as the
        // single-character check below allows.
        EXPECT_NEAR(w, 80, 12) << zh;
    }
    EXPECT_TRUE(FontHasCharacter("NotoSans-Bold", U'收'));
    EXPECT_TRUE(FontHasCharacter("NotoSans-Bold", U'ї'));
    // Asks the face itself, without the fallback that lets FontHasCharacter() accept the same
    // character two lines above.
    EXPECT_FALSE(FontLibrary::Shared().Face("NotoSans-Bold", 40)->HasGlyph(U'收')) << "the fallback is really needed";

    // Summed advances (as the game counts a line) come close to the measured width.
    float sum = 0;
    for (char32_t ch : std::u32string(U"Quizbox")) sum += CharacterAdvance("NotoSans-Bold", 40, ch);
    EXPECT_NEAR(sum, b, 4);
    EXPECT_NEAR(CharacterAdvance("NotoSans-Bold", 40, U'展'), 40, 6);
    // Both calls use the regular face; only the last argument differs, so the extra width comes
    // from the bold style and not from another font file.
    EXPECT_GT(CharacterAdvance("NotoSans-Regular", 40, U'W', true), CharacterAdvance("NotoSans-Regular", 40, U'W'))
        << "bold is wider";
}

TEST(TextLayout, WrapsAtSpacesAndBreaksLongWords) {
    auto one = LayoutText(Params("one two three four five six", 2000, 100));
    EXPECT_EQ(Lines(one), 1);
    auto wrapped = LayoutText(Params("one two three four five six", 150, 400));
    EXPECT_GT(Lines(wrapped), 2);
    for (auto& s : wrapped.segments) {
        // The rect is 150 wide; the extra unit allows for rounding to whole positions.
        EXPECT_LE(s.x + s.w, 151) << s.text;
        // front() needs a non-empty string, so this check also relies on the layout making no
        // empty segments.
        EXPECT_NE(s.text.front(), ' ') << "no line starts with the space it wrapped at";
    }
    // 38 letters without a space leave the wrapper no place to break except inside the word.
    auto longWord = LayoutText(Params("abcdefghijklmnopqrstuvwxyzabcdefghijkl", 150, 400));
    EXPECT_GT(Lines(longWord), 1);
    for (auto& s : longWord.segments) EXPECT_LE(s.x + s.w, 151);
    auto p = Params("one two three four five six", 150, 400);
    p.wrap = false;
    EXPECT_EQ(Lines(LayoutText(p)), 1);
    auto nl = LayoutText(Params("first\nsecond\n\nfourth", 2000, 400));
    // The blank third line counts here. Lines() could not show that, because it looks at segments
    // and a blank line has no text to put in one.
    EXPECT_EQ(nl.lines, 4);
}

TEST(TextLayout, LineSpacingSpreadsLines) {
    auto p = Params("a\nb\nc", 500, 500);
    float h1 = LayoutText(p).height;
    p.lineSpacing = 2;
    float h2 = LayoutText(p).height;
    // Even if only the two gaps between the three lines doubled, the height would go from about 3
    // to 5 line heights, a factor of 1.67, which clears the bound of 1.5.
    EXPECT_GT(h2, h1 * 1.5f);
}

TEST(TextLayout, BestFitTakesTheLargestSizeThatFits) {
    auto p = Params("This sentence must fit inside a small box somehow.", 200, 60, 60);
    p.bestFit = true;
    p.minSize = 8;
    p.maxSize = 60;
    auto small = LayoutText(p);
    EXPECT_LT(small.fontSize, 60);
    EXPECT_GE(small.fontSize, 8);
    // Half a unit of slack on the 60-unit rect; the check for the next size uses the same slack,
    // so the two bounds meet without a gap.
    EXPECT_LE(small.height, 60.5f);
    // Lays out the same text one size larger with best fit off. If that still fitted both ways,
    // the chosen size would not have been the largest.
    p.fontSize = small.fontSize + 1;
    p.bestFit = false;
    auto bigger = LayoutText(p);
    EXPECT_TRUE(bigger.height > 60.5f || bigger.width > 200.5f) << "one size up no longer fits";
    auto q = Params("Short", 400, 200, 20);
    q.bestFit = true;
    q.minSize = 10;
    q.maxSize = 50;
    // The result is above the requested size of 20, so best fit is bounded by minSize and maxSize
    // and not by fontSize.
    EXPECT_EQ(LayoutText(q).fontSize, 50) << "room to spare grows to the largest size";
}

TEST(TextLayout, NineAlignmentsPlaceTheBlock) {
    float W = 400, H = 200;
    for (int a = 0; a < 9; ++a) {
        auto p = Params("Hi", W, H, 30);
        // Anchors run row by row from the upper left, so a % 3 is the column and a / 3 the row.
        // For a = 5 that is column 2, row 1: the centre is expected at x = 400 - w/2 and y = 100.
        p.alignment = TextAnchor(a);
        auto l = LayoutText(p);
        // Has to stop the test on failure, since the next line indexes the first segment.
        ASSERT_EQ(l.segments.size(), 1u);
        auto& s = l.segments[0];
        int col = a % 3, row = a / 3;
        float cx = s.x + s.w / 2.f, cy = s.y + s.h / 2.f;
        SCOPED_TRACE(a);
        EXPECT_NEAR(cx, col == 0 ? s.w / 2.f : col == 1 ? W / 2 : W - s.w / 2.f, 1.5f);
        EXPECT_NEAR(cy, row == 0 ? s.h / 2.f : row == 1 ? H / 2 : H - s.h / 2.f, 1.5f);
    }
}

TEST(TextLayout, RichTextRunsKeepColourAndSize) {
    auto p = Params("a <color=#FF0000>red</color> <size=60>big</size> b", 2000, 200, 30);
    auto l = LayoutText(p);
    // Both flags start false, so a run that is missing from the layout fails the test just as a
    // wrong colour or size does.
    bool red = false, big = false;
    for (auto& s : l.segments) {
        if (s.text.find("red") != std::string::npos) red = s.hasColor && s.color == Color(1, 0, 0, 1);
        // The size tag shows up as a face opened at 60 pixels, while the rest of the line keeps
        // the base size of 30.
        if (s.text.find("big") != std::string::npos) big = s.face->px == 60;
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(big);
    p.richText = false;
    auto plain = LayoutText(p);
    ASSERT_EQ(plain.segments.size(), 1u);
    EXPECT_NE(plain.segments[0].text.find("<color"), std::string::npos) << "without rich text the tags show";
    // The fallback face takes over inside a line and the main font resumes after it.
    auto mixed = LayoutText(Params("Show 展开 now", 2000, 100));
    // The line splits where the face changes: Latin, Chinese, Latin. The count is asserted because
    // the checks below index segments 1 and 2.
    ASSERT_EQ(mixed.segments.size(), 3u);
    EXPECT_TRUE(mixed.segments[1].face->isFallback);
    EXPECT_FALSE(mixed.segments[2].face->isFallback);
}

// Tests place labels, call Draw() and then inspect the picture with Count(). Changes to a label
// reach the pixels only at the next Draw().
class TextDrawTest : public RenderTest {
protected:
    // MiddleLeft starts the text at the left edge of the rect, which lets a test work out where a
    // span ends from its measured width.
    Text* Label(const std::string& s, Rect r, int size = 48) {
        auto* t = Place("label", nullptr, r)->AddComponent<Text>();
        t->text = s;
        t->fontSize = size;
        t->alignment = TextAnchor::MiddleLeft;
        return t;
    }
    // Pixels in a canvas rect that match a predicate.
    template <class F>
    int Count(Rect r, F f, float* minX = nullptr, float* maxX = nullptr) const {
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.h); ++y)
            for (int x = int(r.x); x < int(r.x + r.w); ++x)
                if (f(At(float(x), float(y)))) {
                    ++n;
                    // The bounds are only ever widened, so the caller must start minX above and
                    // maxX below the rect.
                    if (minX) *minX = std::min(*minX, float(x));
                    if (maxX) *maxX = std::max(*maxX, float(x));
                }
        return n;
    }
    // White fails both colour tests because of its green part, and no pixel can pass both, since
    // one needs red above 0.7 and the other below 0.3.
    static bool Reddish(Color c) { return c.r > 0.7f && c.g < 0.3f && c.b < 0.3f; }
    static bool Bluish(Color c) { return c.b > 0.7f && c.r < 0.3f && c.g < 0.3f; }
};

TEST_F(TextDrawTest, ARedSpanIsRedAndOnlyWhereItStands) {
    Rect r{10, 150, 380, 100};
    Label("<color=#FF0000>MMMM</color><color=#0000FF>MMMM</color>", r);
    Draw();
    // Rect left plus the width of four letters. This holds only while a label with no font set
    // draws in NotoSans-Bold and Label() defaults to size 48.
    float boundary = 10 + MeasureTextWidth("NotoSans-Bold", 48, "MMMM");
    // With no match these values would satisfy the boundary checks below; the pixel counts of more
    // than 200 rule that out.
    float redMin = 1e9f, redMax = -1, blueMin = 1e9f, blueMax = -1;
    EXPECT_GT(Count(r, Reddish, &redMin, &redMax), 200);
    EXPECT_GT(Count(r, Bluish, &blueMin, &blueMax), 200);
    EXPECT_LT(redMax, boundary + 2);
    EXPECT_GT(blueMin, boundary - 2);
    EXPECT_EQ(Count(r, [](Color c) { return c.g > 0.5f; }), 0) << "no white: every glyph took its span's colour";
}

// The three labels sit in separate bands of 100 units, so the counts for one do not pick up pixels
// of another.
TEST_F(TextDrawTest, OutlinesStackUnderTheText) {
    auto* one = Label("Outline", {10, 250, 380, 100});
    one->color = Color::White();
    auto* o = one->gameObject()->AddComponent<Outline>();
    o->effectColor = {1, 0, 0, 1};
    o->effectDistance = {3, -3};
    auto* two = Label("Outline", {10, 50, 380, 100});
    auto* a = two->gameObject()->AddComponent<Outline>();
    a->effectColor = {1, 0, 0, 1};
    a->effectDistance = {3, -3};
    // The distance equals the first outline's, so blue stays visible only because this one offsets
    // the text together with its red outline, reaching about 6 units instead of 3.
    auto* b = two->gameObject()->AddComponent<Outline>();
    b->effectColor = {0, 0, 1, 1};
    b->effectDistance = {3, -3};
    auto* none = Label("Outline", {10, 150, 380, 100});
    (void)none;
    Draw();
    auto white = [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    EXPECT_GT(Count({10, 250, 380, 100}, Reddish), 300) << "one outline";
    EXPECT_EQ(Count({10, 250, 380, 100}, Bluish), 0);
    EXPECT_GT(Count({10, 250, 380, 100}, white), 300) << "the text itself stays on top";
    EXPECT_GT(Count({10, 50, 380, 100}, Reddish), 300) << "first of two";
    EXPECT_GT(Count({10, 50, 380, 100}, Bluish), 300) << "the second wraps the first";
    EXPECT_EQ(Count({10, 150, 380, 100}, Reddish), 0) << "no outline, no red";
}

TEST_F(TextDrawTest, FallbackGlyphsAndCyrillicDraw) {
    auto white = [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; };
    Label("收起", {10, 250, 180, 100});
    Label("Ґанок", {10, 50, 380, 100});
    Draw();
    EXPECT_GT(Count({10, 250, 180, 100}, white), 300);
    EXPECT_GT(Count({10, 50, 380, 100}, white), 300);
}

TEST_F(TextDrawTest, UnchangedTextIsRasterisedOnce) {
    auto* t = Label("Cached words", {10, 150, 380, 100});
    Draw();
    // textRasterized and layouts are running totals, so equality with these snapshots means that
    // no further work was done; textTextures further down is a current count.
    uint64_t first = renderer->stats().textRasterized;
    uint64_t layouts = renderer->stats().layouts;
    EXPECT_GT(first, 0u);
    Draw();
    t->color = {1, 0, 0, 1};  // colour comes from the vertices, not the texture
    Draw();
    EXPECT_EQ(renderer->stats().textRasterized, first);
    EXPECT_EQ(renderer->stats().layouts, layouts);
    EXPECT_GT(Count({10, 150, 380, 100}, Reddish), 100);
    t->text = "Other words";
    Draw();
    EXPECT_GT(renderer->stats().textRasterized, first);
    // Over budget, least recently used textures go and come back when needed.
    uint64_t before = renderer->stats().textRasterized;
    // With a budget of 0 no texture may outlive the frame that used it.
    renderer->SetTextCacheBudget(0);
    Draw();
    EXPECT_EQ(renderer->stats().textTextures, 0u);
    renderer->SetTextCacheBudget(size_t(1) << 24);
    // The text has not changed since `before` was taken, so only the eviction can make the total
    // rise.
    Draw();
    EXPECT_GT(renderer->stats().textRasterized, before);
}

TEST_F(TextDrawTest, TextFollowsTheCanvasScale) {
    // The same canvas on a screen twice as large: glyphs are rasterised at twice the pixel size.
    Label("Scale", {10, 150, 380, 100}, 40);
    Draw();
    int small = Count({0, 0, float(W), float(H)}, [](Color c) { return c.r > 0.8f; });
    // The engine's screen size and the offscreen target must change together: one drives the
    // canvas scale, the other holds the pixels read below.
    engine->SetScreenSize(2 * W, 2 * H);
    ASSERT_TRUE(renderer->ResizeOffscreen(2 * W, 2 * H));
    Draw();
    int big = 0;
    for (int y = 0; y < 2 * H; ++y)
        for (int x = 0; x < 2 * W; ++x)
            if (renderer->PixelAt(x, y).r > 0.8f) ++big;
    // Twice the size in both directions covers four times the area. The tolerance allows for edge
    // pixels, which do not grow by the same factor.
    EXPECT_NEAR(double(big) / double(small), 4.0, 0.6);
}
