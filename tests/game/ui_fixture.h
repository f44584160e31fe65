// A live engine with an in-memory store for the panel, sound and widget tests, stepping
// 1/60 s frames, recording the log.
#pragma once
#include <gtest/gtest.h>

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

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        listener_ = Log::AddListener([this](LogLevel, const std::string& s) { logs.push_back(s); });
        services.clock = &clock;
        services.random = &random;
        services.store = &store;
        engine = std::make_unique<Engine>(services);
    }
    void TearDown() override {
        engine.reset();
        Log::RemoveListener(listener_);
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
    }
    void StepSeconds(double s) { Step(int(s * 60 + 0.5)); }
    bool Logged(const std::string& part) const {
        for (auto& s : logs)
            if (s.find(part) != std::string::npos) return true;
        return false;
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
    std::unique_ptr<Engine> engine;
    std::vector<std::string> logs;

private:
    int listener_ = 0;
};

}  // namespace qb::uitest
