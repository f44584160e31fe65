// Persistent key-value store (int, float, string) over SQLite, committed once per frame that changed something.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qb {

enum class StoreKind { Int, Float, String };

struct StoreEntry {
    std::string key;
    StoreKind kind = StoreKind::Int;
    std::string text;  // the value as text; floats in the shortest form that reads back exactly
};

// Reads come from memory; writes go to memory and are written out by CommitFrame in one
// transaction. Not thread-safe: the engine uses it from the main thread only.
class KeyValueStore {
public:
    // path "" keeps everything in memory. A damaged file (not a database, malformed, unknown
    // format) is moved aside to path + ".broken-<unix seconds>" and a fresh store starts. A file
    // that cannot be written (full disk, read-only, no permission, I/O errors) is left untouched:
    // what can be read of it is loaded, progress is kept in memory and writing is tried again
    // later. Never throws.
    explicit KeyValueStore(std::string path);
    ~KeyValueStore();  // durably commits pending changes
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // A key holding another kind reads as def.
    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0.f) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;

    void SetInt(const std::string& key, int v);
    void SetFloat(const std::string& key, float v);
    void SetString(const std::string& key, const std::string& v);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // End of frame: writes everything changed since the last commit in one transaction; when
    // nothing changed it touches nothing. On failure the changes stay pending for the next try.
    void CommitFrame();
    // Like CommitFrame, but the result is on stable storage when it returns.
    void Save();

    std::vector<StoreEntry> Entries() const;  // sorted by key
    const std::string& Path() const { return path_; }

    // True while the store is backed by its file (false for "" or when the file could not be used).
    bool IsPersistent() const { return db_ != nullptr; }
    // True while the file exists but cannot be written for now; changes wait in memory.
    bool IsWaitingForFile() const { return retry_; }

private:
    struct Slot {
        StoreKind kind = StoreKind::Int;
        int i = 0;
        float f = 0.f;
        std::string s;
        bool present = true;  // false: deleted, kept until the delete is committed
        bool dirty = false;
    };

    using Map = std::unordered_map<std::string, Slot>;
    static bool ReadRow(sqlite3_stmt* st, Slot& slot);

    Slot* Find(const std::string& key);
    const Slot* Find(const std::string& key) const;
    Slot& Touch(const std::string& key);  // slot to overwrite, queued as dirty
    bool HasPending() const { return clearAll_ || !dirtyList_.empty(); }

    // Opens path_ and sets it up, loading its rows when load is set; an SQLite code and a reason.
    int Open(std::string& error, bool load = true);
    bool LoadReadOnly(std::string& error);  // the rows of a file that cannot be opened for writing
    bool Reconnect();                       // another try at a file that could not be written
    void NoteFailure(int rc, const std::string& what);
    void NoteSuccess();
    void Close();
    bool Commit(bool durable);
    int Exec(const char* sql, std::string& error);
    bool Step(sqlite3_stmt* stmt);  // runs one statement and resets it
    std::string LastError() const;

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;

    Map values_;
    std::vector<Map::value_type*> dirtyList_;  // nodes of values_ changed since the last commit
    bool clearAll_ = false;                    // DeleteAll since the last commit
    bool unsynced_ = false;                    // committed without a sync since the last Save
    bool retry_ = false;                       // the file could not be written; keep trying
    bool failing_ = false;                     // the last write failed and was logged
    double backoff_ = 0;                       // seconds until the next try after a failure
    int64_t nextTryMs_ = 0;                    // steady clock, milliseconds
};

}  // namespace qb
