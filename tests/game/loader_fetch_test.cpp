// The loader's configuration fetch against the content server on loopback: the answer beats the
// time-out, or the time-out beats the answer. Frames run on game time with short real pauses so
// the transfer can move.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/WebClient.h"
#include "game/core/Loader.h"
#include "game/core/Settings.h"
#include "tests/game/core_fixture.h"

namespace qb {
namespace {

// Fetches a configuration over real HTTP on loopback and checks which values reach Loader's static
// fields and which text stays in the stored file. The fetch tests start a host, give its address
// to Settings, create a Loader and step frames until an expected log line appears. The host has to
// be up before Settings::Setup, because its port is known only once it listens. Loader keeps its
// state in statics, so they are reset before and after each test.
class LoaderFetch : public test::CoreTest {
protected:
    void SetUp() override {
        test::CoreTest::SetUp();
        // Dropped first so that two engines never overlap: assigning the new one directly would
        // construct it while the old one was still alive.
        engine.reset();
        services.web = &web;
        engine = std::make_unique<Engine>(services);
        Loader::ResetStatics();
        WriteFile(Path("Config.json"), R"({"play_coins": 10, "init_gold_coins": 200})");
    }
    // Starts qb_content_server serving `body`, optionally answering only after `delay` seconds.
    void StartServer(const std::string& delay = "") {
        WriteFile(root + "/host/trivia.json", body);
        const char* bin = std::getenv("QB_BINARY_DIR");
        // The data folder sits in the build folder, beside the tools.
        std::string build = bin ? bin : std::filesystem::path(QB_TEST_DATA_DIR).parent_path().string();
        std::string exe = build + "/tools/qb_content_server";
        ASSERT_EQ(access(exe.c_str(), X_OK), 0) << exe;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // The server's standard output becomes the write end of the pipe, which is how the test
        // learns the address it listens on.
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        std::string hostDir = root + "/host";
        std::vector<std::string> args = {exe, "--root", hostDir, "--port", "0"};
        if (!delay.empty()) args.insert(args.end(), {"--delay", delay});
        // These pointers lead into the strings of args, so args must not change from here until
        // the spawn.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&fa);
        // Without closing this copy of the write end, the read below would block forever if the
        // server exited before printing a line.
        close(fds[1]);
        std::string out;
        // Reading stops at the first newline; the server keeps running, so waiting for end of file
        // would hang.
        char c;
        while (out.find('\n') == std::string::npos && read(fds[0], &c, 1) == 1) out += c;
        close(fds[0]);
        auto at = out.find("http://");
        ASSERT_NE(at, std::string::npos) << out;
        GameOptions o;
        o.settingsFile = "/nonexistent";
        o.configHost = out.substr(at, out.find_first_of(" \n", at) - at);
        Settings::Setup(o, dataDir);
        ASSERT_FALSE(Loader::ConfigUrl().empty());
    }
    // The engine goes first, while the web client it was given still exists. The pid test matters
    // for tests that start no server: kill with -1 would signal every process the user may signal.
    void TearDown() override {
        engine.reset();
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        Settings::Reset();
        Loader::ResetStatics();
        test::CoreTest::TearDown();
    }
    Loader* StartLoader() {
        BuildScope scope;
        return GameObject::Create("Loader")->AddComponent<Loader>();
    }
    // Steps frames until the log holds `part` or `seconds` of game time pass; the game time it appeared.
    double StepUntil(const std::string& part, double seconds) {
        // A limit of 2.5 means 150 frames. The log is checked before each frame, so text already
        // logged returns at once, and text that never comes makes this a plain wait.
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (Logged(part)) return engine->time().time;
            engine->Frame(1.0 / 60);
            web.WaitForActivity(5);
        }
        // Catches a line logged by the last frame; -1 marks a miss, which is why callers test for
        // more than 0.
        return Logged(part) ? engine->time().time : -1;
    }
    // Counts log entries rather than occurrences, so an entry that holds the text twice adds one.
    int CountLogged(const std::string& part) const {
        int n = 0;
        for (auto& [l, s] : logs) n += s.find(part) != std::string::npos;
        return n;
    }

