// One engine frame's update phases over a busy scene: 2,000 objects under a canvas, 500 running
// tweens, 200 routines waiting, 100 delayed calls pending; no renderer. Also the tween step alone.
// Counts heap allocations per frame: the frame loop runs without any, and the binary exits 1 when a
// busy frame allocated.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {
std::atomic<long long> gAllocs{0};
long long gFrameAllocs = 0;  // over every measured frame of BM_Frame
}  // namespace

// Replacing the global pair on purpose, to count allocations; GCC cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    gAllocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace qb;

constexpr int kObjects = 2000, kTweens = 500, kWaiters = 200, kInvokes = 100;

struct Waiter : Behaviour {
    void Start() override {
        StartCoroutine([]() -> Routine { co_await Seconds(1000); }());
    }
};
struct Caller : Behaviour {
    int calls = 0;
    void Start() override {
        CallLater("X", 1000, [this] { ++calls; });
    }
};

// Canvas, 20 panels, 5 groups in each, leaves under the groups until there are 2,000 objects.
struct Scene {
    Engine engine{EngineServices{}};
    std::vector<RectTransform*> leaves;

    Scene() {
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>();
        int count = 1;
        std::vector<GameObject*> groups;
        for (int p = 0; p < 20; ++p) {
            auto* panel = GameObject::Create("Panel", canvas);
            panel->AddComponent<CanvasGroup>();
            ++count;
            for (int g = 0; g < 5; ++g, ++count) groups.push_back(GameObject::Create("Group", panel));
        }
        for (size_t i = 0; count < kObjects; ++i, ++count) {
            auto* leaf = GameObject::Create("Leaf", groups[i % groups.size()]);
            leaf->AddComponent<Image>();
            leaf->transform()->anchoredPosition = {float(i % 40) * 20, float(i / 40) * 20};
            leaves.push_back(leaf->transform());
        }
        for (int i = 0; i < kWaiters; ++i) leaves[size_t(i)]->gameObject()->AddComponent<Waiter>();
        for (int i = 0; i < kInvokes; ++i) leaves[size_t(kWaiters + i)]->gameObject()->AddComponent<Caller>();

        // 450 single tweens of every common kind, and 50 sequences of two, all still running.
        for (int i = 0; i < kTweens - 50; ++i) {
            RectTransform* rt = leaves[size_t(i * 3)];
            switch (i % 6) {
                case 0: TweenAnchorPos(rt, {500, 500}, 1000).SetEase(Ease::OutQuad); break;
                case 1: TweenScale(rt, 1.2f, 0.8f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine); break;
                case 2:
                    TweenFade(rt->GetComponent<Image>(), 0.2f, 2).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
                    break;
                case 3: TweenLocalRotate(rt, 3.5f, 0.8f).SetLoops(-1).SetEase(Ease::OutBack, 2); break;
                case 4: TweenMove(rt, {1, 1, 0}, 1000); break;
                case 5: TweenShakeRotation(rt, 0.75f, 7, 2, 180).SetLoops(-1); break;
            }
        }
        for (int i = 0; i < 50; ++i) {
            RectTransform* rt = leaves[size_t(i * 3 + 1)];
            Tweens::Sequence()
                .Append(TweenScale(rt, 1.05f, 0.3f).SetEase(Ease::Linear))
                .Append(TweenScale(rt, 1.f, 0.3f).SetEase(Ease::Linear))
                .SetLoops(-1);
        }
        // Past the first frames: behaviours started, routines waiting, nested tweens handed over.
        for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60);
    }
};

void Report(benchmark::State& state, long long allocs) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(allocs) / double(state.iterations()), benchmark::Counter::kDefaults);
}

void BM_Frame(benchmark::State& state) {
    Scene scene;
    if (scene.engine.tweens().ActiveCount() != size_t(kTweens) || scene.engine.RoutineCount() != size_t(kWaiters) ||
        scene.engine.DelayedCallCount() != size_t(kInvokes)) {
        state.SkipWithError("scene not as built");
        return;
    }
    long long before = gAllocs.load();
    for (auto _ : state) scene.engine.Frame(1.0 / 60);
    const long long allocs = gAllocs.load() - before;
    gFrameAllocs += allocs;
    Report(state, allocs);
    state.counters["tweens"] = double(scene.engine.tweens().ActiveCount());
    state.counters["behaviours"] = double(scene.engine.BehaviourCount());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_TweenStep(benchmark::State& state) {
    Scene scene;
    long long before = gAllocs.load();
    for (auto _ : state) scene.engine.tweens().Update(1.0 / 60, 1.0 / 60);
    Report(state, gAllocs.load() - before);
}
BENCHMARK(BM_TweenStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const bool ok = gFrameAllocs == 0;
    std::printf("%-44s %12lld %-8s goal = 0  %s\n", "allocations in busy frames", gFrameAllocs, "",
                ok ? "ok" : "MISSED");
    return ok ? 0 : 1;
}
