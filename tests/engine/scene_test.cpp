// Scenes: held asynchronous loads, activation, kept objects and the scene-changed notification.
#include "EngineFixture.h"

using namespace qb;
using namespace qb::test;

namespace {
// The long-lived pattern: the first copy survives scene loads, later copies destroy themselves.
struct Keeper : Behaviour {
    // Points to the surviving copy, or is null when there is none; tests read it directly.
    static Keeper* single;
    void Awake() override {
        if (single && single != this) {
            // The early return leaves single pointing at the first copy and keeps the duplicate
            // from being marked to survive loads.
            Destroy(gameObject());
            return;
        }
        single = this;
        DontDestroyOnLoad(gameObject());
    }
    void OnDestroy() override {
        // A duplicate is destroyed too, and without this check it would clear the pointer to the
        // survivor.
        if (single == this) single = nullptr;
    }
};
Keeper* Keeper::single = nullptr;
}  // namespace

TEST_F(EngineTest, HeldLoadStopsAtNinetyPercentThenActivates) {
    std::vector<std::string> changes;
    engine->AddActiveSceneChanged([&](const std::string& a, const std::string& b) { changes.push_back(a + ">" + b); });
    engine->RegisterScene("One", [](Scene&) {
        GameObject::Create("inOne");
        GameObject::Create("keeper")->AddComponent<Keeper>();
    });
    engine->RegisterScene("Two", [](Scene&) {
        GameObject::Create("inTwo");
        GameObject::Create("keeper2")->AddComponent<Keeper>();
    });
    engine->LoadScene("One");
    Step(3);
    ASSERT_EQ(engine->GetActiveScene()->name(), "One");
    // The reference turns false once the object is destroyed, so it can be tested after the scene
    // change, where a raw pointer would dangle.
    Ref<GameObject> inOne(engine->GetActiveScene()->FindRoot("inOne"));
    ASSERT_TRUE(inOne);

    auto op = engine->LoadSceneAsync("Two");
    op->allowSceneActivation = false;
    Step(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine->GetActiveScene()->name(), "One");
    bool completed = false;
    op->OnCompleted([&] { completed = true; });
    op->allowSceneActivation = true;
    // One frame is enough to activate the scene, finish the operation and call the completion
    // handler.
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_EQ(engine->GetActiveScene()->name(), "Two");
    EXPECT_FALSE(inOne);
    ASSERT_NE(Keeper::single, nullptr);
    EXPECT_EQ(Keeper::single->gameObject()->name, "keeper");  // the later copy destroyed itself
    Step();
    // Only the first keeper may remain here, as its duplicate never joined the kept objects.
    EXPECT_EQ(engine->DontDestroyScene()->roots().size(), 1u);
    // No scene was active before the first load, so its old name is empty.
    EXPECT_EQ(changes, (std::vector<std::string>{">One", "One>Two"}));
}

TEST_F(EngineTest, UnknownSceneIsLoggedAndDoneWithoutChange) {
    auto op = engine->LoadSceneAsync("Nowhere");
    Step();
    // A failed load must still finish, or code waiting for it would wait forever.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(Logged(LogLevel::Error, "Nowhere"));
}
