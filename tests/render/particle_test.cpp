// The particle emitter: bursts, motion under gravity, lifetimes, fading, and drawing.
#include "RenderFixture.h"
#include "engine/ui/ParticleSystem.h"

using namespace qb;
using namespace qb::test;

// Checks the particle emitter in fixed time steps against results worked out by hand. The first
// test lets the engine start it and follows one burst through its rise, fade and end, with one
// look at the screen. The other two switch off play on awake and drive the emitter directly, so
// that only their own calls make particles.
TEST_F(RenderTest, ConfettiBurstsFallsFadesAndDies) {
    auto* go = Place("confetti", nullptr, {200, 100, 10, 10});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->burstCount = 40;
    // Ranges with equal ends leave nothing to chance: every particle starts at 300, straight up,
    // and lives one second.
    ps->lifetime = {1, 1};
    ps->startSpeed = {300, 300};
    ps->startAngle = {90, 90};
    ps->drag = 0;
    ps->duration = 0.5f;
    ps->gravity = 600;
    ps->startColors = {{1, 0, 0, 1}};
    ps->colorOverLifetime = {{0, Color::White()}, {0.5f, Color::White()}, {1, Color(1, 1, 1, 0)}};
    EXPECT_EQ(ps->particleCount(), 0u);
    engine->Frame(1.0 / 60);
    engine->Frame(1.0 / 60);  // Start plays on awake
    ASSERT_EQ(ps->particleCount(), 40u);
    for (int i = 0; i < 29; ++i) engine->Frame(1.0 / 60);
    // Straight up at 300, pulled down at 600: the top is reached after half a second.
    const auto& p = ps->particles()[0];
    // Speed times age less half the gravity times age squared; at 0.5 s that is 150 - 75 = 75. The
    // margin of 8 allows for moving in steps.
    EXPECT_NEAR(p.position.y, 300 * p.age - 300 * p.age * p.age, 8);
    EXPECT_GT(ps->ColorOf(p).a, 0.9f) << "barely into its fade";
    renderer->DrawFrame(*engine);
    EXPECT_TRUE(Near(At(200, 100 + p.position.y), {1, 0, 0, 1})) << Str(At(200, 100 + p.position.y));
    for (int i = 0; i < 15; ++i) engine->Frame(1.0 / 60);
    // Age is now about 0.75, midway between full alpha at 0.5 and none at 1.
    EXPECT_NEAR(ps->ColorOf(ps->particles()[0]).a, 0.5f, 0.1f) << "fading through the last half";
    for (int i = 0; i < 20; ++i) engine->Frame(1.0 / 60);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(RenderTest, TheSameSeedGivesTheSameConfetti) {
    auto run = [&](uint64_t seed) {
        // Seeding right before Emit makes the velocities depend on the seed alone.
        random.Seed(seed);
        auto* ps = Place("c", nullptr, {0, 0, 10, 10})->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->Emit(5);
        std::vector<float> xs;
        for (auto& p : ps->particles()) xs.push_back(p.velocity.x);
        return xs;
    };
    EXPECT_EQ(run(3), run(3));
    EXPECT_NE(run(3), run(4));
}

TEST_F(RenderTest, ALoopingEmitterBurstsEachCycle) {
    auto* ps = Place("c", nullptr, {0, 0, 10, 10})->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = true;
    ps->duration = 1;
    ps->burstCount = 10;
    ps->lifetime = {5, 5};
    ps->maxParticles = 25;
    ps->Play();
    ps->Simulate(1.01f);
    // Bursts come at 0 s and 1 s, and the 5 s lifetime keeps both. The next, at 2 s, would make
    // 30, but maxParticles holds it at 25.
    EXPECT_EQ(ps->particleCount(), 20u);
    ps->Simulate(1.01f);
    EXPECT_EQ(ps->particleCount(), 25u) << "capped";
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->isPlaying());
}
