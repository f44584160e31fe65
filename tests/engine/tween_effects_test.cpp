// Punch, shake and path tweens: the offsets they pass through, fading out, and landing back on
// (or at the end of) the path exactly.
#include <cmath>

#include "tween_fixture.h"

using namespace qb;
using namespace qb::test;

TEST_F(TweenTest, PunchSwingsSmallerEachTimeAndEndsOnTheStart) {
    auto* rt = Make("btn");
    // 1 s at vibrato 10: ten 0.1 s swings; elasticity 0.5 swings back half as far.
    TweenPunchScale(rt, {0.2f, 0.2f, 0.2f}, 1, 10, 0.5f).SetEase(Ease::Linear);
    const float want[] = {1.2f, 1 - 0.2f * 0.5f * 0.9f, 1 + 0.2f * 0.8f, 1 - 0.2f * 0.5f * 0.7f, 1 + 0.2f * 0.6f};
    Step(3);
    EXPECT_NEAR(rt->localScale.x, 1.1f, 1e-4);  // halfway out on the first swing
    Step(3);
    for (float w : want) {
        EXPECT_NEAR(rt->localScale.x, w, 1e-4);
        EXPECT_EQ(rt->localScale.x, rt->localScale.y);
        Step(6);
    }
    Step(24);
    EXPECT_EQ(rt->localScale, (Vec3{1, 1, 1}));

    // Elasticity 0 never goes below the start.
    auto* other = Make("other");
    TweenPunchPosition(other, {0, 30}, 0.5f, 10, 0).SetEase(Ease::Linear);
    float lowest = 0;
    for (int i = 0; i < 30; ++i) {
        Step();
        lowest = std::min(lowest, other->anchoredPosition.y);
    }
    EXPECT_GE(lowest, 0.f);
    EXPECT_EQ(other->anchoredPosition, (Vec2{0, 0}));
}

TEST_F(TweenTest, ShakeStrengthFadesOutOrHoldsAndEndsOnTheStart) {
    for (bool fadeOut : {true, false}) {
        auto* rt = Make("shaker");
        rt->anchoredPosition = {5, 5};
        TweenShakePosition(rt, 1, 10.f, 10, 90, fadeOut).SetEase(Ease::Linear);
        Vec2 prev{};
        for (int k = 1; k <= 9; ++k) {
            Step(6);  // at the end of slice k
            Vec2 off = rt->anchoredPosition - Vec2{5, 5};
            float want = fadeOut ? 10.f * float(11 - k) / 10 : 10.f;
            EXPECT_NEAR(off.Length(), want, 1e-3) << "slice " << k << (fadeOut ? " fading" : "");
            // Each direction turns at least a quarter turn from the last with randomness 90.
            if (k > 1) { EXPECT_LE(off.x * prev.x + off.y * prev.y, 1e-3f); }
            prev = off;
        }
        Step(6);
        EXPECT_EQ(rt->anchoredPosition, (Vec2{5, 5}));
    }
}

TEST_F(TweenTest, AnEndlessRotationShakeComesBackToRestAtEveryLoop) {
    auto* box = Make("box");
    TweenShakeRotation(box, 0.75f, 7, 2, 180, true).SetEase(Ease::OutQuad).SetLoops(-1);
    float widest = 0;
    for (int loop = 0; loop < 3; ++loop) {
        for (int i = 0; i < 44; ++i) {
            Step();
            widest = std::max(widest, std::fabs(box->localRotation));
        }
        Step();
        EXPECT_NEAR(box->localRotation, 0.f, 1e-4) << loop;
    }
    EXPECT_LE(widest, 7.f);
    EXPECT_GT(widest, 3.f);
}

TEST(TweenShake, DrawsItsOffsetsFromTheEnginesRandomService) {
    auto run = [](uint64_t seed) {
        Random random(seed);
        EngineServices services;
        services.random = &random;
        Engine engine(services);
        auto* rt = GameObject::Create("s")->transform();
        TweenShakePosition(rt, 1, 10.f).SetEase(Ease::Linear);
        std::vector<Vec2> seen;
        for (int i = 0; i < 5; ++i) {
            engine.Frame(0.1);
            seen.push_back(rt->anchoredPosition);
        }
        return seen;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST_F(TweenTest, PathsRunThroughTheirPointsAtAnEvenSpeed) {
    auto* rt = Make("coin");
    TweenLocalPath(rt, {{100, 0}, {100, 100}}, 2).SetEase(Ease::Linear);
    Step(60);
    EXPECT_NEAR(rt->localPosition().x, 100, 1e-3);
    EXPECT_NEAR(rt->localPosition().y, 0, 1e-3);
    Step(30);
    EXPECT_NEAR(rt->localPosition().y, 50, 1e-3);
    Step(30);
    EXPECT_NEAR(rt->localPosition().x, 100, 1e-4);
    EXPECT_NEAR(rt->localPosition().y, 100, 1e-4);

    // World points, from where the object stands (here the canvas centre).
    auto* w = Make("world");
    TweenPath(w, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 3).SetEase(Ease::Linear);
    Step(90);
    EXPECT_NEAR(w->position().x, 1, 1e-4);
    EXPECT_NEAR(w->position().y, 0.5f, 1e-4);
    Step(90);
    EXPECT_NEAR(w->position().x, 0, 1e-4);
    EXPECT_NEAR(w->position().y, 1, 1e-4);
}
