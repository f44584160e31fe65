// What every game test shares: a recorder of the log, frame stepping on the test's engine, and the
// process-wide statics of the game put back before and after each test. The test fixtures of the
// subsystems derive from it and add the services and screens they need.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/ADController.h"
#include "game/ads/AdManager.h"
#include "game/core/GameData.h"
#include "game/core/GameEvents.h"
#include "game/core/Loader.h"
#include "game/economy/ExpertManager.h"
#include "game/economy/ExpertNames.h"
#include "game/economy/Theme_CoinAnim.h"
#include "game/ui/CanvasScale.h"

namespace qb::test {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        listener_ = Log::AddListener([this](LogLevel l, const std::string& s) { logs.push_back({l, s}); });
        ResetStatics();
    }
    void TearDown() override {
        engine.reset();
        ResetStatics();
        Log::RemoveListener(listener_);
    }

    // Everything process-wide that a test may have changed.
    static void ResetStatics() {
        Loader::ResetStatics();
        AdManager::ResetStatics();
        ADController::clientFactory = nullptr;
        ExpertManager::ResetStatics();
        ExpertNames::Reset();
        GameEvents::RemoveAllListeners();
        Theme_CoinAnim::quadrant = 0;
        CanvasScale::canvasWidth = -1;
        GameData::TestMode = false;
    }

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
    }
    void StepSeconds(double s) { Step(int(s * 60 + 0.5)); }

    // Some line so far contains `part`.
    bool Logged(const std::string& part) const { return CountLogged(part) > 0; }
    bool Logged(LogLevel level, const std::string& part) const {
        for (auto& [l, s] : logs)
            if (l == level && s.find(part) != std::string::npos) return true;
        return false;
    }
    // Lines containing `part`, and lines equal to `line`.
    int CountLogged(const std::string& part) const {
        int n = 0;
        for (auto& [l, s] : logs) n += s.find(part) != std::string::npos;
        return n;
    }
    int CountLogs(const std::string& line) const {
        int n = 0;
        for (auto& [l, s] : logs) n += s == line;
        return n;
    }

    std::unique_ptr<Engine> engine;
    std::vector<std::pair<LogLevel, std::string>> logs;

private:
    int listener_ = 0;
};

}  // namespace qb::test
