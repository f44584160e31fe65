// Object lifecycle: the order and the moments of the engine's calls, activation and destruction.
#include "EngineFixture.h"

using namespace qb;
using namespace qb::test;

namespace {
// Pins down when the engine calls a behaviour and in what order, by letting probes write to the
// fixture's journal and comparing the whole text after a known number of frames. AddProbe sets the
// journal and tag inside a BuildScope; the scope ends on return, so an active object's Awake and
// OnEnable are already recorded by then. Start and Update need a Step. Several tests clear the
// journal after a settling frame, so that the comparison holds only the calls under study.
Probe* AddProbe(GameObject* go, Journal& j, const std::string& tag) {
    BuildScope scope;  // so the journal is wired before Awake
    auto* p = go->AddComponent<Probe>();
    p->j = &j;
    p->tag = tag;
    return p;
}
}  // namespace

TEST_F(EngineTest, CreationCallsAwakeThenOnEnableAndStartBeforeFirstUpdate) {
    AddProbe(GameObject::Create("a"), j, "a");
    EXPECT_EQ(j.Joined(), "a.Awake,a.OnEnable");
    Step();
    EXPECT_EQ(j.Joined(), "a.Awake,a.OnEnable,a.Start,a.Update");
    Step();
    EXPECT_EQ(j.Joined(), "a.Awake,a.OnEnable,a.Start,a.Update,a.Update");
}

TEST_F(EngineTest, InactiveObjectIsAwakenedButNotEnabled) {
    auto* go = GameObject::Create("a");
    // Done before the probe is added, so Awake is the only call it gets until the object is
    // activated.
    go->SetActive(false);
    AddProbe(go, j, "a");
    Step(2);
    EXPECT_EQ(j.Joined(), "a.Awake");
    go->SetActive(true);
    Step();
    EXPECT_EQ(j.Joined(), "a.Awake,a.OnEnable,a.Start,a.Update");
}

class Spawner : public Behaviour {
public:
    Journal* j = nullptr;
    bool spawned = false;
    void Update() override {
        if (spawned) return;
        // Set before creating, so later frames add no second child.
        spawned = true;
        AddProbe(GameObject::Create("child"), *j, "c");
    }
};

TEST_F(EngineTest, ObjectCreatedDuringAFrameStartsInTheNextFrame) {
    auto* s = GameObject::Create("s")->AddComponent<Spawner>();
    s->j = &j;
    Step();  // Spawner.Start + Update: creates the child
    EXPECT_EQ(j.Joined(), "c.Awake,c.OnEnable");
    Step();
    EXPECT_EQ(j.Joined(), "c.Awake,c.OnEnable,c.Start,c.Update");
}

TEST_F(EngineTest, DeactivationDisablesChildrenStopsRoutinesAndReactivationSkipsStart) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent);
    auto* probe = AddProbe(child, j, "c");
    int ticks = 0;
    // The counter is passed as a parameter and not captured. A coroutine keeps its parameters in
    // its own frame, but captures live in the lambda object, a temporary that is gone before the
    // first resume.
    probe->StartCoroutine([](int& t) -> Routine {
        for (;;) {
            ++t;
            co_await NextFrame();
        }
    }(ticks));
    Step(2);
    int before = ticks;
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    // Checked before another frame runs: the routine is dropped by the deactivation itself.
    EXPECT_EQ(engine->RoutineCount(), 0u);
    Step(3);
    EXPECT_EQ(ticks, before);
    parent->SetActive(true);
    Step();
    // Two frames ran before the deactivation and one after it. The second OnEnable is followed
    // directly by Update, because Start runs once in a behaviour's life.
    EXPECT_EQ(j.Joined(), "c.Awake,c.OnEnable,c.Start,c.Update,c.Update,c.OnDisable,c.OnEnable,c.Update");
}

TEST_F(EngineTest, DestroyIsDeferredToTheEndOfTheFrameAndKillsRoutinesAndRefs) {
    auto* go = GameObject::Create("a");
    auto* child = GameObject::Create("b", go);
    auto* p = AddProbe(go, j, "a");
    AddProbe(child, j, "b");
    // At 1/60 s a frame this wait needs about 6000 frames, so only the destruction can end it
    // here.
    p->StartCoroutine([]() -> Routine { co_await Seconds(100); }());
    Ref<GameObject> ref(go);
    Ref<Probe> pref(p);
    Step();
    // Drops the calls from creation and the first frame.
    j.calls.clear();
    Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    EXPECT_EQ(engine->RoutineCount(), 0u);
    // Update still ran in the destroying frame; then disable before destroy, for the whole subtree.
    EXPECT_EQ(j.Joined(), "a.Update,b.Update,a.OnDisable,b.OnDisable,a.OnDestroy,b.OnDestroy");
}

// Notes whether other was already set when Awake ran.
class Wired : public Behaviour {
public:
    Behaviour* other = nullptr;
    bool sawOther = false;
    void Awake() override { sawOther = other != nullptr; }
};

TEST_F(EngineTest, BuildScopeDefersAwakeUntilReferencesAreWired) {
    Wired* w = nullptr;
    {
        // Awake is held back until this scope ends at the closing brace, after other has been
        // assigned.
        BuildScope scope;
        w = GameObject::Create("w")->AddComponent<Wired>();
        w->other = GameObject::Create("o")->AddComponent<Wired>();
    }
    EXPECT_TRUE(w->sawOther);
}

