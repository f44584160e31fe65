// Pixels of the off-screen renderer: colours, groups, draw order, transforms, slices and fills.
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "RenderFixture.h"
#include "engine/render/FillGeometry.h"
#include "engine/ui/Widgets.h"

using namespace qb;
using namespace qb::test;

namespace {
// Checks the renderer by the colours it leaves at chosen points. The RenderTest cases build a
// scene with Box and Place, call Draw and sample with At, and some read the renderer's texture
// counters or a saved PNG instead. FillTest runs one body over a table of fill settings, while the
// FillGeometry test measures the fill polygon without drawing. A scene changed after a Draw is
// drawn again before it is sampled. The three pure colours lie much further from each other and
// from the background than Near's tolerance, so a match cannot be mistaken.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
}  // namespace

TEST_F(RenderTest, ColourAlphaAndGroupsDecideWhatShows) {
    Box("solid", {10, 10, 60, 60}, kRed);
    Box("translucent", {100, 10, 60, 60}, {1, 0, 0, 0.5f});
    auto* hidden = Place("hidden", nullptr, {200, 10, 60, 60});
    hidden->AddComponent<CanvasGroup>()->alpha = 0;
    // A child at 0, 0 is centred on its parent, so with the same size it covers the group's square
    // exactly.
    Box("inHidden", {0, 0, 60, 60}, kRed, hidden);
    auto* half = Place("half", nullptr, {300, 10, 60, 60});
    half->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Box("inHalf", {0, 0, 60, 60}, kRed, half);
    Box("inactive", {10, 100, 60, 60}, kRed)->gameObject()->SetActive(false);
    Box("disabled", {100, 100, 60, 60}, kRed)->SetEnabled(false);
    Draw();

    // Source-over blending at one half: red is 0.5 + 0.125 x 0.5, about 0.56, and the other
    // channels are about 0.06. The image's own alpha and the group's alpha must give the same
    // result.
    Color halfRed{0.5f + kBack.r * 0.5f, kBack.g * 0.5f, kBack.b * 0.5f, 1};
    EXPECT_TRUE(Near(At(40, 40), kRed)) << Str(At(40, 40));
    EXPECT_TRUE(Near(At(130, 40), halfRed)) << Str(At(130, 40));
    EXPECT_TRUE(Near(At(230, 40), kBack)) << "a group at alpha 0 hides its children: " << Str(At(230, 40));
    EXPECT_TRUE(Near(At(330, 40), halfRed)) << Str(At(330, 40));
    EXPECT_TRUE(Near(At(40, 130), kBack));
    EXPECT_TRUE(Near(At(130, 130), kBack));
}

TEST_F(RenderTest, LaterSiblingsAndChildrenDrawOverEarlierOnes) {
    Box("earlier", {50, 50, 150, 150}, kRed);
    // Spans 120 to 270 and so shares 120 to 200 with the red box. The child around its centre,
    // 195, covers 175 to 215.
    auto* later = Box("later", {120, 120, 150, 150}, kBlue);
    Box("child", {0, 0, 40, 40}, kGreen, later->gameObject());  // centred on its parent
    Draw();
    EXPECT_TRUE(Near(At(80, 80), kRed));
    EXPECT_TRUE(Near(At(150, 150), kBlue)) << "overlap goes to the later sibling";
    EXPECT_TRUE(Near(At(195, 195), kGreen)) << "a child draws over its parent";

    // The background is an ordinary sibling, so going first puts this box and its child beneath
    // it. The point 250, 250 then shows the background, while 150, 150 still lies on the red box.
    later->gameObject()->SetAsFirstSibling();  // now under the background
    Draw();
    EXPECT_TRUE(Near(At(250, 250), kBack)) << Str(At(250, 250));
    EXPECT_TRUE(Near(At(150, 150), kRed));
}

TEST_F(RenderTest, SortingOrderPutsACanvasOnTop) {
    auto* over = GameObject::Create("Over");
    over->AddComponent<CanvasScaler>()->referenceResolution = {float(W), float(H)};
    over->AddComponent<Canvas>()->sortingOrder = 5;
    Place("mark", over, {0, 0, 50, 50})->AddComponent<Image>()->color = kGreen;  // centred
    canvas->GetComponent<Canvas>()->sortingOrder = 1;
    // Spans 150 to 250 around the green mark's 175 to 225, so 200, 200 tests the order of the
    // canvases and 160, 160 sees red alone.
    Box("under", {150, 150, 100, 100}, kRed);
    Draw();
    EXPECT_TRUE(Near(At(200, 200), kGreen));
    EXPECT_TRUE(Near(At(160, 160), kRed));
}

