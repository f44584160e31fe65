// A live engine with an in-memory store for the panel, sound and widget tests, stepping
// 1/60 s frames, recording the log.
#pragma once
#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"

namespace qb::uitest {

class UiTest : public ::qb::test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        services.clock = &clock;
        services.random = &random;
        services.store = &store;
        engine = std::make_unique<Engine>(services);
    }
    static GameObject* MakeCanvas(const std::string& name = "Canvas") {
        auto* go = GameObject::Create(name);
        go->AddComponent<CanvasScaler>();
        go->AddComponent<Canvas>()->Fit(1080, 1920);
        return go;
    }
    // Loads a scene built by `factory` and runs frames until it is the active one.
    void Load(const std::string& name, SceneFactory factory) {
        engine->RegisterScene(name, std::move(factory));
        engine->LoadScene(name);
        for (int i = 0; i < 10 && engine->GetActiveScene()->name() != name; ++i) Step();
        ASSERT_EQ(engine->GetActiveScene()->name(), name);
    }

    ManualClock clock{0};
    Random random{7};
    KeyValueStore store{""};
    EngineServices services;
};

}  // namespace qb::uitest
