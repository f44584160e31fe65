// A live engine for one test, with a log recorder and helpers to step frames and build a canvas.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace qb::test {

// Records every lifecycle call into a shared journal.
struct Journal {
    std::vector<std::string> calls;
    void Add(const std::string& s) { calls.push_back(s); }
    std::string Joined() const {
        std::string out;
        // The comma goes in only once something has been written, so two calls give
        // "a.Awake,a.OnEnable" and an empty journal gives an empty string.
        for (auto& c : calls) out += (out.empty() ? "" : ",") + c;
        return out;
    }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before the engine is built, so messages from its construction are recorded
        // too.
        listener_ = Log::AddListener([this](LogLevel l, const std::string& s) { logs.push_back({l, s}); });
        services.clock = &clock;
        services.random = &random;
        engine = std::make_unique<Engine>(services);
    }
    void TearDown() override {
        // The engine goes first, while the listener can still record what teardown logs. The
        // listener captures this, so it must be removed before the fixture dies.
        engine.reset();
        Log::RemoveListener(listener_);
    }
    void Step(int n = 1) {
        // Every frame is a fixed 1/60 s, so time in a test depends on the frame count and not on
        // the machine's speed.
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
    }
    bool Logged(LogLevel level, const std::string& part) const {
        for (auto& [l, s] : logs)
            if (l == level && s.find(part) != std::string::npos) return true;
        return false;
    }
    GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto* go = GameObject::Create(name);
        go->AddComponent<CanvasScaler>();
        go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        go->GetComponent<Canvas>()->Fit(engine->screenWidth(), engine->screenHeight());
        return go;
    }

    Journal j;  // outlives the engine, so OnDisable/OnDestroy at teardown can still write
    ManualClock clock{0};
    Random random{42};
    EngineServices services;
    // Declared after the clock, random source and services it was given, so it could never outlive
    // them. logs is declared later and would die earlier, which is why the reset in TearDown
    // matters.
    std::unique_ptr<Engine> engine;
    std::vector<std::pair<LogLevel, std::string>> logs;

private:
    int listener_ = 0;
};

// Writes each call as "tag.Method". The journal pointer is used unchecked from Awake onwards, so
// it must be set before Awake runs, for example inside a BuildScope.
class Probe : public Behaviour {
public:
    Journal* j = nullptr;
    std::string tag = "p";
    void Awake() override { j->Add(tag + ".Awake"); }
    void OnEnable() override { j->Add(tag + ".OnEnable"); }
    void Start() override { j->Add(tag + ".Start"); }
    void Update() override { j->Add(tag + ".Update"); }
    void OnDisable() override { j->Add(tag + ".OnDisable"); }
    void OnDestroy() override { j->Add(tag + ".OnDestroy"); }
};

}  // namespace qb::test
