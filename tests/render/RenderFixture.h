// A live engine with one canvas whose units are screen pixels, and an off-screen renderer.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace qb::test {

// Gives each test an engine, a 400 by 400 canvas and a renderer of the same size, so colours can
// be checked by position. A test places objects with Place or Box, calls Draw to run one frame and
// render it, then reads pixels with At and compares them with Near, which ignores alpha. At reads
// the last frame drawn, so a change to the scene needs another Draw first.
inline bool Near(Color a, Color b, float tol = 0.04f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}
inline std::string Str(Color c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f, %.2f)", c.r, c.g, c.b, c.a);
    return buf;
}

class RenderTest : public ::testing::Test {
protected:
    static constexpr int W = 400, H = 400;
    static constexpr Color kBack = Color::Hex(0x202020);

    void SetUp() override {
        // The engine is built from these pointers, so they are set first, and the clock and random
        // members must outlive it.
        services.clock = &clock;
        services.random = &random;
        engine = std::make_unique<Engine>(services);
        engine->SetScreenSize(W, H);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<CanvasScaler>()->referenceResolution = {float(W), float(H)};
        canvas->AddComponent<Canvas>()->Fit(W, H);
        // Made first among the canvas's children, so whatever a test adds later draws over it.
        auto* bg = GameObject::Create("Back", canvas);
        bg->transform()->Stretch();
        bg->AddComponent<Image>()->color = kBack;
        std::string err;
        renderer = Renderer::CreateOffscreen(W, H, &err);
        ASSERT_TRUE(renderer) << err;
    }
    void TearDown() override {
        engine.reset();
        renderer.reset();
    }

    // An object placed by its bottom-left corner in canvas units (origin bottom-left).
    GameObject* Place(const std::string& name, GameObject* parent, Rect r) {
        auto* g = GameObject::Create(name, parent ? parent : canvas);
        auto* rt = g->transform();
        // Only objects directly on the canvas get corner anchors and a corner pivot. Under a
        // parent the defaults stay, and r.x and r.y shift the object's centre from the parent's
        // centre.
        if (!parent) {
            rt->SetAnchors({0, 0}, {0, 0});
            rt->pivot = {0, 0};
            rt->SetPos(r.x, r.y);
        } else {
            rt->SetPos(r.x, r.y);
        }
        rt->SetSize(r.w, r.h);
        return g;
    }
    Image* Box(const std::string& name, Rect r, Color c, GameObject* parent = nullptr) {
        auto* img = Place(name, parent, r)->AddComponent<Image>();
        img->color = c;
        return img;
    }
    void Draw() {
        engine->Frame(1.0 / 60);
        renderer->DrawFrame(*engine);
    }
    // The pixel covering canvas square [x, x+1) x [y, y+1).
    Color At(float x, float y) const { return renderer->PixelAt(int(std::floor(x)), H - 1 - int(std::floor(y))); }

    ManualClock clock{0};
    Random random{7};
    EngineServices services;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Renderer> renderer;
    GameObject* canvas = nullptr;
};

}  // namespace qb::test
