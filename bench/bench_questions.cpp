// Loading the question bank of one language (every category: read, gunzip, split into records)
// beside the bare zlib inflate of the same packed bytes, at the shipped size and at 10x and 100x
// the questions (a bank generated under the build tree). The loader should cost little more: after
// the timings the binary prints load / inflate for each size, from interleaved pairs of one run,
// beside the goal, and exits 1 when one misses it.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameData.h"
#include "game/core/SafetyUtils.h"
#include "game/core/StringZipExtensions.h"

namespace {

namespace fs = std::filesystem;
constexpr double kGoal = 1.5;

// The data folder of a bank `scale` times the shipped English one: each question file's records
// repeated (letters rotated), packed again the way the build packs them (the shipped 8-byte header, then gzip).
std::string BankDir(int scale) {
    if (scale == 1) return QB_BENCH_DATA_DIR;
    const fs::path dir = fs::path(QB_BENCH_WORK_DIR) / ("bank_x" + std::to_string(scale));
    static std::map<int, bool> made;
    if (made[scale]) return dir.string();
    made[scale] = true;
    fs::remove_all(dir);
    fs::create_directories(dir / "CategoryDic");
    fs::copy_file(fs::path(QB_BENCH_DATA_DIR) / "category.txt", dir / "category.txt");
    for (const auto& entry : fs::directory_iterator(fs::path(QB_BENCH_DATA_DIR) / "CategoryDic")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("en_", 0) != 0) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string text = qb::SafetyUtils::DecompressBytes(packed, name);
        const size_t end = text.find("\n\n");  // only the records: the first empty line ends them
        if (end != std::string::npos) text.resize(end + 1);
        if (!text.empty() && text.back() != '\n') text += '\n';
        std::string big;
        big.reserve(text.size() * size_t(scale));
        for (int k = 0; k < scale; ++k) {
            // Each copy spells its letters rotated its own way, so deflate cannot point back at the
            // last copy: the bigger bank inflates like real text, not like a run of repeats.
            const size_t at = big.size();
            big += text;
            for (size_t i = at; i < big.size(); ++i) {
                char& ch = big[i];
                if (ch >= 'a' && ch <= 'z') ch = char('a' + (ch - 'a' + k) % 26);
                else if (ch >= 'A' && ch <= 'Z') ch = char('A' + (ch - 'A' + k / 26) % 26);
            }
        }
        std::vector<uint8_t> gz = qb::StringZipExtensions::Compress(big);
        std::ofstream out(dir / "CategoryDic" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(packed.data()), 8);
        out.write(reinterpret_cast<const char*>(gz.data()), std::streamsize(gz.size()));
    }
    return dir.string();
}

struct World {
    qb::ManualClock clock{0};
    qb::Random random{1};
    qb::KeyValueStore store{""};
    qb::Assets assets;
    std::unique_ptr<qb::Engine> engine;
    explicit World(int scale) : assets(BankDir(scale), "") {
        qb::EngineServices s;
        s.clock = &clock;
        s.random = &random;
        s.store = &store;
        s.assets = &assets;
        engine = std::make_unique<qb::Engine>(s);
        qb::GameData::LoadCategoryList();
    }
    ~World() { qb::GameData::categoryDic.clear(); }
};

size_t Load() {
    // A launch loads into empty tables; freeing the previous run's bank is not part of it.
    qb::GameData::LoadCategoryDic("en");
    size_t records = 0;
    for (auto& [c, list] : qb::GameData::categoryDic) records += list.size();
    return records;
}

// The floor: inflate of the same gzip streams already in memory, into a buffer kept across runs.
struct Raw {
    std::vector<std::vector<uint8_t>> files;
    std::vector<uint8_t> out;
    explicit Raw(const World& w) {
        size_t most = 0;
        for (auto& c : qb::GameData::categoryList)
            if (auto b = w.assets.LoadBytes("CategoryDic/en_" + c); b && b->size() > 8) {
                const uint8_t* t = b->data() + b->size() - 4;
                most = std::max<size_t>(most, t[0] | t[1] << 8 | t[2] << 16 | size_t(t[3]) << 24);
                files.push_back(std::move(*b));
            }
        out.resize(most + 1);
    }
    size_t Inflate() {
        size_t total = 0;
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
        return total;
    }
};

void BM_LoadCategoryDic(benchmark::State& state) {
    World w(int(state.range(0)));
    if (qb::GameData::categoryList.empty()) {
        state.SkipWithError("no category list");
        return;
    }
    size_t records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qb::GameData::categoryDic.clear();
        state.ResumeTiming();
        records = Load();
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = double(records);
}
BENCHMARK(BM_LoadCategoryDic)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_RawInflate(benchmark::State& state) {
    World w(int(state.range(0)));
    Raw raw(w);
    if (raw.files.empty()) {
        state.SkipWithError("no question files");
        return;
    }
    size_t total = 0;
    for (auto _ : state) {
        total = raw.Inflate();
        benchmark::DoNotOptimize(total);
    }
    state.counters["bytes_out"] = double(total);
}
BENCHMARK(BM_RawInflate)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// Load / inflate from pairs taken back to back, so a busy machine slows both alike; the median.
double Ratio(int scale, int pairs) {
    World w(scale);
    Raw raw(w);
    if (raw.files.empty()) return -1;
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    for (int i = 0; i < pairs; ++i) {
        qb::GameData::categoryDic.clear();
        const auto a = Clock::now();
        benchmark::DoNotOptimize(Load());
        const auto b = Clock::now();
        benchmark::DoNotOptimize(raw.Inflate());
        const auto c = Clock::now();
        ratios.push_back(std::chrono::duration<double>(b - a).count() / std::chrono::duration<double>(c - b).count());
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // A run of chosen benchmarks (--benchmark_filter) is for a closer look: no ratios then.
    bool filtered = false;
    for (int i = 1; i < argc; ++i) filtered = filtered || std::string(argv[i]).rfind("--benchmark_filter", 0) == 0;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    int status = 0;
    if (filtered) return status;
    for (auto [scale, pairs] : {std::pair{1, 41}, {10, 15}, {100, 7}}) {
        const double r = Ratio(scale, pairs);
        const bool ok = r > 0 && r <= kGoal;
        std::printf("%-44s %12.2f %-8s goal <= %.1f  %s\n",
                    ("question bank load / raw inflate, " + std::to_string(scale) + "x").c_str(), r, "x", kGoal,
                    ok ? "ok" : "MISSED");
        if (!ok) status = 1;
    }
    return status;
}
