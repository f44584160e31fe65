// Routines and delayed calls: when they resume, how they stop, and what an exception does.
#include <functional>
#include "EngineFixture.h"

using namespace qb;
using namespace qb::test;

namespace {
// Advances the engine frame by frame with Step and checks on which frame routines and delayed
// calls resume and what ends them. Host is a bare component to own them, and Updater lets a test
// act from inside an Update. Routines and calls write labels, counters or frame numbers into
// locals of the test, which are compared after a known number of frames. Where ownership matters,
// a weak pointer shows whether a stopped routine released what it held.
struct Host : Behaviour {};

// Runs one call in its next Update.
struct Updater : Behaviour {
    std::function<void()> onUpdate;
    void Update() override {
        // The member is cleared before the function runs, so the function may set a new onUpdate
        // for the following frame without losing it.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
};

// The routine keeps only a reference to frames while suspended, so the vector must outlive the
// wait.
Routine Stamp(std::vector<uint64_t>& frames, double seconds) {
    co_await Seconds(seconds);
    frames.push_back(Time::frameCount());
}
}  // namespace

TEST_F(EngineTest, WholeSecondWaitLandsOnTheFrameWhereElapsedReachesIt) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    std::vector<uint64_t> frames;
    Step();  // frame 1
    h->StartCoroutine(Stamp(frames, 1.0));
    // These are frames 2 to 60, which bring the elapsed time to 59/60 s.
    Step(59);
    EXPECT_TRUE(frames.empty());
    Step();  // frame 61: 60 frames of 1/60 s after the wait began
    ASSERT_EQ(frames.size(), 1u);
    // If the summed steps of 1/60 fell a hair short of 1.0 through rounding, the routine would
    // resume on frame 62.
    EXPECT_EQ(frames[0], 61u);
}

TEST_F(EngineTest, AwaitablesResumeAtTheirPhases) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    std::vector<std::string> seen;
    bool flag = false;
    engine->onRender = [&] { seen.push_back("render"); };
    // The lambda captures nothing and takes its state as parameters. Parameters are stored in the
    // coroutine frame, whereas captures live in the temporary lambda, which is gone after this
    // statement.
    h->StartCoroutine([](std::vector<std::string>& s, bool& f) -> Routine {
        s.push_back("start");
        co_await NextFrame();
        s.push_back("next");
        co_await EndOfFrame();
        s.push_back("eof");
        // Naming the predicate keeps it in the coroutine frame for as long as either wait uses it.
        auto isSet = [&f] { return f; };
        co_await Until(isSet);
        s.push_back("until");
        co_await While(isSet);
        s.push_back("while");
    }(seen, flag));
    Step();
    // One frame passes two awaits: NextFrame resumes ahead of rendering and EndOfFrame after it.
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "next", "render", "eof"}));
    seen.clear();
    Step(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"render", "render"}));
    flag = true;
    seen.clear();
    Step();
    // The flag is still set when While begins, so that wait holds until the flag is cleared for
    // the next frame.
    EXPECT_EQ(seen, (std::vector<std::string>{"until", "render"}));
    flag = false;
    seen.clear();
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"while", "render"}));
}

TEST_F(EngineTest, NestedRoutinesAndRealSecondsUnderZeroTimeScale) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    std::vector<std::string> seen;
    auto inner = [](std::vector<std::string>& s) -> Routine {
        co_await RealSeconds(0.5);
        s.push_back("inner");
    };
    // The inner lambda is passed as a parameter too, which gives the outer routine its own copy.
    h->StartCoroutine([](std::vector<std::string>& s, auto mk) -> Routine {
        co_await mk(s);
        s.push_back("outer");
    }(seen, inner));
    Time::SetTimeScale(0);
    // 29 frames make 29/60 s, just under the half second. The 30th ends the inner wait, and the
    // outer routine continues within that same frame.
    Step(29);
    EXPECT_TRUE(seen.empty());
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"inner", "outer"}));
    Time::SetTimeScale(1);
}

TEST_F(EngineTest, ExceptionEndsOnlyThatRoutine) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    int survivor = 0;
    h->StartCoroutine([]() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }());
    h->StartCoroutine([](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    }(survivor));
    Step(3);
    EXPECT_TRUE(Logged(LogLevel::Exception, "routine failed"));
    // The first pass runs inside StartCoroutine and each of the three frames adds one, including
    // the frame in which the other routine threw.
    EXPECT_EQ(survivor, 4);
    EXPECT_EQ(engine->RoutineCount(), 1u);
}

TEST_F(EngineTest, StopCoroutineStopsOneAndStopAllTheRest) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    int a = 0, b = 0;
    auto loop = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    };
    Coroutine ca = h->StartCoroutine(loop(a));
    h->StartCoroutine(loop(b));
    Step();
    h->StopCoroutine(ca);
    EXPECT_FALSE(ca.Running());
    Step();
    // Both counters are 1 after starting and 2 after one frame; then only b goes on to 3.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    h->StopAllCoroutines();
    Step();
    EXPECT_EQ(b, 3);
}

