// A small top bar for the counter tests: a canvas with the normal, modal and high layers and a
// hidden container, the three counters wired the way the scene layout wires them, a live engine
// with a store on a real SQLite file, and 1/60 s frames.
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
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ClockPause.h"
#include "game/core/GameEvents.h"
#include "game/economy/CoinPanel.h"
#include "game/economy/CounterPrefabs.h"
#include "game/economy/EnergyPanel.h"
#include "game/economy/FamePanel.h"
#include "game/economy/Theme_CoinAnim.h"
#include "game/home/RollingPanel.h"
#include "game/quiz/SuccessPanel.h"

namespace qb::ecotest {

// Stands in for the quiz controller's clock: it keeps the holds the counters ask for.
struct FakeQuiz : Behaviour {
    // Holds are kept per requesting object and reason, so releasing one leaves the others in
    // force.
    ClockPause holds;
    // Grows on each request, even when the clock is already held: two holds and one release leave
    // {true, true, false}.
    std::vector<bool> pauses;  // every hold (true) and release (false) the counters asked for
    bool timePause() const { return holds.IsHeld(); }
};

// SetUp prepares only the services and the engine. A test that needs the counters calls Build and
// then Step, so that they have started before it grants a reward.
class CounterTest : public ::qb::test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The test's name is part of the path, so differently named tests in one run do not share
        // saved coins or energy.
        dir_ = std::filesystem::temp_directory_path() /
               ("qb-eco-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Has to come before the store opens: SQLite creates a missing file but not a missing
        // folder.
        std::filesystem::create_directories(dir_);
        store = std::make_unique<KeyValueStore>((dir_ / "prefs.db").string());
        // The services hold plain pointers to this fixture's members and must be filled in before
        // the engine is built from them.
        services.clock = &clock;
        services.random = &random;
        services.store = store.get();
        engine = std::make_unique<Engine>(services);
    }
    void TearDown() override {
        // The base goes first, while the store that the services point to still exists. The store
        // is then closed before its folder is deleted.
        GameFixture::TearDown();
        store.reset();
        std::error_code ec;
        // With an error code, a failed delete does not throw, so leftover files cannot fail a
        // test.
        std::filesystem::remove_all(dir_, ec);
    }

    static GameObject* Container(const std::string& name, GameObject* parent) {
        auto* go = GameObject::Create(name, parent);
        go->transform()->Stretch();
        return go;
    }
    static Text* Number(GameObject* parent) {
        auto* go = GameObject::Create("Text", parent);
        go->transform()->SetSize(200, 80);
        return go->AddComponent<Text>();
    }
    // Makes the spot where a counter's icons land, offset from the counter's centre. For the coin
    // counter, -300 - 90 = -390 pixels across and 860 up, about (-3.9, 8.6) in world units at 100
    // pixels each.
    static RectTransform* Point(GameObject* parent, float x, float y) {
        auto* go = GameObject::Create("endPoint", parent);
        go->transform()->SetSize(60, 60).SetPos(x, y);
        return go->transform();
    }

    // Builds the bar. Counters sit near the top of a 1080 x 1920 canvas (world y about 8.6).
    void Build() {
        // Lasts until Build returns, so the counters have all their fields assigned before the
        // scope closes.
        BuildScope scope;
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>()->Fit(1080, 1920);
        canvas->transform()->SetSize(1080, 1920);
        hide = Container("hideSorting", canvas);
        hide->AddComponent<CanvasGroup>()->alpha = 0;  // out of sight, still running
        normal = Container("normalSorting", canvas);
        modal = Container("Panels", canvas);
        high = Container("highSorting", canvas);

        auto* c = GameObject::Create("CoinPanel", normal);
        c->transform()->SetSize(240, 90).SetPos(-300, 860);
        coin = c->AddComponent<CoinPanel>();
        coin->cointext = Number(c);
        coin->endPoint = Point(c, -90, 0);
        // A function that makes one icon under the object it is given. Setting it to null drops
        // the icons, but the reward is still granted.
        coin->coinimg = Prefabs::CoinIcon;
        // The counter starts under normal and is moved to high while a reward is shown, so it
        // needs to know these containers.
        coin->normalSorting = normal;
        coin->highSorting = high;
        coin->hideSorting = hide;

        auto* e = GameObject::Create("EnergyPanel", normal);
        e->transform()->SetSize(240, 90).SetPos(0, 860);
        energy = e->AddComponent<EnergyPanel>();
        energy->engText = Number(e);
        energy->endPoint = Point(e, -90, 0);
        energy->energyImg = Prefabs::EnergyIcon;
        energy->normalSorting = normal;
        energy->highSorting = high;
        energy->hideSorting = hide;

        // Unlike the other two, this counter starts in the hidden container, whose group has alpha
        // 0.
        auto* f = GameObject::Create("FamePanel", hide);
        f->transform()->SetSize(240, 90).SetPos(300, 860);
        fame = f->AddComponent<FamePanel>();
        fame->fameText = Number(f);
        fame->endPoint = Point(f, -90, 0);
        fame->fameimg = Prefabs::FameIcon;
        fame->normalSorting = normal;
        fame->highSorting = high;
        fame->hideSorting = hide;
    }

    // Call this before the action under test, because requests made earlier are not recorded.
    FakeQuiz* MakeQuiz() {
        auto* q = GameObject::Create("GameControl")->AddComponent<FakeQuiz>();
        GameEvents::ClockPauseRequested.AddListener(q, [q](const Object* h, PauseReason why) {
            q->holds.Hold(h, why);
            q->pauses.push_back(true);
        });
        GameEvents::ClockPauseReleased.AddListener(q, [q](const Object* h, PauseReason why) {
            q->holds.Release(h, why);
            q->pauses.push_back(false);
        });
        return q;
    }

    // The flying icons under a counter, in hierarchy order.
    static std::vector<Theme_CoinAnim*> Icons(Behaviour* counter) {
        std::vector<Theme_CoinAnim*> out;
        // Looks at direct children only. The number and end point are passed over for lacking the
        // component, and landed icons already marked for destruction are left out. Fetch the list
        // again after stepping, since the pointers do not keep icons alive.
        for (auto& ch : counter->gameObject()->children())
            if (auto* a = ch->GetComponent<Theme_CoinAnim>(); a && !ch->IsPendingDestroy()) out.push_back(a);
        return out;
    }

    std::filesystem::path dir_;
    // Stays at 0 until a test sets it; stored dates are compared with this clock.
    ManualClock clock{0};
    // The fixed seed gives the same burst points on each run.
    Random random{11};
    std::unique_ptr<KeyValueStore> store;
    EngineServices services;

    // These stay null until Build runs, so tests that skip it must not use them.
    GameObject* canvas = nullptr;
    GameObject *hide = nullptr, *normal = nullptr, *modal = nullptr, *high = nullptr;
    CoinPanel* coin = nullptr;
    EnergyPanel* energy = nullptr;
    FamePanel* fame = nullptr;
};

}  // namespace qb::ecotest
