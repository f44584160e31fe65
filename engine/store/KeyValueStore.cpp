// Persistent key-value store: the in-memory map, the SQLite file behind it and its recovery.
#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace qb {
namespace {

constexpr int kSchemaVersion = 1;
// For opening and durable saves: long enough to ride out another process's checkpoint. A frame's
// commit never waits: a locked file is simply tried again next frame.
constexpr int kBusyTimeoutMs = 200;
// After a failed write (full disk, read-only file) the next tries come this often, doubling.
constexpr double kFirstBackoffSeconds = 0.25;
constexpr double kMaxBackoffSeconds = 8;

int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Damage to the file itself; anything else (I/O, full disk, permissions, locks) is about where it
// lives and passes, so the file stays where it is.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// Value column per kind: INTEGER, REAL (NULL stands for NaN, which SQLite cannot hold), TEXT.
constexpr int KindCode(StoreKind k) { return static_cast<int>(k); }

std::string FloatText(float f) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

long long UnixSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Moves path (and any -wal/-shm beside it, which belong to it) aside. Returns the new name or "".
std::string MoveAside(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::string base = path + ".broken-" + std::to_string(UnixSeconds());
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) && n < 100; ++n) target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return "";
    }
    // A journal left next to a fresh database would be replayed into it, so it goes with its file.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code ignore;
        if (fs::exists(path + suffix, ignore)) fs::rename(path + suffix, target + suffix, ignore);
    }
    return target;
}

}  // namespace

// One row into a slot; false when the row has the wrong shape.
bool KeyValueStore::ReadRow(sqlite3_stmt* st, Slot& slot) {
    int kind = sqlite3_column_int(st, 1);
    int type = sqlite3_column_type(st, 2);
    if (kind == KindCode(StoreKind::Int) && type == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(st, 2);
        slot.kind = StoreKind::Int;
        slot.i = static_cast<int>(v);
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    }
    if (kind == KindCode(StoreKind::Float) && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
        slot.kind = StoreKind::Float;
        slot.f = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                     : static_cast<float>(sqlite3_column_double(st, 2));
        return true;
    }
    if (kind == KindCode(StoreKind::String) && type == SQLITE_TEXT) {
        slot.kind = StoreKind::String;
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        slot.s.assign(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)));
        return true;
    }
    return false;
}

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    const bool existed = fs::exists(path_, ec);

    std::string error;
    const int rc = Open(error);
    if (rc == SQLITE_OK) return;
    Close();
    const std::string firstError = error;

    // The file is sound but cannot be written here and now: read what can be read, play on from
    // memory and write again once the file lets us.
    if (!existed || !IsDamage(rc)) {
        values_.clear();
        std::string readError;
        const bool read = !existed || LoadReadOnly(readError);
        if (!read) values_.clear();
        // Writing over a file we could not read would replace its progress with a fresh start.
        retry_ = read;
        failing_ = true;
        backoff_ = kFirstBackoffSeconds;
        nextTryMs_ = SteadyMs() + int64_t(backoff_ * 1000);
        std::string what = !existed
                               ? "cannot create "
                               : (read ? "read " + std::to_string(values_.size()) + " values from " : "cannot read ");
        Log::Error("KeyValueStore: cannot write " + path_ + " (" + firstError + "); " + what + path_ +
                   (read ? "" : " (" + readError + ")") +
                   (retry_ ? "; keeping progress in memory only until it can be written again"
                           : "; keeping progress in memory only for this run"));
        return;
    }

    std::string moveError;
    std::string aside = MoveAside(path_, moveError);
    if (aside.empty()) {
        Log::Error("KeyValueStore: cannot read " + path_ + " (" + firstError + ") and cannot move it aside (" +
                   moveError + "); keeping progress in memory only for this run");
        return;
    }
    Log::Error("KeyValueStore: cannot read " + path_ + " (" + firstError + "); moved it to " + aside +
               " and started a fresh store");
    values_.clear();
    if (Open(error) != SQLITE_OK) {
        Close();
        Log::Error("KeyValueStore: cannot create " + path_ + " (" + error +
                   "); keeping progress in memory only for this run");
    }
}

