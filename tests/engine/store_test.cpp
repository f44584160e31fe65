// Key-value store tests against real SQLite files: values, persistence, commits, recovery, crashes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;
using qb::KeyValueStore;
using qb::StoreKind;

namespace {

// Exercises KeyValueStore on real files and judges it by the values it returns, the rows a second
// SQLite connection sees and the lines it logs. The fixture gives each test a fresh directory and
// collects log lines in logs_ while the test runs. Stores are often opened in an inner block,
// because closing one writes what is pending before the file is read or reopened. Later tests
// lock, damage or fill the storage, make it read-only, or kill the process that writes it.
struct LogLine {
    qb::LogLevel level;
    std::string text;
};

// Gives each test a path inside its own new directory. No file exists there until a test creates
// one.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable string.
        std::string tmpl = (fs::temp_directory_path() / "qb-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "prefs.db").string();
        listener_ = qb::Log::AddListener([this](qb::LogLevel l, const std::string& t) { logs_.push_back({l, t}); });
    }
    void TearDown() override {
        // The listener captures this fixture and must be removed before the fixture is destroyed.
        qb::Log::RemoveListener(listener_);
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(dir_, ec);
    }

    std::vector<std::string> Lines(qb::LogLevel level) const {
        std::vector<std::string> out;
        for (auto& l : logs_)
            if (l.level == level) out.push_back(l.text);
        return out;
    }
    // Lists the main files that were moved aside. Their -wal and -shm companions are left out, so
    // one incident counts as one file.
    std::vector<fs::path> BrokenFiles() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir_)) {
            std::string name = e.path().filename().string();
            if (name.rfind("prefs.db.broken-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos)
                out.push_back(e.path());
        }
        return out;
    }

    fs::path dir_;
    std::string path_;
    int listener_ = 0;
    std::vector<LogLine> logs_;
};

