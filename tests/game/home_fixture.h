// A live engine for the home screen, curtain and dialog tests: a store on a real SQLite file, a
// headless platform that records opened addresses, 1/60 s frames and a recorded log.
#pragma once
#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/Platform.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdManager.h"
#include "game/core/GameData.h"
#include "game/core/Loader.h"
#include "game/home/StartGame.h"
#include "game/ui/CanvasScale.h"

namespace qb::hometest {

class HomeTest : public ::qb::test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        dir =
            std::filesystem::temp_directory_path() / ("qb_home_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = std::make_unique<KeyValueStore>((dir / "prefs.db").string());
        services.clock = &clock;
        services.random = &random;
        services.store = store.get();
        services.platform = &platform;
        services.dispatcher = &dispatcher;
        engine = std::make_unique<Engine>(services);
        StartGame::firstflag = true;
    }
    void TearDown() override {
        GameFixture::TearDown();
        store.reset();
        std::filesystem::remove_all(dir);
        GameData::TestMode = false;
    }
    // Registers a scene and runs frames until it is active (a fresh copy when it already was).
    void Load(const std::string& name, SceneFactory factory) {
        engine->RegisterScene(name, std::move(factory));
        bool changed = false;
        int id = engine->AddActiveSceneChanged([&](const std::string&, const std::string&) { changed = true; });
        engine->LoadScene(name);
        for (int i = 0; i < 10 && !changed; ++i) Step();
        engine->RemoveActiveSceneChanged(id);
        ASSERT_EQ(engine->GetActiveScene()->name(), name);
    }
    std::string Active() const { return engine->GetActiveScene()->name(); }

    std::filesystem::path dir;
    ManualClock clock{0};
    Random random{7};
    std::unique_ptr<KeyValueStore> store;
    Platform platform{true};
    MainThreadDispatcher dispatcher;
    EngineServices services;
};

}  // namespace qb::hometest