KeyValueStore::~KeyValueStore() {
    if (!db_ && retry_ && HasPending()) Reconnect();
    if ((db_ || retry_) && HasPending() && !(db_ && Commit(true)))
        Log::Error("KeyValueStore: changes to " + path_ + " could not be written before closing");
    Close();
}

std::string KeyValueStore::LastError() const {
    if (!db_) return "cannot open database";
    return sqlite3_errmsg(db_);
}

int KeyValueStore::Exec(const char* sql, std::string& error) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) error = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return rc;
}

bool KeyValueStore::LoadReadOnly(std::string& error) {
    // A plain read-only open first (it sees the write-ahead log); where even that needs to write
    // (no room or no right to make the shared-memory file), the main file alone as it stands.
    const std::string uri = "file:" + path_ + "?immutable=1";
    struct Try {
        const char* name;
        int flags;
    } tries[] = {{path_.c_str(), SQLITE_OPEN_READONLY}, {uri.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI}};
    for (const Try& t : tries) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(t.name, &db, t.flags | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_stmt* st = nullptr;
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM kv", -1, &st, nullptr);
        Map read;
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
                Slot slot;
                if (ReadRow(st, slot)) read[key] = std::move(slot);
                else Log::Warning("KeyValueStore: ignoring unreadable value of key \"" + key + "\" in " + path_);
            }
        }
        if (rc != SQLITE_DONE) error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_finalize(st);
        sqlite3_close(db);
        if (rc == SQLITE_DONE) {
            values_ = std::move(read);
            return true;
        }
    }
    return false;
}

bool KeyValueStore::Reconnect() {
    std::string error;
    int rc = Open(error, false);
    if (rc != SQLITE_OK) {
        Close();
        NoteFailure(rc, error);
        return false;
    }
    retry_ = false;
    Log::Info("KeyValueStore: " + path_ + " can be written again");
    return true;
}

void KeyValueStore::NoteFailure(int rc, const std::string& what) {
    const int primary = rc & 0xff;
    if (!failing_) Log::Error("KeyValueStore: cannot write " + path_ + " (" + what + "); will retry");
    failing_ = true;
    // Another process holding the file lets go soon: try again next frame. Anything else backs off.
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        nextTryMs_ = 0;
        return;
    }
    backoff_ = backoff_ <= 0 ? kFirstBackoffSeconds : std::min(backoff_ * 2, kMaxBackoffSeconds);
    nextTryMs_ = SteadyMs() + int64_t(backoff_ * 1000);
}

void KeyValueStore::NoteSuccess() {
    if (failing_) Log::Info("KeyValueStore: " + path_ + " written again");
    failing_ = false;
    backoff_ = 0;
    nextTryMs_ = 0;
}