TEST_F(RenderTest, RotationAndScaleGoThroughTheTransform) {
    auto* rot = Box("rot", {200, 200, 100, 100}, kRed);
    // Box leaves the pivot at the bottom-left corner; moving it to the middle makes the next
    // SetPos place the centre and the rotation turn about it.
    rot->transform()->pivot = {0.5f, 0.5f};
    rot->transform()->SetPos(200, 200);  // centre at (200, 200)
    rot->transform()->localRotation = 45;
    auto* wide = Box("wide", {0, 0, 40, 40}, kBlue);
    wide->transform()->pivot = {0.5f, 0.5f};
    wide->transform()->SetPos(100, 60);
    // From 40 units square to 120 by 20, which reaches 60 to each side and 10 up and down. The
    // samples at 55 and 15 fall just inside and just outside.
    wide->transform()->localScale = {3, 0.5f, 1};
    Draw();
    EXPECT_TRUE(Near(At(200, 200), kRed));
    // Half the diagonal is about 70.7, so the turned corner reaches 270. The point 245, 245 is
    // about 64 from the centre, beyond the turned side at 50.
    EXPECT_TRUE(Near(At(200, 265), kRed)) << "a rotated corner reaches past the unrotated edge";
    EXPECT_TRUE(Near(At(245, 245), kBack)) << "the unrotated corner is empty";
    EXPECT_TRUE(Near(At(100 + 55, 60), kBlue)) << "scaled 3x wide";
    EXPECT_TRUE(Near(At(100, 60 + 15), kBack)) << "and half as high";
}

TEST_F(RenderTest, NineSliceCornersKeepTheirSizeWhenStretched) {
    auto img = std::make_shared<PixelImage>();
    img->width = img->height = 48;
    img->rgba.resize(48 * 48 * 4);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            // ex and ey mark the outer thirds of the 48 pixels. Both true is a corner, one true an
            // edge and neither the centre, so each kind of cell has its own colour.
            bool ex = x < 16 || x >= 32, ey = y < 16 || y >= 32;
            uint8_t* p = &img->rgba[size_t(y * 48 + x) * 4];
            p[0] = ex && ey ? 255 : 0;    // corners red
            p[1] = !ex && !ey ? 255 : 0;  // centre green
            p[2] = (ex != ey) ? 255 : 0;  // edges blue
            p[3] = 255;
        }
    img->id = PixelImage::NextId();
    auto sprite = Sprite::FromImage("nine", img);
    sprite->border = {16, 16, 16, 16};
    // Two sizes with different stretch in each direction; the second is 64 high, which leaves 32
    // between its fixed 16-unit borders.
    for (Rect r : {Rect{20, 20, 300, 200}, Rect{20, 250, 120, 64}}) {
        auto* im = Box("sliced", r, Color::White());
        im->sprite = sprite;
        im->type = Image::Type::Sliced;
    }
    Draw();
    for (Rect r : {Rect{20, 20, 300, 200}, Rect{20, 250, 120, 64}}) {
        SCOPED_TRACE(::testing::Message() << "rect " << r.w << "x" << r.h);
        float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
        // Points 2 and 14 units in must both be corner, and points 18 units in must not.
        // Stretching the whole picture to 300 wide would make the corners 100 wide and turn those
        // edge samples red.
        for (auto [x, y] : {std::pair{x0 + 2, y0 + 2},
                            {x1 - 3, y0 + 2},
                            {x0 + 2, y1 - 3},
                            {x1 - 3, y1 - 3},
                            {x0 + 14, y0 + 14},
                            {x1 - 15, y1 - 15}})
            EXPECT_TRUE(Near(At(x, y), kRed)) << "corner at " << x << "," << y << ": " << Str(At(x, y));
        for (auto [x, y] : {std::pair{x0 + 18, y0 + 8}, {x1 - 19, y0 + 8}, {x0 + 8, y0 + 18}, {x1 - 9, y1 - 19}})
            EXPECT_TRUE(Near(At(x, y), kBlue)) << "edge at " << x << "," << y << ": " << Str(At(x, y));
        EXPECT_TRUE(Near(At(r.Center().x, r.Center().y), kGreen));
    }
}

