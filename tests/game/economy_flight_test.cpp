// Flying reward icons (burst quarters, the collection path, the landing), the landing flash and
// the curved flight.
#include <cmath>
#include <string>
#include <vector>

#include "economy_fixture.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameCommon.h"
#include "game/economy/ArcMove.h"
#include "game/economy/coinefect.h"

using namespace qb;
using namespace qb::ecotest;

namespace {
// 0 upper right, 1 upper left, 2 lower left, 3 lower right.
bool InQuarter(Vec3 p, int q) {
    bool right = p.x >= 0, up = p.y >= 0;
    switch (q) {
        case 0: return right && up;
        case 1: return !right && up;
        case 2: return !right && !up;
        default: return right && !up;
    }
}
}  // namespace

// Quarters go round across icons, rewards and counters alike: the eleventh icon of the process
// (the first energy icon after ten coins) goes into the lower-left quarter.
TEST_F(CounterTest, BurstQuartersCarryOverBetweenRewardsAndCounters) {
    Build();
    Step();
    coin->AddCoin_New(10, true);
    energy->AddEnergy(10, false);
    StepSeconds(0.4);  // mid-burst: each icon is on its way out from the centre
    auto coins = Icons(coin), energies = Icons(energy);
    ASSERT_EQ(coins.size(), 10u);
    ASSERT_EQ(energies.size(), 10u);
    for (int i = 0; i < 20; ++i) {
        Vec3 p = (i < 10 ? coins[size_t(i)] : energies[size_t(i - 10)])->transform()->position();
        EXPECT_TRUE(InQuarter(p, i % 4)) << "icon " << i << " at " << p.x << ", " << p.y;
        EXPECT_GT(p.Length(), 0.f) << "icon " << i;
        EXPECT_LE(p.Length(), 2.f) << "icon " << i;
    }
    Vec3 eleventh = energies[0]->transform()->position();
    EXPECT_TRUE(eleventh.x < 0 && eleventh.y < 0);
    EXPECT_EQ(Theme_CoinAnim::quadrant, 0);  // 20 icons: round five times
}

TEST_F(CounterTest, BurstPointsStayInsideTheirQuarterOfTheDisc) {
    for (int i = 0; i < 400; ++i) {
        Vec2 p = Theme_CoinAnim::NextBurstPoint(random);
        EXPECT_TRUE(InQuarter(Vec3(p), i % 4)) << i;
        EXPECT_LE(p.Length(), 2.f + 1e-5f) << i;
    }
    Theme_CoinAnim::quadrant = 7;  // not a row start: starts over at the first row
    Vec2 p = Theme_CoinAnim::NextBurstPoint(random);
    EXPECT_TRUE(InQuarter(Vec3(p), 0));
    EXPECT_EQ(Theme_CoinAnim::quadrant, 4);
}

TEST(ParabolaPath, TwentySevenPointsRisingIntoTheTarget) {
    const Vec3 from{1, -2, 0}, to{-3, 8.5f, 0};
    auto path = Theme_CoinAnim::ParabolaPath(from, to, 5);
    ASSERT_EQ(path.size(), 27u);
    EXPECT_EQ(path.front(), from);
    EXPECT_NEAR(path[19].x, -3, 1e-5);
    EXPECT_NEAR(path[19].y, 3.5, 1e-5);  // A: straight below the target by delta
    EXPECT_NEAR(path.back().x, to.x, 1e-5);
    EXPECT_NEAR(path.back().y, to.y, 1e-4);
    for (int i = 20; i < 27; ++i) {
        EXPECT_FLOAT_EQ(path[size_t(i)].x, to.x);
        EXPECT_NEAR(path[size_t(i)].y - path[size_t(i - 1)].y, 5.f / 7, 1e-4) << i;
    }
    // The parabola: even sideways drift, height growing with the square of the parameter.
    for (int k = 1; k < 19; ++k) {
        float b = k * 5.263158f;
        EXPECT_NEAR(path[size_t(k)].x - path[size_t(k - 1)].x, -4 * 5.263158f / 100, 1e-4) << k;
        EXPECT_NEAR(path[size_t(k)].y, -2 + 5.5f / 10000 * b * b, 1e-4) << k;
        EXPECT_GT(path[size_t(k)].y, path[size_t(k - 1)].y) << k;
    }
    for (auto& p : path) EXPECT_EQ(p.z, 0);
    // An icon above its target still comes up from below: the rise is the distance either way.
    auto down = Theme_CoinAnim::ParabolaPath({0, 9, 0}, {0, 4, 0}, 3);
    EXPECT_NEAR(down[18].y, 9 + 8.f / 10000 * (18 * 5.263158f) * (18 * 5.263158f), 1e-3);
    EXPECT_NEAR(down.back().y, 4, 1e-4);
}