int KeyValueStore::Open(std::string& error, bool load) {
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return rc;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    auto failed = [&] {
        error = sqlite3_errmsg(db_);
        return sqlite3_extended_errcode(db_);
    };

    // Reads a single-row pragma; quick_check visits every page of this small file, so damage is
    // found now and not in the middle of a game.
    auto pragma = [&](const char* sql, std::string& out) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) return failed();
        int r = sqlite3_step(st);
        if (r == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(st);
        return r == SQLITE_ROW ? SQLITE_OK : failed();
    };
    std::string verdict, version;
    if ((rc = pragma("PRAGMA quick_check", verdict)) != SQLITE_OK) return rc;
    if (verdict != "ok") {
        error = "damaged: " + verdict;
        return SQLITE_CORRUPT;
    }
    if ((rc = pragma("PRAGMA user_version", version)) != SQLITE_OK) return rc;
    if (version != "0" && version != std::to_string(kSchemaVersion)) {
        error = "unknown store format " + version;
        return SQLITE_FORMAT;
    }
    if (version == "0") {
        rc = Exec(
            "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
            " WITHOUT ROWID; PRAGMA user_version=1",
            error);
        if (rc != SQLITE_OK) return rc;
    }

    // Checked before anything is changed, so a file that gets moved aside stays exactly as it was.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM kv", -1, &st, nullptr) != SQLITE_OK) {
        // A kv table of another shape is a file of another format, not a passing fault.
        if ((failed() & 0xff) == SQLITE_ERROR) return SQLITE_FORMAT;
        return sqlite3_extended_errcode(db_);
    }

    // WAL with synchronous=NORMAL: a commit is one append to the log, so a killed process keeps
    // every finished commit and the file never tears; only a power cut can lose the latest frames.
    // Save() syncs explicitly for the writes that must survive that too.
    if ((rc = Exec("PRAGMA journal_mode=WAL", error)) != SQLITE_OK ||
        (rc = Exec("PRAGMA synchronous=NORMAL", error)) != SQLITE_OK) {
        sqlite3_finalize(st);
        return rc;
    }

    // Load everything; a row of the wrong shape is skipped and left in the file untouched.
    while (load && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        Slot slot;
        if (ReadRow(st, slot)) values_[key] = std::move(slot);
        else Log::Warning("KeyValueStore: ignoring unreadable value of key \"" + key + "\" in " + path_);
    }
    sqlite3_finalize(st);
    if (load && rc != SQLITE_DONE) return failed();

    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_,
         "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3)"
         " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&delete_, "DELETE FROM kv WHERE key = ?1"},
        {&clear_, "DELETE FROM kv"},
    };
    for (auto& s : statements)
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) != SQLITE_OK)
            return failed();
    sqlite3_busy_timeout(db_, 0);
    return SQLITE_OK;
}