// One row of the fill table. The meaning of origin depends on the method: 0 is left for horizontal
// fills, bottom for vertical and half or full radial ones, and the bottom-left corner for the
// quarter radial.
struct FillCase {
    const char* what;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    // Expected cover of sample points in the unit square, as (x, y, filled).
    std::vector<std::tuple<float, float, bool>> samples;
};

// Joins the drawing fixture with a table row, so each row runs as its own test with a fresh engine
// and renderer.
class FillTest : public RenderTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, CoversTheRightPart) {
    const FillCase& c = GetParam();
    Rect r{100, 100, 200, 200};
    auto* im = Box("fill", r, kGreen);
    im->type = Image::Type::Filled;
    im->fillMethod = c.method;
    im->fillOrigin = c.origin;
    im->fillClockwise = c.clockwise;
    im->fillAmount = c.amount;
    Draw();
    for (auto [nx, ny, filled] : c.samples) {
        // Maps the unit square onto the box, with y going up: 0.1, 0.5 becomes 120, 200.
        Color px = At(r.x + nx * r.w, r.y + ny * r.h);
        EXPECT_TRUE(Near(px, filled ? kGreen : kBack)) << c.what << " at (" << nx << ", " << ny << "): " << Str(px);
    }
}

using M = Image::FillMethod;
// Radial fills sweep from the origin: a quarter clockwise from the top covers the upper right. The
// half radial turns about the middle of its side, so 50% clockwise from the bottom is the left
// half. The quarter radial turns about its corner, and at 50% the diagonal divides it.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(
        FillCase{"horizontal 50% from the left",
                 M::Horizontal,
                 0,
                 true,
                 0.5f,
                 {{0.1f, 0.5f, true}, {0.45f, 0.9f, true}, {0.55f, 0.5f, false}, {0.9f, 0.1f, false}}},
        FillCase{
            "horizontal 50% from the right", M::Horizontal, 1, true, 0.5f, {{0.1f, 0.5f, false}, {0.9f, 0.5f, true}}},
        FillCase{"vertical 30% from the bottom", M::Vertical, 0, true, 0.3f, {{0.5f, 0.1f, true}, {0.5f, 0.4f, false}}},
        FillCase{"vertical 30% from the top", M::Vertical, 1, true, 0.3f, {{0.5f, 0.9f, true}, {0.5f, 0.6f, false}}},
        FillCase{"radial 25% clockwise from the top",
                 M::Radial360,
                 2,
                 true,
                 0.25f,
                 {{0.75f, 0.75f, true}, {0.25f, 0.75f, false}, {0.25f, 0.25f, false}, {0.75f, 0.25f, false}}},
        FillCase{"radial 25% counter-clockwise from the top",
                 M::Radial360,
                 2,
                 false,
                 0.25f,
                 {{0.25f, 0.75f, true}, {0.75f, 0.75f, false}, {0.75f, 0.25f, false}}},
        FillCase{"radial 25% clockwise from the bottom",
                 M::Radial360,
                 0,
                 true,
                 0.25f,
                 {{0.25f, 0.25f, true}, {0.75f, 0.25f, false}, {0.25f, 0.75f, false}}},
        FillCase{"radial 75% clockwise from the top",
                 M::Radial360,
                 2,
                 true,
                 0.75f,
                 {{0.75f, 0.75f, true}, {0.75f, 0.25f, true}, {0.25f, 0.25f, true}, {0.25f, 0.75f, false}}},
        FillCase{"radial 0% shows nothing", M::Radial360, 0, true, 0.f, {{0.5f, 0.5f, false}, {0.1f, 0.1f, false}}},
        FillCase{"radial180 50% clockwise from the bottom",
                 M::Radial180,
                 0,
                 true,
                 0.5f,
                 {{0.2f, 0.5f, true}, {0.8f, 0.5f, false}}},
        FillCase{"radial90 50% clockwise from bottom-left",
                 M::Radial90,
                 0,
                 true,
                 0.5f,
                 {{0.2f, 0.8f, true}, {0.8f, 0.2f, false}}}));

