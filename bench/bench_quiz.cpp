// One frame of the quiz scene during a coin reward: ten icons flying to the counter, the counter
// counting, the wheel spinning with its lights. The update phases alone, then a software-rendered
// frame at 1080 x 1920 on top.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameData.h"
#include "game/core/Settings.h"
#include "game/economy/CoinPanel.h"
#include "game/home/RollingPanel.h"
#include "game/scenes/GameScenes.h"

namespace {

constexpr int kW = 1080, kH = 1920;

// The engine gets raw pointers to the members above it, so they must outlive it. Members are built
// in declaration order, which is also why home has to come before assets, whose constructor reads
// it.
struct QuizWorld {
    qb::ManualClock clock{0};
    qb::Random random{1};
    qb::KeyValueStore store{""};
    qb::MainThreadDispatcher dispatcher;
    qb::Platform platform{true};
    std::string home = QB_BENCH_WORK_DIR "/quiz";
    qb::Assets assets{QB_BENCH_DATA_DIR, home};
    std::unique_ptr<qb::Engine> engine;
    int framesSinceReward = 0;

    QuizWorld() {
        qb::EngineServices s;
        s.clock = &clock;
        s.random = &random;
        s.store = &store;
        s.dispatcher = &dispatcher;
        s.assets = &assets;
        s.platform = &platform;
        engine = std::make_unique<qb::Engine>(s);
        engine->SetScreenSize(kW, kH);
        qb::Settings::Setup(qb::GameOptions{}, assets.dataDir());
        qb::GameData::LoadCategoryList();
        qb::GameData::LoadCategoryDic("en");
        qb::RegisterGameScenes(*engine);
        engine->LoadScene("Game");
        // Sixty steps of 1/60 run one simulated second before any timing, so the cost of bringing
        // the scene up stays out of the measured frames.
        Frames(60);
    }
    ~QuizWorld() { engine.reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
    }
    // KeepBusy dereferences both pointers without a check, so each benchmark tests this before its
    // loop.
    bool Ready() const { return qb::CoinPanel::single && qb::RollingPanel::single; }
    // Keeps a reward in the air and the wheel spinning: a burst lasts well under 90 frames.
    void KeepBusy() {
        // The counter is tested before it is raised, so the first call fires at once and the next
        // ones on calls 91 and 181, which is every 1.5 simulated seconds.
        if (framesSinceReward++ % 90 != 0) return;
        qb::CoinPanel::single->AddCoin_New(10, true);
        qb::RollingPanel::single->Rolling();
    }
};

void BM_QuizRewardFrameUpdate(benchmark::State& state) {
    QuizWorld w;
    if (!w.Ready()) {
        state.SkipWithError("quiz scene did not come up");
        return;
    }
    for (auto _ : state) {
        // Starting a reward is left out of the timing; the frames that then animate it are what is
        // measured.
        state.PauseTiming();
        w.KeepBusy();
        state.ResumeTiming();
        w.engine->Frame(1.0 / 60);
    }
    state.counters["behaviours"] = double(w.engine->BehaviourCount());
}
BENCHMARK(BM_QuizRewardFrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_QuizRewardFrameRendered(benchmark::State& state) {
    QuizWorld w;
    // Declared after w, so the renderer is destroyed before the engine it draws.
    auto renderer = qb::Renderer::CreateOffscreen(kW, kH);
    if (!w.Ready() || !renderer) {
        state.SkipWithError("quiz scene or renderer did not come up");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        w.KeepBusy();
        state.ResumeTiming();
        w.engine->Frame(1.0 / 60);
        renderer->DrawFrame(*w.engine);
    }
}
BENCHMARK(BM_QuizRewardFrameRendered)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
