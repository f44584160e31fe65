// Big rotated pictures on the software rasteriser, at phone sizes: every pixel must be the
// background or a texel of the picture, never memory from outside it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace qb::test {
namespace {

constexpr uint32_t kBackRgb = 0x202020, kRedRgb = 0xE02020, kBlueRgb = 0x2040E0;

// A big checkerboard of two colours: any other colour on screen is a stray read.
std::shared_ptr<PixelImage> Checker(int side, int square) {
    auto img = std::make_shared<PixelImage>();
    img->width = img->height = side;
    img->rgba.resize(size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint32_t c = ((x / square + y / square) % 2) ? kRedRgb : kBlueRgb;
            uint8_t* p = &img->rgba[(size_t(y) * side + x) * 4];
            p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c), p[3] = 255;
        }
    img->id = PixelImage::NextId();
    return img;
}

uint32_t Rgb(Color c) {
    auto b = [](float v) { return uint32_t(std::lround(v * 255)); };
    return b(c.r) << 16 | b(c.g) << 8 | b(c.b);
}

struct Case {
    int screenW, screenH;
    float cx, cy, w, h, degrees;  // in screen fractions, except the angle
    Image::Type type;
};

TEST(RotatedGeometryTest, BigRotatedPicturesReadOnlyTheirOwnTexels) {
    ManualClock clock{0};
    Random random{7};
    EngineServices services;
    services.clock = &clock;
    services.random = &random;
    auto picture = Checker(1024, 128);
    const Case cases[] = {
        // The scene curtain's left drape at rest: taller than the screen, 8 degrees, half off it.
        {720, 1280, -0.03f, 0.5f, 1.05f, 2.1f, 8, Image::Type::Simple},
        {1080, 2400, -0.03f, 0.5f, 1.05f, 1.7f, 8, Image::Type::Simple},
        {1440, 3200, 1.0f, 0.5f, 1.05f, 1.7f, -8, Image::Type::Simple},
        // Wholly inside the target; big enough alone to break the rasteriser.
        {1080, 2400, 0.5f, 0.5f, 0.9f, 0.6f, 33, Image::Type::Simple},
        // Far past every edge, and a textured radial fill (drawn as a fan).
        {720, 1280, 0.5f, 0.5f, 6.f, 4.f, -20, Image::Type::Simple},
        {1080, 2400, 0.4f, 0.5f, 1.2f, 0.6f, 120, Image::Type::Filled},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.screenW << "x" << k.screenH << " at " << k.degrees << " degrees");
        auto engine = std::make_unique<Engine>(services);
        engine->SetScreenSize(k.screenW, k.screenH);
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<CanvasScaler>()->referenceResolution = {float(k.screenW), float(k.screenH)};
        canvas->AddComponent<Canvas>()->Fit(k.screenW, k.screenH);
        auto* back = GameObject::Create("Back", canvas);
        back->transform()->Stretch();
        back->AddComponent<Image>()->color = Color::Hex(kBackRgb);
        auto* go = GameObject::Create("Drape", canvas);
        auto* rt = go->transform();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->pivot = {0.5f, 0.5f};
        float cx = k.cx * k.screenW, cy = k.cy * k.screenH, w = k.w * k.screenW, h = k.h * k.screenH;
        rt->SetPos(cx, cy);
        rt->SetSize(w, h);
        rt->localRotation = k.degrees;
        auto* img = go->AddComponent<Image>();
        img->sprite = Sprite::FromImage("checker", picture);
        img->type = k.type;
        img->fillMethod = Image::FillMethod::Radial360;
        img->fillAmount = 0.8f;
        std::string err;
        auto renderer = Renderer::CreateOffscreen(k.screenW, k.screenH, &err);
        ASSERT_TRUE(renderer) << err;
        engine->Frame(1.0 / 60);
        renderer->DrawFrame(*engine);

        const float a = k.degrees * float(M_PI) / 180, cs = std::cos(a), sn = std::sin(a);
        int inside = 0, stray = 0, hole = 0, spill = 0;
        for (int row = 0; row < k.screenH; row += 3)
            for (int x = 0; x < k.screenW; x += 3) {
                uint32_t c = Rgb(renderer->PixelAt(x, row));
                float dx = x + 0.5f - cx, dy = k.screenH - row - 0.5f - cy;
                float lx = dx * cs + dy * sn, ly = -dx * sn + dy * cs;
                bool in = std::fabs(lx) < w / 2 - 2 && std::fabs(ly) < h / 2 - 2;
                bool out = std::fabs(lx) > w / 2 + 2 || std::fabs(ly) > h / 2 + 2;
                if (c != kBackRgb && c != kRedRgb && c != kBlueRgb) stray++;
                if (out && c != kBackRgb) spill++;
                if (in && k.type == Image::Type::Simple && c == kBackRgb) hole++;
                inside += in;
            }
        ASSERT_GT(inside, 0);
        EXPECT_EQ(stray, 0) << "pixels of neither the picture nor the background";
        EXPECT_EQ(spill, 0) << "pixels drawn outside the picture";
        EXPECT_EQ(hole, 0) << "background showing inside the picture";
        renderer.reset();
        engine.reset();
    }
}

}  // namespace
}  // namespace qb::test