// A second, plain connection to the same file, to see what the store really wrote.
class RawDb {
public:
    // sqlite3_open creates a missing file, which the cases that build a foreign database rely on.
    explicit RawDb(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~RawDb() { sqlite3_close(db_); }
    // Reads the first column of the first row. It gives -1 when the statement fails or finds no
    // row, so a test should not expect -1 as a real value.
    long long Scalar(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        long long v = -1;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            v = sqlite3_column_int64(st, 0);
        // Finalizing a null statement does nothing, so a failed prepare needs no separate path.
        sqlite3_finalize(st);
        return v;
    }
    int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace

TEST_F(StoreTest, KindsDefaultsAndDeletes) {
    KeyValueStore s("");
    EXPECT_EQ(s.GetInt("missing"), 0);
    EXPECT_EQ(s.GetString("missing"), "");
    EXPECT_EQ(s.GetFloat("missing"), 0.f);
    EXPECT_EQ(s.GetInt("missing", 7), 7);
    EXPECT_FALSE(s.HasKey("missing"));

    s.SetInt("level", 12);
    s.SetFloat("volume", 0.75f);
    s.SetString("Language", "uk");
    // A key of another kind reads as the default, never as a converted value.
    EXPECT_EQ(s.GetFloat("level", -1.f), -1.f);
    EXPECT_EQ(s.GetString("level", "d"), "d");
    EXPECT_EQ(s.GetInt("Language", -1), -1);
    EXPECT_EQ(s.GetInt("volume", -1), -1);

    // Rewriting a key with another kind replaces it.
    s.SetString("level", "twelve");
    EXPECT_EQ(s.GetInt("level", -1), -1);
    EXPECT_EQ(s.GetString("level"), "twelve");

    EXPECT_TRUE(s.HasKey("volume"));
    s.DeleteKey("volume");
    EXPECT_FALSE(s.HasKey("volume"));
    EXPECT_EQ(s.GetFloat("volume", 2.f), 2.f);
    s.SetFloat("volume", 0.5f);  // a deleted key comes back when written again
    EXPECT_EQ(s.GetFloat("volume"), 0.5f);
    // The delete and the rewrite of "volume" fall into the same commit, and the later one has to
    // win.
    s.CommitFrame();
    EXPECT_TRUE(s.HasKey("volume"));

    auto entries = s.Entries();
    ASSERT_EQ(entries.size(), 3u);
    // Entries come sorted by key, with capital letters ahead of small ones.
    EXPECT_EQ(entries[0].key, "Language");
    EXPECT_EQ(entries[1].key, "level");
    EXPECT_EQ(entries[1].kind, StoreKind::String);
    EXPECT_EQ(entries[2].key, "volume");
    EXPECT_EQ(entries[2].text, "0.5");

    s.DeleteAll();
    EXPECT_TRUE(s.Entries().empty());
    EXPECT_FALSE(s.HasKey("Language"));
}

TEST_F(StoreTest, FloatTextReadsBackExactly) {
    KeyValueStore s("");
    // These values lose bits when printed with too few digits. A float can need nine significant
    // digits, as 1/3 does, and the last value is the largest finite float. 16777217 has no exact
    // float form, so the literal is already rounded to 16777216.
    for (float f : {0.1f, 1.f / 3.f, -2.5e-38f, 16777217.f, 3.4028235e38f}) {
        s.SetFloat("f", f);
        auto e = s.Entries();
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(std::strtof(e[0].text.c_str(), nullptr), f) << e[0].text;
    }
}

TEST_F(StoreTest, ReopenRestoresEverything) {
    // The explicit length keeps the zero byte; built from the literal alone, the string would end
    // after "a".
    const std::string nul("a\0b", 3);
    {
        KeyValueStore s(path_);
        EXPECT_TRUE(s.IsPersistent());
        s.SetInt("PlayingLevel", 41);
        s.SetInt("min", INT_MIN);
        s.SetInt("max", INT_MAX);
        s.SetFloat("pi", 3.14159274f);
        s.SetFloat("negzero", -0.0f);
        s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        s.SetFloat("inf", std::numeric_limits<float>::infinity());
        s.SetString("empty", "");
        // The quote and the SQL behind it must be stored as plain data and not become part of a
        // statement.
        s.SetString("quote", "it's'); DROP TABLE kv; --");
        s.SetString("unicode", "Привіт, 世界");
        s.SetString(nul, nul);
        s.SetInt("gone", 1);
        s.CommitFrame();
        // The row is already in the file, so closing has to write a deletion as well as the
        // changed number.
        s.DeleteKey("gone");
        s.SetInt("PlayingLevel", 42);
        // No CommitFrame: closing must write what is pending.
    }
    KeyValueStore s(path_);
    EXPECT_EQ(s.GetInt("PlayingLevel"), 42);
    EXPECT_EQ(s.GetInt("min"), INT_MIN);
    EXPECT_EQ(s.GetInt("max"), INT_MAX);
    EXPECT_EQ(s.GetFloat("pi"), 3.14159274f);
    // -0.0 compares equal to 0.0, so the sign bit is tested. The default is positive, so a missing
    // key would fail here.
    EXPECT_TRUE(std::signbit(s.GetFloat("negzero", 1.f)));
    EXPECT_TRUE(std::isnan(s.GetFloat("nan")));
    EXPECT_EQ(s.GetFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(s.HasKey("empty"));
    EXPECT_EQ(s.GetString("empty", "x"), "");
    EXPECT_EQ(s.GetString("quote"), "it's'); DROP TABLE kv; --");
    EXPECT_EQ(s.GetString("unicode"), "Привіт, 世界");
    EXPECT_EQ(s.GetString(nul), nul);
    EXPECT_FALSE(s.HasKey("gone"));
    // Twelve keys were written and one was deleted.
    EXPECT_EQ(s.Entries().size(), 11u);
    EXPECT_TRUE(Lines(qb::LogLevel::Error).empty());
}

TEST_F(StoreTest, DeleteAllReachesTheFile) {
    {
        KeyValueStore s(path_);
        s.SetInt("a", 1);
        s.SetInt("b", 2);
        s.CommitFrame();
        s.DeleteAll();
        // This write follows DeleteAll within one commit. The file must lose both old rows and
        // still end up with the new value of "b".
        s.SetInt("b", 3);
        s.CommitFrame();
    }
    KeyValueStore s(path_);
    ASSERT_EQ(s.Entries().size(), 1u);
    EXPECT_EQ(s.GetInt("b"), 3);
}

// While another connection holds the write lock, any write the store attempted would fail and log
// an error; so a clean frame shows that no transaction was even started.
TEST_F(StoreTest, CommitsOnlyWhenSomethingChanged) {
    KeyValueStore s(path_);
    s.SetInt("Total Coin", 100);
    s.SetString("Language", "en");
    s.CommitFrame();
    RawDb raw(path_);
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write.
    ASSERT_EQ(raw.Exec("BEGIN IMMEDIATE"), SQLITE_OK);

    s.CommitFrame();
    s.SetInt("Total Coin", 100);  // same values: nothing to write
    s.SetString("Language", "en");
    s.CommitFrame();
    s.Save();
    EXPECT_TRUE(Lines(qb::LogLevel::Error).empty());
    ASSERT_EQ(raw.Exec("COMMIT"), SQLITE_OK);

    s.SetInt("Total Coin", 90);
    s.SetInt("Energy", 5);
    EXPECT_EQ(raw.Scalar("SELECT value FROM kv WHERE key = 'Total Coin'"), 100);  // not before the commit
    s.CommitFrame();
    EXPECT_EQ(raw.Scalar("SELECT value FROM kv WHERE key = 'Total Coin'"), 90);
    EXPECT_EQ(raw.Scalar("SELECT value FROM kv WHERE key = 'Energy'"), 5);

    s.DeleteKey("Energy");
    s.Save();
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM kv WHERE key = 'Energy'"), 0);
    EXPECT_TRUE(Lines(qb::LogLevel::Error).empty());
}

TEST_F(StoreTest, FailedCommitKeepsChangesForTheNextFrame) {
    KeyValueStore s(path_);
    s.SetInt("Fame", 1);
    s.CommitFrame();
    RawDb raw(path_);
    ASSERT_EQ(raw.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // another writer holds the file

    s.SetInt("Fame", 2);
    for (int frame = 0; frame < 60; ++frame) s.CommitFrame();  // a second of frames, one line
    auto errors = Lines(qb::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path_), std::string::npos);
    // Memory holds the new value although the file still has the old one.
    EXPECT_EQ(s.GetInt("Fame"), 2);

    ASSERT_EQ(raw.Exec("COMMIT"), SQLITE_OK);
    // Nothing is set again here: the change left over from the failed commits must be written as
    // soon as the lock is gone.
    s.CommitFrame();
    EXPECT_EQ(raw.Scalar("SELECT value FROM kv WHERE key = 'Fame'"), 2);
    // The successful commit adds no further error line.
    EXPECT_EQ(Lines(qb::LogLevel::Error).size(), 1u);
}

TEST_F(StoreTest, UnreadableFilesAreMovedAsideAndAFreshStoreStarts) {
    // make writes a file at the given path that the store must refuse to use.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    auto sql = [](const std::string& path, const char* text) {
        RawDb raw(path);
        ASSERT_EQ(raw.Exec(text), SQLITE_OK);
    };
    // The last two cases are valid SQLite files. One carries user_version 7, and the other has
    // version 1 but a kv table with the wrong columns.
    const std::vector<Case> cases = {
        {"text file", [](const std::string& p) { WriteFile(p, "Total Coin=100\nthis is not a database\n"); }},
        {"damaged pages",
         [](const std::string& p) {
             {
                 // The store closes at the end of this block, so the rows are in the main file
                 // before it is read as bytes.
                 KeyValueStore s(p);
                 for (int i = 0; i < 2000; ++i) s.SetString("key" + std::to_string(i), std::string(40, 'x'));
             }
             std::string bytes = ReadFile(p);
             ASSERT_GT(bytes.size(), 8192u);
             // Overwrites offsets 4112 to 8191 only. The header at the start of the file survives,
             // so the file still looks like a database and the damage shows when its content is
             // read.
             for (size_t i = 4096 + 16; i < 8192; ++i) bytes[i] = static_cast<char>(i * 7);
             WriteFile(p, bytes);
         }},
        {"newer format", [&](const std::string& p) { sql(p, "CREATE TABLE kv(x); PRAGMA user_version=7"); }},
        {"wrong table", [&](const std::string& p) { sql(p, "CREATE TABLE kv(name TEXT); PRAGMA user_version=1"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty directory and an empty log, or files and lines of the
        // case before would be counted again.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        logs_.clear();
        c.make(path_);
        // Taken before the store opens the file, to compare with the copy that was moved aside.
        const std::string original = ReadFile(path_);

        {
            KeyValueStore s(path_);
            EXPECT_TRUE(s.IsPersistent());
            EXPECT_TRUE(s.Entries().empty());
            s.SetInt("PlayingLevel", 3);
        }
        auto broken = BrokenFiles();
        ASSERT_EQ(broken.size(), 1u);
        // Comparing inside EXPECT_TRUE keeps a failure from printing the whole binary file.
        EXPECT_TRUE(ReadFile(broken[0]) == original) << "the file was changed before it was moved aside";
        auto errors = Lines(qb::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // The moved file's name begins with the same path, so the trailing space makes sure the
        // original path is named by itself.
        EXPECT_NE(errors[0].find(path_ + " "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(broken[0].string()), std::string::npos) << errors[0];

        KeyValueStore again(path_);
        EXPECT_EQ(again.GetInt("PlayingLevel"), 3);
        // Reopening the replacement logs nothing new.
        EXPECT_EQ(Lines(qb::LogLevel::Error).size(), 1u);
    }
}

TEST_F(StoreTest, BadRowsAreSkippedAndTheRestLoads) {
    {
        KeyValueStore s(path_);
        s.SetInt("Energy", 9);
    }
    {
        RawDb raw(path_);
        // Each row is wrong in its own way: a 7 in the second column, the text 'lots' in place of
        // a number, and 99999999999, which is above INT_MAX.
        ASSERT_EQ(raw.Exec("INSERT INTO kv VALUES('odd', 7, 1), ('Fame', 0, 'lots'), ('huge', 0, 99999999999)"),
                  SQLITE_OK);
    }
    KeyValueStore s(path_);
    EXPECT_EQ(s.GetInt("Energy"), 9);
    EXPECT_FALSE(s.HasKey("odd"));
    EXPECT_FALSE(s.HasKey("Fame"));
    EXPECT_FALSE(s.HasKey("huge"));
    // One warning is expected for each bad row, and the file as a whole is not treated as broken.
    EXPECT_EQ(Lines(qb::LogLevel::Warning).size(), 3u);
    EXPECT_TRUE(BrokenFiles().empty());
    s.SetInt("Fame", 4);  // the game can still write the key over the bad row
    s.CommitFrame();
    RawDb raw(path_);
    EXPECT_EQ(raw.Scalar("SELECT value FROM kv WHERE key = 'Fame'"), 4);
}

// A child commits frames as fast as it can and reports each one; it is killed at a random moment.
// What it committed must survive whole: every key of the last frame, and nothing half-written.
TEST_F(StoreTest, KilledWriterLosesAtMostTheFrameInProgress) {
    std::random_device rd;
    const unsigned seed = rd();
    // A failure prints the seed, from which the kill delays can be repeated.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    int stored = 0;

    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // The parent has no store open at this point, since the last one closed with the previous
        // round. A SQLite connection must not be carried across a fork.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            KeyValueStore s(path_);
            int i = s.GetInt("counter");
            auto start = std::chrono::steady_clock::now();
            // The time limit keeps the child from running on if the parent fails before killing
            // it.
            while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
                ++i;
                s.SetInt("counter", i);
                s.SetString("label", "frame " + std::to_string(i));
                s.SetFloat("half", static_cast<float>(i) * 0.5f);
                // Mixes deletions into the commits: after frame 6 the key is absent, after frame 7
                // it holds 7.
                if (i % 3 == 0) s.DeleteKey("third");
                else s.SetInt("third", i);
                s.CommitFrame();
                // The number is sent only after CommitFrame returns, so a number in the pipe
                // stands for a finished commit. A write this small is atomic, so the parent cannot
                // read half a number.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(2);
            }
            _exit(1);  // never returns into the test framework
        }
        // While the parent held its own copy of the write end, the read loop below would never see
        // the end of the pipe.
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 120)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // The child exits by itself only when its time runs out or a write to the pipe fails, and
        // both would spoil the round.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself, status " << status;

        // A child killed before its first report leaves the value of the previous round as the one
        // to expect.
        int reported = stored, v = 0;
        while (read(fds[0], &v, sizeof v) == sizeof v) reported = v;
        close(fds[0]);

        KeyValueStore s(path_);
        const int counter = s.GetInt("counter");
        // If 41 was the last number reported, the file must hold 41, or 42 when the child died
        // between commit and report.
        EXPECT_GE(counter, reported);
        EXPECT_LE(counter, reported + 1);  // the frame being reported may have committed
        if (counter > 0) {
            // All keys must belong to the same frame as the counter; a mismatch would mean a
            // commit was applied in part.
            EXPECT_EQ(s.GetString("label"), "frame " + std::to_string(counter));
            EXPECT_EQ(s.GetFloat("half"), static_cast<float>(counter) * 0.5f);
            if (counter % 3 == 0) EXPECT_FALSE(s.HasKey("third"));
            else EXPECT_EQ(s.GetInt("third"), counter);
        }
        // The next child continues from this number, so it becomes the lower limit for the next
        // round.
        stored = counter;
    }
    EXPECT_TRUE(Lines(qb::LogLevel::Error).empty());
    EXPECT_TRUE(BrokenFiles().empty());
    // If every child died before its first commit, the checks above would have shown nothing.
    EXPECT_GT(stored, 0);
}

// A small tmpfs of our own: a disk that fills up or turns read-only. Needs the right to mount.
class StoreDiskTest : public StoreTest {
protected:
    void SetUp() override {
        // The base fixture comes first because the mount point lies inside its directory.
        StoreTest::SetUp();
        disk_ = dir_ / "disk";
        fs::create_directories(disk_);
        if (std::system(("mount -t tmpfs -o size=256k tmpfs '" + disk_.string() + "' 2>/dev/null").c_str()) != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here (needs root or CAP_SYS_ADMIN)";
        // TearDown also runs after a skip, and this flag keeps it from unmounting what was never
        // mounted.
        mounted_ = true;
        path_ = (disk_ / "prefs.sqlite").string();
        {
            // Writes the starting progress and closes the store, so that original_ holds the
            // complete file.
            KeyValueStore s(path_);
            s.SetInt("PlayingLevel", 42);
            s.SetString("Lang", "de");
        }
        original_ = ReadFile(path_);
        logs_.clear();
    }
    void TearDown() override {
        // Unmounting has to come before the base cleanup, which cannot remove a directory that is
        // still a mount point.
        if (mounted_) std::system(("umount '" + disk_.string() + "'").c_str());
        StoreTest::TearDown();
    }
    // dd has no count, so it writes until the disk is full. It then ends with an error, which is
    // expected and ignored.
    void Fill() { std::system(("dd if=/dev/zero of='" + (disk_ / "filler").string() + "' bs=4k 2>/dev/null").c_str()); }
    // Checks that the file is the same byte for byte and that nothing was moved aside, so trouble
    // with the disk is not mistaken for a damaged file.
    void CheckUntouched() {
        EXPECT_TRUE(ReadFile(path_) == original_) << "the store file was changed";
        for (auto& e : fs::directory_iterator(disk_))
            EXPECT_EQ(e.path().filename().string().find(".broken-"), std::string::npos) << e.path();
    }

    fs::path disk_;
    bool mounted_ = false;
    std::string original_;
};

TEST_F(StoreDiskTest, FullDiskAtStartKeepsProgressAndWritesOnceThereIsRoom) {
    Fill();
    {
        KeyValueStore s(path_);
        EXPECT_EQ(s.GetInt("PlayingLevel"), 42);
        EXPECT_EQ(s.GetString("Lang"), "de");
        // Stored values can be read, but changes stay in memory until the file can be written.
        EXPECT_FALSE(s.IsPersistent());
        EXPECT_TRUE(s.IsWaitingForFile());
        CheckUntouched();
        auto errors = Lines(qb::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("keeping progress in memory"), std::string::npos) << errors[0];

        s.SetInt("PlayingLevel", 43);
        for (int frame = 0; frame < 60; ++frame) s.CommitFrame();
        s.Save();  // still full: nothing lost, nothing more logged
        EXPECT_EQ(s.GetInt("PlayingLevel"), 43);
        EXPECT_EQ(Lines(qb::LogLevel::Error).size(), 1u);

        // Freeing the space does nothing by itself; the Save that follows tries the file again and
        // writes the waiting change.
        fs::remove(disk_ / "filler");
        s.Save();
        EXPECT_TRUE(s.IsPersistent());
    }
    KeyValueStore again(path_);
    // The second open proves that the value set while the disk was full reached the file.
    EXPECT_EQ(again.GetInt("PlayingLevel"), 43);
    EXPECT_EQ(again.GetString("Lang"), "de");
}

TEST_F(StoreDiskTest, ReadOnlyHomePlaysOnFromTheStoredProgress) {
    // The remount keeps the files in place and only takes away the right to write.
    ASSERT_EQ(std::system(("mount -o remount,ro '" + disk_.string() + "'").c_str()), 0);
    KeyValueStore s(path_);
    EXPECT_EQ(s.GetInt("PlayingLevel"), 42);
    EXPECT_EQ(s.GetString("Lang"), "de");
    s.SetInt("PlayingLevel", 43);
    for (int frame = 0; frame < 120; ++frame) s.CommitFrame();
    s.Save();
    // The new value lives in memory only, while CheckUntouched confirms that the file still holds
    // the old progress.
    EXPECT_EQ(s.GetInt("PlayingLevel"), 43);
    EXPECT_EQ(Lines(qb::LogLevel::Error).size(), 1u);  // once, not once a frame
    CheckUntouched();
}