TEST_F(EngineTest, RoutineThatDeactivatesItsOwnObjectStopsSafely) {
    auto* go = GameObject::Create("h");
    auto* h = go->AddComponent<Host>();
    int after = 0;
    h->StartCoroutine([](GameObject* g, int& n) -> Routine {
        co_await NextFrame();
        // SetActive returns into the running body, so the routine's frame must stay alive until
        // the next co_await, from which it is never resumed.
        g->SetActive(false);
        co_await NextFrame();
        ++n;
    }(go, after));
    Step(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(engine->RoutineCount(), 0u);
}

TEST_F(EngineTest, StartCoroutineOnInactiveObjectIsRefused) {
    auto* go = GameObject::Create("h");
    auto* h = go->AddComponent<Host>();
    go->SetActive(false);
    // This empty body would finish at once on an active object as well, so the logged error is the
    // real proof of the refusal.
    auto c = h->StartCoroutine([]() -> Routine { co_return; }());
    EXPECT_FALSE(c.Running());
    EXPECT_TRUE(Logged(LogLevel::Error, "inactive"));
}

TEST_F(EngineTest, DelayedCallsRunOnScaledTimeAreNeverCancelledAndSkipDestroyedOwners) {
    auto* go = GameObject::Create("h");
    auto* h = go->AddComponent<Host>();
    auto* doomed = GameObject::Create("d")->AddComponent<Host>();
    std::vector<std::string> calls;
    h->CallLater("Once", 0.5f, [&] { calls.push_back("once@" + std::to_string(Time::frameCount())); });
    h->CallRepeating("Tick", 0.25f, 0.25f, [&] { calls.push_back("tick"); });
    doomed->CallLater("Never", 0.1f, [&] { calls.push_back("never"); });
    // The owner is gone before its call falls due at 0.1 s, and the call has to be dropped.
    Destroy(doomed->gameObject());
    go->SetActive(false);  // an inactive owner still gets its delayed call
    Step(30);
    // At 60 frames a second the ticks fall on frames 15 and 30. The single call is also due on
    // frame 30 and comes ahead of the second tick.
    EXPECT_EQ(calls, (std::vector<std::string>{"tick", "once@30", "tick"}));
    Time::SetTimeScale(0);
    Step(60);
    EXPECT_EQ(calls.size(), 3u);
    Time::SetTimeScale(1);
}

// A call "in 0 s" is for the next frame: never the frame that scheduled it, whether it was
// scheduled between frames, from an Update, or from another delayed call.
TEST_F(EngineTest, ZeroDelayCallRunsOnTheNextFrameNeverTheOneThatScheduledIt) {
    auto* u = GameObject::Create("u")->AddComponent<Updater>();
    std::vector<std::string> calls;
    auto stamp = [&](const char* what) { calls.push_back(what + std::string("@") + std::to_string(Time::frameCount())); };
    Step();  // frame 1
    u->CallLater("Between", 0, [&] { stamp("between"); });
    u->onUpdate = [&] {
        stamp("update");
        u->CallLater("FromUpdate", 0, [&] {
            stamp("fromUpdate");
            u->CallLater("FromCall", 0, [&] { stamp("fromCall"); });
        });
    };
    Step();  // frame 2
    // Update ran before the due calls of frame 2, so the call it scheduled with zero delay already
    // existed at that point and still had to wait for frame 3.
    EXPECT_EQ(calls, (std::vector<std::string>{"update@2", "between@2"}));
    Step();  // frame 3
    Step();  // frame 4
    EXPECT_EQ(calls, (std::vector<std::string>{"update@2", "between@2", "fromUpdate@3", "fromCall@4"}));
}

TEST_F(EngineTest, StoppingARoutineWaitingOnACapturingPredicateReleasesItOnce) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> watch = held;
    // While suspended, the routine holds three copies of the pointer: its parameter and one in
    // each predicate. The value 7 never satisfies the first wait.
    h->StartCoroutine([](std::shared_ptr<int> p) -> Routine {
        auto zero = [p] { return *p == 0; };
        auto nonZero = [p] { return *p != 0; };
        co_await Until(zero);
        co_await While(nonZero);
    }(std::move(held)));
    Step(2);
    EXPECT_FALSE(watch.expired());
    h->StopAllCoroutines();
    // A single copy left behind would keep the weak pointer alive.
    EXPECT_TRUE(watch.expired());
}

TEST_F(EngineTest, StoppingARoutineInsideANestedOneDestroysBothOnce) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    auto inner = [](std::shared_ptr<int> p) -> Routine {
        co_await Seconds(100);
        (void)p;
    };
    // Outer and inner routine each hold a copy, so the pointer expires only when both are
    // destroyed.
    h->StartCoroutine([](auto mk, std::shared_ptr<int> p) -> Routine { co_await mk(p); }(inner, std::move(held)));
    Step(2);
    EXPECT_FALSE(watch.expired());
    h->StopAllCoroutines();
    EXPECT_TRUE(watch.expired());
    // Further frames would expose a leftover wait trying to resume a destroyed routine.
    Step(2);
}