TEST_F(CounterTest, CollectionFlightLandsOnTheCounterAndGoes) {
    Build();
    Step();
    Theme_CoinAnim* icon = Prefabs::CoinIcon(coin->gameObject());
    GameObject::Create("sibling", coin->gameObject());
    icon->transform()->SetPosition({1, -3, 0});
    icon->transform()->localRotation = 200;
    icon->target = Ref<RectTransform>(coin->endPoint);
    icon->delay = 1;
    Ref<GameObject> alive(icon->gameObject());
    icon->CollecteParabola(5);
    EXPECT_EQ(icon->gameObject()->GetSiblingIndex(), int(coin->gameObject()->childCount()) - 1);
    StepSeconds(0.5);
    EXPECT_LT(icon->transform()->position().y, coin->endPoint->position().y);
    EXPECT_FALSE(icon->effect->activeSelf());
    StepSeconds(0.55);
    Vec3 at = icon->transform()->position(), end = coin->endPoint->position();
    EXPECT_NEAR(at.x, end.x, 1e-3);
    EXPECT_NEAR(at.y, end.y, 1e-3);
    float turn = std::fmod(std::fabs(icon->transform()->localRotation), 360.f);
    EXPECT_TRUE(turn < 0.01f || turn > 359.99f) << turn;
    EXPECT_EQ(icon->GetComponent<Image>()->color.a, 0);
    EXPECT_TRUE(icon->effect->activeInHierarchy());
    StepSeconds(0.25);  // landed about 1.0 s after the call; goes 0.35 s later
    EXPECT_TRUE(alive);
    StepSeconds(0.15);
    EXPECT_FALSE(alive);
}

// The whole reward: every coin ends up gone, 0.35 s after landing on the counter.
TEST_F(CounterTest, AllRewardIconsLandAndVanish) {
    Build();
    Step();
    coin->AddCoin_New(30, true);
    StepSeconds(2.5);
    EXPECT_FALSE(Icons(coin).empty());  // the last one lands at 2.55 s
    StepSeconds(0.5);
    EXPECT_TRUE(Icons(coin).empty());
    EXPECT_EQ(coin->cointext->text, "30");
}

TEST_F(CounterTest, MissingTemplateStillGrants) {
    Build();
    Step();
    coin->coinimg = nullptr;
    coin->AddCoin_New(15, true);
    EXPECT_TRUE(Icons(coin).empty());
    StepSeconds(3);
    EXPECT_EQ(coin->cointext->text, "15");
    EXPECT_EQ(GameCommon::totalCoin(), 15);
}

TEST_F(CounterTest, LandingFlashGrowsAndFadesEachTimeItShows) {
    auto* go = GameObject::Create("effect");
    auto* img = go->AddComponent<Image>();
    go->SetActive(false);
    auto* flash = go->AddComponent<coinefect>();
    Step();
    for (int round = 0; round < 2; ++round) {
        go->SetActive(true);
        EXPECT_EQ(img->color, (Color{1, 1, 1, 0.8f}));
        EXPECT_EQ(go->transform()->localScale, Vec3::One());
        StepSeconds(0.2);
        EXPECT_GT(go->transform()->localScale.x, 1.f);
        EXPECT_LT(go->transform()->localScale.x, flash->s);
        StepSeconds(0.2);
        EXPECT_NEAR(go->transform()->localScale.x, 1.7f, 1e-4);
        EXPECT_NEAR(img->color.a, 0, 1e-4);
        go->SetActive(false);
    }
}

TEST_F(CounterTest, ArcMoveFliesTheCurveInHalfASecondAndGoes) {
    Build();
    auto* go = GameObject::Create("Arc", modal);
    go->transform()->SetSize(50, 50);
    auto* arc = go->AddComponent<ArcMove>();
    arc->end = {2, 3, 0};
    arc->size = 100;
    arc->isbig = true;
    Ref<GameObject> alive(go);
    Step();  // Start: from the centre, below the end, so the curve bends through (0, 3)
    EXPECT_EQ(arc->controlPoint(), (Vec3{0, 3, 0}));
    Step(14);  // 15 frames of 1/60 s: half way
    Vec3 mid = go->transform()->position();
    EXPECT_NEAR(mid.x, 0.5, 1e-3);
    EXPECT_NEAR(mid.y, 2.25, 1e-3);
    EXPECT_GT(go->transform()->localScale.x, 1.f);
    Step(16);  // arrives at 30 frames (one more for float rounding), then goes
    EXPECT_FALSE(alive);

    auto* above = GameObject::Create("Arc2", modal);
    above->transform()->SetPos(0, 500);  // world y 5, above its end: bends through (end.x, 5)
    auto* arc2 = above->AddComponent<ArcMove>();
    arc2->end = {-1, 1, 0};
    Ref<GameObject> alive2(above);
    Step();
    EXPECT_EQ(arc2->controlPoint(), (Vec3{-1, 5, 0}));
    above->SetActive(false);  // switched off mid-flight: gone
    Step();
    EXPECT_FALSE(alive2);
}