void KeyValueStore::Close() {
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &clear_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

KeyValueStore::Slot* KeyValueStore::Find(const std::string& key) {
    auto it = values_.find(key);
    return it != values_.end() && it->second.present ? &it->second : nullptr;
}

const KeyValueStore::Slot* KeyValueStore::Find(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.present ? &it->second : nullptr;
}

KeyValueStore::Slot& KeyValueStore::Touch(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(key, Slot{}).first;
    Slot& slot = it->second;
    if (!slot.dirty) {
        slot.dirty = true;
        dirtyList_.push_back(&*it);
    }
    slot.present = true;
    return slot;
}

int KeyValueStore::GetInt(const std::string& key, int def) const {
    const Slot* s = Find(key);
    return s && s->kind == StoreKind::Int ? s->i : def;
}

float KeyValueStore::GetFloat(const std::string& key, float def) const {
    const Slot* s = Find(key);
    return s && s->kind == StoreKind::Float ? s->f : def;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& def) const {
    const Slot* s = Find(key);
    return s && s->kind == StoreKind::String ? s->s : def;
}

// Rewriting the value a key already holds changes nothing and costs no commit.
void KeyValueStore::SetInt(const std::string& key, int v) {
    if (const Slot* s = Find(key); s && s->kind == StoreKind::Int && s->i == v) return;
    Slot& slot = Touch(key);
    slot.kind = StoreKind::Int;
    slot.i = v;
    slot.s.clear();
}

void KeyValueStore::SetFloat(const std::string& key, float v) {
    if (const Slot* s = Find(key);
        s && s->kind == StoreKind::Float && std::bit_cast<uint32_t>(s->f) == std::bit_cast<uint32_t>(v))
        return;
    Slot& slot = Touch(key);
    slot.kind = StoreKind::Float;
    slot.f = v;
    slot.s.clear();
}

void KeyValueStore::SetString(const std::string& key, const std::string& v) {
    if (const Slot* s = Find(key); s && s->kind == StoreKind::String && s->s == v) return;
    Slot& slot = Touch(key);
    slot.kind = StoreKind::String;
    slot.s = v;
}

bool KeyValueStore::HasKey(const std::string& key) const { return Find(key) != nullptr; }

void KeyValueStore::DeleteKey(const std::string& key) {
    if (!Find(key)) return;
    Slot& slot = Touch(key);
    slot.present = false;
    slot.s.clear();
}

void KeyValueStore::DeleteAll() {
    values_.clear();
    dirtyList_.clear();
    clearAll_ = true;
}

bool KeyValueStore::Step(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

bool KeyValueStore::Commit(bool durable) {
    std::string error;
    if (durable) sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (durable && Exec("PRAGMA synchronous=FULL", error) != SQLITE_OK) {
        sqlite3_busy_timeout(db_, 0);
        NoteFailure(sqlite3_extended_errcode(db_), error);
        return false;
    }
    bool ok = Step(begin_);
    if (ok && clearAll_) ok = Step(clear_);
    for (size_t n = 0; ok && n < dirtyList_.size(); ++n) {
        const std::string& key = dirtyList_[n]->first;
        const Slot& slot = dirtyList_[n]->second;
        if (!slot.present) {
            sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            ok = Step(delete_);
            sqlite3_clear_bindings(delete_);
            continue;
        }
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, KindCode(slot.kind));
        switch (slot.kind) {
            case StoreKind::Int: sqlite3_bind_int(upsert_, 3, slot.i); break;
            case StoreKind::Float:
                if (std::isnan(slot.f)) sqlite3_bind_null(upsert_, 3);
                else sqlite3_bind_double(upsert_, 3, slot.f);
                break;
            case StoreKind::String:
                sqlite3_bind_text(upsert_, 3, slot.s.data(), static_cast<int>(slot.s.size()), SQLITE_STATIC);
                break;
        }
        ok = Step(upsert_);
        sqlite3_clear_bindings(upsert_);
    }
    if (ok) ok = Step(commit_);
    if (!ok) {
        error = LastError();
        if (!sqlite3_get_autocommit(db_)) Step(rollback_);
    }
    const int failure = ok ? SQLITE_OK : sqlite3_extended_errcode(db_);
    if (durable) {
        std::string ignore;
        Exec("PRAGMA synchronous=NORMAL", ignore);
        sqlite3_busy_timeout(db_, 0);
    }
    if (!ok) {
        NoteFailure(failure, error);
        return false;
    }
    NoteSuccess();

    for (auto* node : dirtyList_) node->second.dirty = false;
    for (auto* node : dirtyList_)
        if (!node->second.present) values_.erase(values_.find(node->first));
    dirtyList_.clear();
    clearAll_ = false;
    unsynced_ = !durable;
    return true;
}

void KeyValueStore::CommitFrame() {
    if (!HasPending()) return;
    if (nextTryMs_ != 0 && SteadyMs() < nextTryMs_) return;  // backing off after a failure
    if (!db_ && retry_) {
        if (Reconnect()) Commit(false);
        return;
    }
    if (!db_) {
        // Memory only: nothing to write, just forget what was pending.
        for (auto* node : dirtyList_) node->second.dirty = false;
        std::erase_if(values_, [](const auto& kv) { return !kv.second.present; });
        dirtyList_.clear();
        clearAll_ = false;
        return;
    }
    Commit(false);
}

void KeyValueStore::Save() {
    // A save is asked for at moments that matter (leaving the app): it tries now, back-off or not.
    if (!db_ && retry_ && HasPending() && !Reconnect()) return;
    if (!db_) {
        nextTryMs_ = 0;
        CommitFrame();
        return;
    }
    if (HasPending()) {
        Commit(true);
        return;
    }
    // Nothing new, but earlier frame commits may still sit in the OS cache: a checkpoint syncs them.
    if (unsynced_) {
        std::string error;
        if (Exec("PRAGMA wal_checkpoint(PASSIVE)", error) == SQLITE_OK) unsynced_ = false;
        else Log::Error("KeyValueStore: cannot save " + path_ + ": " + error);
    }
}

std::vector<StoreEntry> KeyValueStore::Entries() const {
    std::vector<StoreEntry> out;
    out.reserve(values_.size());
    for (const auto& [key, slot] : values_) {
        if (!slot.present) continue;
        switch (slot.kind) {
            case StoreKind::Int: out.push_back({key, slot.kind, std::to_string(slot.i)}); break;
            case StoreKind::Float: out.push_back({key, slot.kind, FloatText(slot.f)}); break;
            case StoreKind::String: out.push_back({key, slot.kind, slot.s}); break;
        }
    }
    std::sort(out.begin(), out.end(), [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
    return out;
}

}  // namespace qb