    WebClient web;
    pid_t pid = -1;
    std::string body = R"({"play_coins": 15, "init_gold_coins": 500, "update_versions": "48,50,x"})";
};

TEST_F(LoaderFetch, AnswerBeforeTheTimeOutIsStoredAndAppliedOnce) {
    StartServer();
    Loader* loader = StartLoader();
    double done = StepUntil("download completed", 2.5);
    ASSERT_GT(done, 0);
    double applied = StepUntil("got online json file", 1);
    ASSERT_GT(applied, 0);
    // The values are applied about 0.1 s of game time after the download ends; the tolerance is
    // three frames.
    EXPECT_NEAR(applied - done, 0.1, 0.05);
    EXPECT_TRUE(loader->Ready);
    EXPECT_EQ(Loader::play_coins, 15);
    // The entry that is not a number, "x", is kept as 0 rather than dropped.
    EXPECT_EQ(Loader::update_versions, (std::vector<int>{48, 50, 0}));
    EXPECT_EQ(ReadFile(Loader::onlineFilePath()), body);
    // The cancelled time-out neither logs nor counts a second completion.
    StepUntil("never logged", 2);
    EXPECT_EQ(Loader::completeflag, 1);
    EXPECT_FALSE(Logged("download timeout"));
    // The short text also matches "got online json file", so a count of one rules out a second
    // load under either wording.
    EXPECT_EQ(CountLogged("json file"), 1);
}

TEST_F(LoaderFetch, SlowHostTimesOutAtThreeSecondsOnTheStoredCopy) {
    StartServer("5");
    // Makes the source of the result visible: 7 can come only from this file, since the host would
    // send 15 and Config.json holds 10.
    WriteFile(homeDir + "/config_online.json", R"({"play_coins": 7})");
    StartLoader();
    double t = StepUntil("download timeout", 4);
    ASSERT_GT(t, 0);
    EXPECT_NEAR(t, 3.0, 0.1);
    EXPECT_EQ(Loader::completeflag, 1);
    EXPECT_EQ(Loader::play_coins, 7);
    EXPECT_EQ(CountLogged("got online json file"), 1);
    StepUntil("never logged", 1);
    EXPECT_FALSE(Logged("download completed"));
    EXPECT_EQ(CountLogged("json file"), 1);
    EXPECT_EQ(ReadFile(homeDir + "/config_online.json"), R"({"play_coins": 7})");
}

TEST_F(LoaderFetch, BodyThatIsNoObjectLeavesThePreviousCopy) {
    // Has to be set before StartServer, which writes it to the host's folder.
    body = R"(["not", "an", "object"])";
    StartServer();
    WriteFile(homeDir + "/config_online.json", R"({"play_coins": 7})");
    StartLoader();
    ASSERT_GT(StepUntil("got online json file", 2.5), 0);
    EXPECT_TRUE(Logged("downloaded configuration is not a JSON object; keeping the previous copy"));
    EXPECT_EQ(Loader::play_coins, 7);
    EXPECT_EQ(ReadFile(homeDir + "/config_online.json"), R"({"play_coins": 7})");
}

// A host whose status line is not 200 but carries "200" in its reason text.
TEST_F(LoaderFetch, OnlyStatusCode200CountsAsSuccess) {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    timeval wait{5, 0};  // accept gives up rather than hang the test
    setsockopt(listener, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    socklen_t len = sizeof addr;
    // The address was bound with port 0, so the system picked a port; this reads it back for the
    // URL below.
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    std::thread host([listener] {
        int c = accept(listener, nullptr, nullptr);
        if (c < 0) return;
        char buf[4096];
        (void)!read(c, buf, sizeof buf);
        // The body is a valid object of exactly 17 bytes, so play_coins would become 3 if this
        // answer were accepted.
        const std::string answer =
            "HTTP/1.1 503 Retry after 200 s\r\nContent-Length: 17\r\nConnection: close\r\n\r\n{\"play_coins\": 3}";
        (void)!write(c, answer.data(), answer.size());
        close(c);
    });
    GameOptions o;
    o.settingsFile = "/nonexistent";
    o.configHost = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
    Settings::Setup(o, dataDir);
    WriteFile(homeDir + "/config_online.json", R"({"play_coins": 7})");
    StartLoader();
    ASSERT_GT(StepUntil("got online json file", 2.5), 0);
    // The thread uses the listener, so it has to finish before the descriptor is closed.
    host.join();
    close(listener);
    EXPECT_TRUE(Logged("configuration download failed: HTTP 503"));
    EXPECT_FALSE(Logged("download completed"));
    EXPECT_EQ(Loader::play_coins, 7);
    EXPECT_EQ(ReadFile(homeDir + "/config_online.json"), R"({"play_coins": 7})");
}

TEST_F(LoaderFetch, SecondLoaderDestroysItself) {
    Loader* first = StartLoader();
    // Held as a Ref because it turns false once its object is destroyed, which a raw pointer could
    // not show.
    Ref<Loader> second = StartLoader();
    engine->Frame(1.0 / 60);
    EXPECT_EQ(Loader::single, first);
    EXPECT_FALSE(second);
}

}  // namespace
}  // namespace qb
