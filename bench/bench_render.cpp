// Drawing with the headless software renderer at 1080 x 1920: a frame of the widget gallery, and a
// text-heavy frame (200 labels in the 13 languages) with a warm text cache against a cold one, each
// also with the labels placed off the surface (layout, caches and the tree walk without the pixels).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Gallery.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr int kW = 1080, kH = 1920;

struct World {
    qb::ManualClock clock{0};
    qb::Random random{1};
    std::unique_ptr<qb::Engine> engine;
    std::unique_ptr<qb::Renderer> renderer;

    World() {
        qb::EngineServices s;
        s.clock = &clock;
        s.random = &random;
        engine = std::make_unique<qb::Engine>(s);
        engine->SetScreenSize(kW, kH);
        renderer = qb::Renderer::CreateOffscreen(kW, kH);
    }
    ~World() {
        engine.reset();
        renderer.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
    }
};

void BM_GalleryFrame(benchmark::State& state) {
    World w;
    if (!w.renderer) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    qb::OpenGallery(*w.engine);
    w.Frames(30);  // loaded, confetti in the air
    w.renderer->DrawFrame(*w.engine);
    for (auto _ : state) {
        w.renderer->DrawFrame(*w.engine);
        benchmark::ClobberMemory();
    }
    state.counters["draw_calls"] = double(w.renderer->stats().drawCalls);
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond);

// Same, with the engine frame that animates the confetti before each draw.
void BM_GalleryFrameWithUpdate(benchmark::State& state) {
    World w;
    if (!w.renderer) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    qb::OpenGallery(*w.engine);
    w.Frames(30);
    for (auto _ : state) {
        w.engine->Frame(1.0 / 60);
        w.renderer->DrawFrame(*w.engine);
    }
}
BENCHMARK(BM_GalleryFrameWithUpdate)->Unit(benchmark::kMillisecond);

// shift: moves every label off the surface, leaving the frame's work without its pixels.
void BuildLabels(float shift) {
    auto* canvas = qb::GameObject::Create("Canvas");
    canvas->AddComponent<qb::CanvasScaler>();
    canvas->AddComponent<qb::Canvas>();
    auto& samples = qb::GalleryLanguageSamples();
    for (int i = 0; i < 200; ++i) {
        auto* go = qb::GameObject::Create(qb::Format("Label{0}", i), canvas);
        auto* rt = go->transform();
        rt->SetAnchors({0, 1}, {0, 1});
        rt->pivot = {0, 1};
        rt->SetPos(shift + 10 + float(i % 4) * 268, -10 - float(i / 4) * 38).SetSize(260, 36);
        auto* t = go->AddComponent<qb::Text>();
        const auto& s = samples[size_t(i) % samples.size()];
        // Different words per label, so each needs its own texture.
        std::string text = s.text;
        text = text.substr(0, std::min<size_t>(text.size(), 18 + size_t(i % 7)));
        t->text = qb::Format("{0} {1}", i, text);
        t->fontSize = 22;
        t->alignment = qb::TextAnchor::MiddleLeft;
        t->wrap = false;
        t->font = i % 2 ? "NotoSans-Regular" : "NotoSans-Bold";
    }
}

void BM_TextFrame(benchmark::State& state) {
    bool warm = state.range(0) != 0;
    bool pixels = state.range(1) != 0;
    World w;
    if (!w.renderer) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    BuildLabels(pixels ? 0.f : 4000.f);
    w.Frames(2);
    w.renderer->DrawFrame(*w.engine);
    uint64_t rasterised = w.renderer->stats().textRasterized;
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            w.renderer->ClearTextCache();
            state.ResumeTiming();
        }
        w.renderer->DrawFrame(*w.engine);
    }
    state.counters["text_px"] = double(w.renderer->stats().textBytes);
    state.counters["textures"] = double(w.renderer->stats().textTextures);
    state.counters["rasterised_per_frame"] =
        double(w.renderer->stats().textRasterized - rasterised) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_TextFrame)
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->ArgNames({"warm", "pixels"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