TEST(FillGeometry, RadialFanCoversTheSweptAreaExactly) {
    // The fan's area is the filled share of the unit square.
    auto area = [](const std::vector<Vec2>& p) {
        // Adds the signed triangles between the first point and each following pair: 0,0 then 1,0
        // then 1,1 gives a cross product of 1 and an area of 0.5. Fewer than three points give 0.
        float a = 0;
        for (size_t i = 1; i + 1 < p.size(); ++i) {
            Vec2 u = p[i] - p[0], v = p[i + 1] - p[0];
            a += (u.x * v.y - u.y * v.x) / 2;
        }
        // The sign only tells which way round the points run, and that changes with the fill
        // direction.
        return std::fabs(a);
    };
    // Angle and area agree here because every amount is a multiple of 45 degrees, which cuts a
    // square into equal eighths. An amount of 0.1 would sweep 36 degrees but cover only about
    // 0.091.
    for (float amount : {0.125f, 0.25f, 0.5f, 0.75f, 1.f})
        EXPECT_NEAR(area(FillPolygon(M::Radial360, 1, amount, true)), amount, 1e-4) << amount;
    EXPECT_NEAR(area(FillPolygon(M::Radial180, 3, 0.5f, false)), 0.5f, 1e-4);
    EXPECT_NEAR(area(FillPolygon(M::Radial90, 2, 0.5f, true)), 0.5f, 1e-4);
}

TEST_F(RenderTest, ASpriteShowsItsPixelsTheRightWayUp) {
    auto img = std::make_shared<PixelImage>();
    img->width = 2;
    img->height = 2;
    // Top row red, bottom row blue (rows are stored from the top).
    img->rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    img->id = PixelImage::NextId();
    auto* im = Box("pic", {100, 100, 100, 100}, Color::White());
    im->sprite = Sprite::FromImage("pic", img);
    auto* tinted = Box("tinted", {250, 100, 100, 100}, {0, 1, 0, 1});  // no sprite: a solid rect of its colour
    Draw();
    // Each row of the picture is 50 units high on screen. The samples lie 30 units from the seam
    // at 150, clear of any blending between the rows.
    EXPECT_TRUE(Near(At(150, 180), kRed)) << Str(At(150, 180));
    EXPECT_TRUE(Near(At(150, 120), kBlue)) << Str(At(150, 120));
    EXPECT_TRUE(Near(At(300, 150), kGreen));
    // Just one upload for two boxes, since the one without a sprite has no picture. The count is a
    // running total, so it must still be 1 after the second Draw.
    EXPECT_EQ(renderer->stats().imagesUploaded, 1u);
    Draw();
    EXPECT_EQ(renderer->stats().imagesUploaded, 1u) << "textures are cached by picture";
    (void)tinted;
}

TEST_F(RenderTest, ATextureGoesWhenItsPictureDoes) {
    auto img = std::make_shared<PixelImage>();
    img->width = img->height = 1;
    img->rgba = {255, 255, 255, 255};
    img->id = PixelImage::NextId();
    auto* im = Box("pic", {0, 0, 10, 10}, Color::White());
    im->sprite = Sprite::FromImage("pic", img);
    // Gives up the test's own hold on the picture, which would otherwise keep it alive after the
    // object is destroyed.
    img.reset();
    Draw();
    EXPECT_EQ(renderer->stats().imageTextures, 1u);
    Destroy(im->gameObject());
    // A little over one second of frames. The texture need not vanish in the first draw after its
    // picture, but it must be gone by the end of this.
    for (int i = 0; i < 61; ++i) Draw();
    EXPECT_EQ(renderer->stats().imageTextures, 0u);
}

TEST_F(RenderTest, AMaskClipsItsChildren) {
    auto* view = Place("view", nullptr, {100, 100, 100, 100});
    view->AddComponent<RectMask2D>();
    // Reaches from 0 to 300 while the view covers 100 to 200, so the samples at 250 and 60 lie on
    // the content and only the mask can hide it there.
    Box("content", {0, 0, 300, 40}, kRed, view);  // centred, wider than the view
    Draw();
    EXPECT_TRUE(Near(At(150, 150), kRed));
    EXPECT_TRUE(Near(At(250, 150), kBack)) << Str(At(250, 150));
    EXPECT_TRUE(Near(At(60, 150), kBack));
}

