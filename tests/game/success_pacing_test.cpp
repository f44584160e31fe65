// Where between-level interstitials may fall: the level pacing test over runs of levels, and the
// fail buttons' give-up gate on the stored give-up time.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameCommon.h"
#include "game/core/Loader.h"
#include "game/core/MPlayerPrefs.h"
#include "game/quiz/LevelPacing.h"

namespace qb {
namespace {

class PacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        services.clock = &clock;
        services.random = &random;
        services.store = &store;
        engine = std::make_unique<Engine>(services);
        Loader::ResetStatics();
    }
    void TearDown() override {
        engine.reset();
        Loader::ResetStatics();
    }
    // Levels 1..60 that pass.
    static std::set<int> Passing() {
        std::set<int> out;
        for (int L = 1; L <= 60; ++L)
            if (LevelPacing::Passes(L)) out.insert(L);
        return out;
    }
    static std::set<int> Range(int from, int to, int step = 1) {
        std::set<int> out;
        for (int L = from; L <= to; L += step) out.insert(L);
        return out;
    }

    ManualClock clock{1'700'000'000};
    Random random{1};
    KeyValueStore store{""};
    EngineServices services;
    std::unique_ptr<Engine> engine;
};

TEST_F(PacingTest, PacingTestOverRunsOfLevels) {
    // Defaults: nothing before level 4, then every level.
    EXPECT_EQ(Passing(), Range(4, 60));

    Loader::every_level = 2;
    Loader::after_level = 4;
    Loader::after_level_every_one = 30;
    std::set<int> want = Range(4, 28, 2);
    want.merge(Range(30, 60));
    EXPECT_EQ(Passing(), want);

    // An every_level of 0 matches nothing below after_level_every_one.
    Loader::every_level = 0;
    EXPECT_EQ(Passing(), Range(30, 60));

    // Every level from after_level_every_one, but never below after_level.
    Loader::every_level = 7;
    Loader::after_level = 12;
    Loader::after_level_every_one = 5;
    EXPECT_EQ(Passing(), Range(12, 60));
}

TEST_F(PacingTest, PlacementFollowsTheConfiguredDelay) {
    for (int d : {-1, 0, 1, 2, 3, 4, 5}) {
        Loader::interad_delay = d;
        EXPECT_EQ(LevelPacing::IsNoDelay(), d == 0) << d;
        EXPECT_EQ(LevelPacing::IsDelay(), d == 1 || d == 2) << d;
        EXPECT_EQ(LevelPacing::IsOnPay(), d == 4) << d;
    }
}

TEST_F(PacingTest, GiveUpGateNeedsMoreThanTheIntervalAndResetsTheTimerWhenItPasses) {
    // Pure rule: strictly more than ad_inter_time seconds, and the level floor without every_level.
    Loader::every_level = 0;
    EXPECT_FALSE(LevelPacing::GiveUpGatePasses(10, 4));
    EXPECT_TRUE(LevelPacing::GiveUpGatePasses(11, 4));
    EXPECT_FALSE(LevelPacing::GiveUpGatePasses(3600, 3));
    EXPECT_TRUE(LevelPacing::GiveUpGatePasses(3600, 5));

    {
        BuildScope scope;
        GameObject::Create("GameCommon")->AddComponent<GameCommon>();
    }
    GameCommon::SetLevel(4);
    ASSERT_FALSE(MPlayerPrefs::HasKey("GiveUpTime"));
    EXPECT_TRUE(LevelPacing::GiveUpGate()) << "the first give-up counts as an hour old";
    EXPECT_FALSE(LevelPacing::GiveUpGate()) << "the pass reset the timer";
    clock.Advance(10);
    EXPECT_FALSE(LevelPacing::GiveUpGate());
    clock.Advance(1);
    EXPECT_TRUE(LevelPacing::GiveUpGate());
    // A failed gate leaves the timer alone: the time keeps counting from the last pass.
    GameCommon::SetLevel(3);
    clock.Advance(20);
    EXPECT_FALSE(LevelPacing::GiveUpGate());
    GameCommon::SetLevel(4);
    EXPECT_TRUE(LevelPacing::GiveUpGate());
}

}  // namespace
}  // namespace qb
