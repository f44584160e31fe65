// Loading the question bank of one language (every category: read, gunzip, split into records)
// beside the bare zlib inflate of the same packed bytes. The loader should cost little more.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameData.h"

namespace {

struct World {
    qb::ManualClock clock{0};
    qb::Random random{1};
    qb::KeyValueStore store{""};
    qb::Assets assets{QB_BENCH_DATA_DIR, ""};
    std::unique_ptr<qb::Engine> engine;
    World() {
        qb::EngineServices s;
        s.clock = &clock;
        s.random = &random;
        s.store = &store;
        s.assets = &assets;
        engine = std::make_unique<qb::Engine>(s);
        qb::GameData::LoadCategoryList();
    }
};

void BM_LoadCategoryDic(benchmark::State& state) {
    World w;
    if (qb::GameData::categoryList.empty()) {
        state.SkipWithError("no category list in " QB_BENCH_DATA_DIR);
        return;
    }
    size_t records = 0;
    for (auto _ : state) {
        // A launch loads into empty tables; freeing the previous run's bank is not part of it.
        state.PauseTiming();
        qb::GameData::categoryDic.clear();
        state.ResumeTiming();
        qb::GameData::LoadCategoryDic("en");
        records = 0;
        for (auto& [c, list] : qb::GameData::categoryDic) records += list.size();
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = double(records);
}
BENCHMARK(BM_LoadCategoryDic)->Unit(benchmark::kMicrosecond);

// The floor: inflate of the same gzip streams already in memory, into a buffer kept across runs.
void BM_RawInflate(benchmark::State& state) {
    World w;
    std::vector<std::vector<uint8_t>> files;
    for (auto& c : qb::GameData::categoryList)
        if (auto b = w.assets.LoadBytes("CategoryDic/en_" + c)) files.push_back(std::move(*b));
    if (files.empty()) {
        state.SkipWithError("no question files");
        return;
    }
    std::vector<uint8_t> out(8 << 20);
    size_t total = 0;
    for (auto _ : state) {
        total = 0;
        for (auto& f : files) {
            z_stream zs{};
            inflateInit2(&zs, 16 + MAX_WBITS);
            zs.next_in = f.data() + 8;
            zs.avail_in = uInt(f.size() - 8);
            zs.next_out = out.data();
            zs.avail_out = uInt(out.size());
            inflate(&zs, Z_FINISH);
            total += zs.total_out;
            inflateEnd(&zs);
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["bytes_out"] = double(total);
}
BENCHMARK(BM_RawInflate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