TEST_F(EngineTest, SiblingOrderAndReparenting) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", root);
    auto* b = GameObject::Create("b", root);
    // Turns the order a, b into b, a.
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(root->GetChild(1), a);
    auto* other = GameObject::Create("other");
    other->SetActive(false);
    a->SetParent(other);
    // Inactive only through its new parent, since its own flag was never changed.
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_EQ(root->childCount(), 1u);
    EXPECT_EQ(other->Find("a"), a);
    // Child 0 is b, the only one left after a moved away.
    root->SetParent(root->GetChild(0));  // refused: would make a cycle
    EXPECT_TRUE(Logged(LogLevel::Error, "cannot become a child"));
}

TEST_F(EngineTest, ApplicationNotificationsReachActiveBehaviours) {
    struct AppProbe : Behaviour {
        std::vector<std::string> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    };
    auto* p = GameObject::Create("a")->AddComponent<AppProbe>();
    auto* hidden = GameObject::Create("b");
    auto* q = hidden->AddComponent<AppProbe>();
    // Deactivated before any notification is sent, so q must record nothing.
    hidden->SetActive(false);
    engine->SendApplicationFocus(false);
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    EXPECT_EQ(p->seen, (std::vector<std::string>{"blur", "pause", "resume"}));
    EXPECT_TRUE(q->seen.empty());
}

TEST_F(EngineTest, ExceptionInUpdateIsLoggedAndTheGameGoesOn) {
    struct Thrower : Behaviour {
        int n = 0;
        void Update() override {
            // Throws in the first frame only. A count of 3 after three frames shows that the
            // behaviour is still updated after its exception.
            if (++n == 1) throw std::runtime_error("boom");
        }
    };
    auto* t = GameObject::Create("t")->AddComponent<Thrower>();
    Step(3);
    EXPECT_EQ(t->n, 3);
    EXPECT_TRUE(Logged(LogLevel::Exception, "boom"));
}

namespace {
struct Plain : Behaviour {};
struct Late : Behaviour {
    int late = 0;
    void LateUpdate() override { ++late; }
};
}  // namespace

TEST_F(EngineTest, ComponentLookupsFollowComponentsAddedLater) {
    auto* go = GameObject::Create("a");
    // A remembered miss must not outlive the component that ends it, for any of several types.
    EXPECT_EQ(go->GetComponent<Plain>(), nullptr);
    EXPECT_EQ(go->GetComponent<Late>(), nullptr);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    // Also shows that a bare object carries nothing that counts as a Behaviour, so the later
    // matches are the added components.
    EXPECT_EQ(go->GetComponent<Behaviour>(), nullptr);
    auto* late = go->AddComponent<Late>();
    EXPECT_EQ(go->GetComponent<Late>(), late);
    // A lookup by base type finds the derived component, so adding Late must end the remembered
    // miss for Behaviour as well as for Late.
    EXPECT_EQ(go->GetComponent<Behaviour>(), late);
    EXPECT_EQ(go->GetComponent<Plain>(), nullptr);
    auto* plain = go->AddComponent<Plain>();
    EXPECT_EQ(go->GetComponent<Plain>(), plain);
    EXPECT_EQ(go->GetComponent<Behaviour>(), late) << "still the first match";

    // A behaviour without its own Update is still started and its LateUpdate still runs.
    Step(3);
    EXPECT_EQ(late->late, 3);
}

namespace {
// Destroys its targets at once from its own Update, itself included when asked.
struct Killer : Behaviour {
    std::vector<GameObject*> targets;
    void Update() override {
        // The list moves to the stack because destroying the killer's own object may free this
        // component, members included, in the middle of the loop. Nothing after the loop may touch
        // a member.
        auto doomed = std::move(targets);
        // A moved-from vector has no promised content. Clearing it ensures that a surviving killer
        // destroys nothing twice.
        targets.clear();
        for (auto* g : doomed) Engine::Get().DestroyImmediate(g);
    }
};
}  // namespace

// Objects are created in the order before, killer, victim, after, and updates follow that order.
// The killer therefore acts after "a" has run and before "v" and "b" have.
TEST_F(EngineTest, ObjectsDestroyedAtOnceDuringUpdateAreNotCalledAgainAndTheRestRunInOrder) {
    auto* before = GameObject::Create("before");
    AddProbe(before, j, "a");
    auto* killerGo = GameObject::Create("killer");
    auto* killer = killerGo->AddComponent<Killer>();
    auto* victim = GameObject::Create("victim");
    AddProbe(victim, j, "v");
    auto* after = GameObject::Create("after");
    AddProbe(after, j, "b");
    Step();
    j.calls.clear();
    // A later behaviour destroyed before its turn is skipped; the killer then removes itself.
    killer->targets = {victim, killerGo};
    Step();
    // "v" is disabled and destroyed without an Update in this frame, and "b" still gets its turn
    // although two entries ahead of it have gone.
    EXPECT_EQ(j.Joined(), "a.Update,v.OnDisable,v.OnDestroy,b.Update");
    j.calls.clear();
    Step();
    EXPECT_EQ(j.Joined(), "a.Update,b.Update");
    // A behaviour added later still starts and updates after the lists were rebuilt.
    AddProbe(GameObject::Create("late"), j, "c");
    // Drops the newcomer's Awake and OnEnable, which were written as it was added.
    j.calls.clear();
    Step();
    // The newcomer is created last, yet its Start comes before every Update: pending starts run
    // ahead of the frame's updates.
    EXPECT_EQ(j.Joined(), "c.Start,a.Update,b.Update,c.Update");
    (void)after;
}
