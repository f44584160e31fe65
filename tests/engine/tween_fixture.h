// A live engine without services and a canvas to hang tweened objects on; steps 60 fps frames.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace qb::test {

// Gives each test a fresh engine and a canvas sized to its screen. Make hangs objects under that
// canvas unless given a parent, and Step moves time on, so 60 steps are one second at time scale
// 1.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before the engine exists, so messages logged while it is constructed are
        // collected too.
        listener_ = Log::AddListener([this](LogLevel l, const std::string& s) { logs.push_back({l, s}); });
        engine = std::make_unique<Engine>(EngineServices{});
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>()->Fit(engine->screenWidth(), engine->screenHeight());
    }
    void TearDown() override {
        // The engine goes first so that what it logs while shutting down still reaches logs. The
        // listener captures this, so it must be removed before the fixture dies.
        engine.reset();
        Log::RemoveListener(listener_);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.0 / 60);
    }
    RectTransform* Make(const std::string& name, GameObject* parent = nullptr) {
        return GameObject::Create(name, parent ? parent : canvas)->transform();
    }
    uint64_t frame() const { return engine->time().frameCount; }
    TweenManager& tweens() { return engine->tweens(); }
    size_t Count(LogLevel level) const {
        size_t n = 0;
        for (auto& [l, s] : logs) n += l == level;
        return n;
    }

    std::unique_ptr<Engine> engine;
    GameObject* canvas = nullptr;
    std::vector<std::pair<LogLevel, std::string>> logs;

private:
    int listener_ = 0;
};

}  // namespace qb::test
