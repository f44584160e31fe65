// A live engine over real parts for the foundation tests: an in-memory key-value store, a manual
// clock, a headless platform and assets over a temporary data folder, with a log recorder and
// helpers that make packed files with the standard command-line tools.
#pragma once
#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/store/KeyValueStore.h"

namespace qb::test {

class CoreTest : public ::qb::test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        char tmpl[] = "/tmp/qb_core_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        dataDir = root + "/data";
        homeDir = root + "/home";
        std::filesystem::create_directories(dataDir);
        store = std::make_unique<KeyValueStore>("");
        assets = std::make_unique<Assets>(dataDir, homeDir);
        services.clock = &clock;
        services.random = &random;
        services.store = store.get();
        services.assets = assets.get();
        services.platform = &platform;
        engine = std::make_unique<Engine>(services);
    }
    void TearDown() override {
        GameFixture::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    size_t LogCount() const { return logs.size(); }

    std::string Path(const std::string& rel) const { return dataDir + "/" + rel; }
    void WriteFile(const std::string& path, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Runs a shell command; fails the test when it does not succeed.
    static void Run(const std::string& cmd) { ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd; }
    // Output of a shell command.
    static std::string Capture(const std::string& cmd) {
        std::string out;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
            pclose(p);
        }
        return out;
    }
    // A packed question file: an 8-byte header of the writer's choosing, then `gzip` of the text.
    void WritePacked(const std::string& name, const std::string& text, const std::string& header = "QBPACK01") {
        const std::string plain = root + "/plain.txt";
        WriteFile(plain, text);
        const std::string out = Path(name);
        std::filesystem::create_directories(std::filesystem::path(out).parent_path());
        WriteFile(out, header);
        Run("gzip -c -n '" + plain + "' >> '" + out + "'");
    }

    std::string root, dataDir, homeDir;
    ManualClock clock{0};
    Random random{7};
    Platform platform{true};
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Assets> assets;
    EngineServices services;
};

}  // namespace qb::test
