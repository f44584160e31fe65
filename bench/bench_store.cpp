// The store's end-of-frame commit beside a hand-written SQLite transaction doing the same writes.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

// A fresh directory per benchmark under the build tree, removed afterwards.
struct TempDir {
    fs::path path;
    TempDir() {
        std::error_code ec;
        fs::create_directories(QB_BENCH_WORK_DIR, ec);
        // mkdtemp overwrites the six X characters in place, so tmpl must be writable and holds the
        // real directory name afterwards.
        std::string tmpl = (fs::path(QB_BENCH_WORK_DIR) / "qb-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    ~TempDir() {
        // The error_code overload reports a failed removal instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The five keys a cleared level typically changes.
const std::string kLevel = "PlayingLevel", kCoins = "Total Coin", kFame = "Fame", kIndex = "History_Index",
                  kTime = "GiveUpTime";

void BM_StoreCommitFrame(benchmark::State& state) {
    // Declared before the store, so the store is destroyed before its directory is removed.
    TempDir dir;
    qb::KeyValueStore store((dir.path / "prefs.db").string());
    if (!store.IsPersistent()) {
        state.SkipWithError("store did not open its file");
        return;
    }
    int n = 0;
    char when[32];
    for (auto _ : state) {
        ++n;
        // The values follow n, so rounds differ: n = 125 gives 12:02:05. Only the index repeats,
        // because n / 2 + 1 is 2 for both n = 2 and n = 3.
        std::snprintf(when, sizeof when, "2024-05-01 12:%02d:%02d", (n / 60) % 60, n % 60);
        store.SetInt(kLevel, n);
        store.SetInt(kCoins, 1000 + n);
        store.SetInt(kFame, 3 * n);
        store.SetInt(kIndex, n / 2 + 1);
        store.SetString(kTime, when);
        store.CommitFrame();
    }
}
BENCHMARK(BM_StoreCommitFrame);

void BM_RawSqliteCommit(benchmark::State& state) {
    TempDir dir;
    sqlite3* db = nullptr;
    std::string path = (dir.path / "prefs.db").string();
    // In WAL mode with synchronous=NORMAL a commit appends to the log without syncing it each
    // time. sqlite3_open can hand back a handle even when it fails, so the error path closes it,
    // after reading the message that belongs to it.
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    // Prepared once and reused, so parsing the SQL is not part of the measured loop.
    sqlite3_stmt *begin = nullptr, *commit = nullptr, *upsert = nullptr;
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3)"
                       " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, &upsert, nullptr);
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying, which works because the keys
    // outlive every step. The reset matters: binding to a stepped statement that was not reset
    // fails with SQLITE_MISUSE.
    auto putInt = [&](const std::string& key, int v) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, 0);
        sqlite3_bind_int(upsert, 3, v);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
    };
    int n = 0;
    char when[32];
    for (auto _ : state) {
        ++n;
        std::snprintf(when, sizeof when, "2024-05-01 12:%02d:%02d", (n / 60) % 60, n % 60);
        // BEGIN IMMEDIATE takes the write lock up front, and all five upserts share the one
        // commit.
        sqlite3_step(begin);
        sqlite3_reset(begin);
        putInt(kLevel, n);
        putInt(kCoins, 1000 + n);
        putInt(kFame, 3 * n);
        putInt(kIndex, n / 2 + 1);
        sqlite3_bind_text(upsert, 1, kTime.data(), static_cast<int>(kTime.size()), SQLITE_STATIC);
        // Text rows carry kind 2, where putInt writes 0.
        sqlite3_bind_int(upsert, 2, 2);
        sqlite3_bind_text(upsert, 3, when, -1, SQLITE_STATIC);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
        sqlite3_step(commit);
        sqlite3_reset(commit);
    }
    // Statements go first, since sqlite3_close refuses with SQLITE_BUSY while any is unfinalized.
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteCommit);

}  // namespace

BENCHMARK_MAIN();