TEST_F(RenderTest, ScreenshotWritesAPngOfTheFrame) {
    Box("mark", {0, 0, 200, 400}, kRed);
    Draw();
    std::string file = ::testing::TempDir() + "/qb_render_shot_" + std::to_string(::getpid()) + ".png";
    std::string err;
    ASSERT_TRUE(renderer->SavePNG(file, err)) << err;
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_TRUE(s) << IMG_GetError();
    EXPECT_EQ(s->w, W);
    EXPECT_EQ(s->h, H);
    // Converts to a fixed order of red, green, blue and alpha bytes, so the indices below do not
    // depend on the format the loader chose.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    const uint8_t* px = static_cast<const uint8_t*>(rgba->pixels);
    EXPECT_EQ(px[0], 255);  // top-left red
    EXPECT_EQ(px[2], 0);
    // The last pixel of the top row: 399 pixels of 4 bytes each puts it at byte 1596.
    const uint8_t* right = px + (W - 1) * 4;
    EXPECT_EQ(right[0], 0x20);  // top-right background
    // The conversion made a second surface, so both have to be freed.
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    std::filesystem::remove(file);
}

TEST_F(RenderTest, ScaledNineSliceLeavesNoGapsBetweenItsCells) {
    auto img = std::make_shared<PixelImage>();
    img->width = img->height = 48;
    img->rgba.assign(48 * 48 * 4, 255);  // opaque white
    img->id = PixelImage::NextId();
    auto sprite = Sprite::FromImage("white9", img);
    sprite->border = {16, 16, 16, 16};
    // The fractional place and size, with the 0.95 scale, put the seams between cells off the
    // pixel grid, where rounding could leave a line of background. The left seam falls near 40.3 +
    // 15.2 = 55.5.
    auto* im = Box("pressed", {40.3f, 40.7f, 333.3f, 151.1f}, Color::White());
    im->sprite = sprite;
    im->type = Image::Type::Sliced;
    im->transform()->localScale = {0.95f, 0.95f, 1};
    Draw();
    Rect b = im->transform()->CanvasBounds();
    // Walks along both upright seams, 16 x 0.95 = 15.2 from each side, and looks up to one unit to
    // either side of them. Starting 3 units in keeps clear of the outer edge, where the background
    // may rightly show.
    for (float y = b.y + 3; y < b.y + b.h - 3; y += 1)
        for (float x : {b.x + 16 * 0.95f, b.x + b.w - 16 * 0.95f})
            for (float dx : {-1.f, -0.5f, 0.f, 0.5f, 1.f})
                ASSERT_FALSE(Near(At(x + dx, y), kBack)) << "gap at " << x + dx << "," << y;
    // The same walk along the two level seams. ASSERT ends the test at the first gap, so one
    // broken seam does not report hundreds of points.
    for (float x = b.x + 3; x < b.x + b.w - 3; x += 1)
        for (float y : {b.y + 16 * 0.95f, b.y + b.h - 16 * 0.95f})
            for (float dy : {-1.f, -0.5f, 0.f, 0.5f, 1.f})
                ASSERT_FALSE(Near(At(x, y + dy), kBack)) << "gap at " << x << "," << y + dy;
}

TEST_F(RenderTest, RotatedPictureReachingPastTheScreenEdgeDraws) {
    auto img = std::make_shared<PixelImage>();
    img->width = img->height = 64;
    img->rgba.assign(64 * 64 * 4, 255);
    img->id = PixelImage::NextId();
    // Each square turns about its bottom-left corner at -200, -300, far off the screen, and
    // extends well past the opposite edges. Even the smallest still covers the sampled point 200,
    // 200 after the turn.
    for (float size : {1500.f, 3000.f, 9000.f}) {
        auto* im = Box("rays", {-200, -300, size, size}, Color::White());
        im->sprite = Sprite::FromImage("rays", img);
        im->transform()->localRotation = 33;
    }
    Draw();
    EXPECT_FALSE(Near(At(200, 200), kBack));
}
