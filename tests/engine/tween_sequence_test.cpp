// Sequences: where appended, joined, inserted and prepended pieces fall on the timeline, when
// callbacks run, loops, eases, nesting, and what killing or losing a target does inside one.
#include "tween_fixture.h"

using namespace qb;
using namespace qb::test;

namespace {
using Events = std::vector<std::pair<std::string, uint64_t>>;  // what happened, on which frame
}

// Adds an event log to the tween fixture: callbacks made by Mark append to events, and tests
// compare the whole list, which checks order, frame and number of calls at once.
class SequenceTest : public TweenTest {
protected:
    // The frame is read when the callback runs, not when Mark is called. The callback holds this,
    // so it must not outlive the fixture.
    std::function<void()> Mark(const std::string& what) {
        return [this, what] { events.push_back({what, frame()}); };
    }
    Events events;
};

TEST_F(SequenceTest, PiecesAndCallbacksFallWhereTheTimelineSays) {
    auto* a = Make("a");
    auto* b = Make("b");
    auto* img = Make("c")->gameObject()->AddComponent<Image>();
    Step();
    const uint64_t f0 = frame();  // the sequence plays from the next frame; t seconds is frame f0 + 60 t
    // The pieces land at: A 0 to 0.5, B 0 to 0.25 beside it, the interval up to 0.75, C 0.1 to
    // 0.3, D 0.75 to 1.25. The insertions do not move the point where the next Append goes, so D
    // still follows the interval.
    auto seq = Tweens::Sequence()
                   .Append(TweenAnchorPosX(a, 100, 0.5f).SetEase(Ease::Linear).OnComplete(Mark("A")))
                   .Join(TweenScale(b, 2, 0.25f).OnComplete(Mark("B")))
                   .AppendInterval(0.25f)
                   .AppendCallback(Mark("at 0.75"))
                   .Insert(0.1f, TweenFade(img, 0, 0.2f).OnComplete(Mark("C")))
                   .Append(TweenAnchorPosY(a, 50, 0.5f).OnComplete(Mark("D")))
                   .InsertCallback(0.6f, Mark("at 0.6"))
                   .PrependCallback(Mark("at 0"))
                   .OnComplete(Mark("sequence"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
    Step();
    EXPECT_EQ(tweens().ActiveCount(), 1u);  // the nested tweens belong to the sequence
    // 15 frames in all, 0.25 s, which is half of A's linear move to 100.
    Step(14);
    EXPECT_NEAR(a->anchoredPosition.x, 50, 1e-3);
    Step(70);
    // Listed in firing order, not in the order of building. A time of 0 fires on the first played
    // frame, f0 + 1, and 0.3 s gives f0 + 18. On the shared last frame the piece D reports before
    // its sequence.
    const Events want = {{"at 0", f0 + 1},    {"B", f0 + 15},       {"C", f0 + 18}, {"A", f0 + 30},
                         {"at 0.6", f0 + 36}, {"at 0.75", f0 + 45}, {"D", f0 + 75}, {"sequence", f0 + 75}};
    EXPECT_EQ(events, want);
    EXPECT_EQ(a->anchoredPosition, (Vec2{100, 50}));
    EXPECT_EQ(img->color.a, 0.f);
    EXPECT_FALSE(seq.IsActive());

    // Once playing, a sequence takes no more pieces.
    auto late = Tweens::Sequence().AppendInterval(1);
    Step();
    // The sequence has already been stepped, so this call leaves the length at 1 s and logs the
    // one warning counted below.
    late.AppendInterval(1);
    EXPECT_FLOAT_EQ(late.Duration(), 1.f);
    EXPECT_EQ(Count(LogLevel::Warning), 1u);
}

TEST_F(SequenceTest, PrependShiftsEverythingAndJoinFollowsTheLastPiece) {
    auto* a = Make("a");
    auto* b = Make("b");
    Step();
    const uint64_t f0 = frame();
    // X starts at 0, moves to 0.1 with the interval and to 0.4 once the 0.3 s Y goes in front,
    // hence frame f0 + 24. Join goes by the piece added last, not the one latest on the timeline,
    // so Z starts beside Y at 0.
    auto seq = Tweens::Sequence()
                   .Append(TweenAnchorPosX(a, 10, 0.2f).OnStart(Mark("X")))
                   .PrependInterval(0.1f)
                   .Prepend(TweenAnchorPosY(a, 10, 0.3f).OnStart(Mark("Y")))
                   .Join(TweenScale(b, 2, 0.1f).OnStart(Mark("Z")).OnComplete(Mark("Z done")));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.6f);
    Step(36);
    const Events want = {{"Y", f0 + 1}, {"Z", f0 + 1}, {"Z done", f0 + 6}, {"X", f0 + 24}};
    EXPECT_EQ(events, want);
    EXPECT_EQ(a->anchoredPosition, (Vec2{10, 10}));
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStartValuesReadTheFirstTime) {
    auto* rt = Make("deco");
    auto seq = Tweens::Sequence()
                   .Append(TweenScale(rt, 1.05f, 0.3f).SetEase(Ease::Linear))
                   .Append(TweenScale(rt, 0.95f, 0.3f).SetEase(Ease::Linear))
                   .Append(TweenScale(rt, 1, 0.3f).SetEase(Ease::Linear))
                   .InsertCallback(0.3f, Mark("turn"))
                   .SetLoops(-1);
    int loopsDone = 0;
    seq.OnStepComplete([&] { ++loopsDone; });
    // A loop lasts 0.9 s, or 54 frames, and the steps below add up to that: 9 + 18 + 18 + 9. The
    // first three stops are the midpoints of the three scale tweens, at frames 9, 27 and 45.
    for (int loop = 0; loop < 3; ++loop) {
        Step(9);
        EXPECT_NEAR(rt->localScale.x, 1.025f, 1e-4) << loop;
        Step(18);
        EXPECT_NEAR(rt->localScale.x, 1.0f, 1e-4) << loop;  // halfway from 1.05 to 0.95
        Step(18);
        EXPECT_NEAR(rt->localScale.x, 0.975f, 1e-4) << loop;
        Step(9);
        EXPECT_EQ(loopsDone, loop + 1);
    }
    // Once a loop, going forwards: the jump back to the start runs no callbacks.
    const Events want = {{"turn", 18}, {"turn", 72}, {"turn", 126}};
    EXPECT_EQ(events, want);
}

TEST_F(SequenceTest, YoyoPlaysBackwardsAndRunsCallbacksBothWays) {
    auto* a = Make("a");
    Step();
    const uint64_t f0 = frame();
    Tweens::Sequence()
        .Append(TweenAnchorPosX(a, 100, 0.5f).SetEase(Ease::OutBack))
        .InsertCallback(0.25f, Mark("mid"))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete(Mark("done"));
    // 30 frames out and 15 back. The timeline is at 0.25 s again, so the reversed loop shows the
    // same OutBack value as the forward one did there, not an ease begun anew from the far end.
    Step(45);
    EXPECT_NEAR(a->anchoredPosition.x, 100 * Evaluate(Ease::OutBack, 0.5f), 1e-3);
    Step(15);
    EXPECT_EQ(a->anchoredPosition.x, 0.f);
    const Events want = {{"mid", f0 + 15}, {"mid", f0 + 45}, {"done", f0 + 60}};
    EXPECT_EQ(events, want);
}

TEST_F(SequenceTest, NestedSequencesFollowTheOuterEaseAndDelay) {
    auto* a = Make("a");
    auto inner = Tweens::Sequence().Append(TweenAnchorPosX(a, 100, 0.5f).SetEase(Ease::Linear));
    // The delay is not part of Duration: 0.5 s of interval plus 0.5 s of inner gives 1.
    auto outer = Tweens::Sequence().AppendInterval(0.5f).Append(inner).SetEase(Ease::InQuad).SetDelay(0.5f);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.f);
    Step(30 + 45);  // delay, then 0.75 of the outer timeline: InQuad puts it at 0.5625
    // The eased time is 0.0625 s into the inner sequence, an eighth of its 0.5 s, so x is 12.5.
    EXPECT_NEAR(a->anchoredPosition.x, 100 * (0.5625f - 0.5f) / 0.5f, 1e-3);
    EXPECT_TRUE(inner.IsPlaying());  // controlled through the outer one
    inner.Pause();                   // and only through it
    Step(15);
    EXPECT_EQ(a->anchoredPosition.x, 100);
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, KillingASequenceCompletesOrDropsItsPieces) {
    auto* a = Make("a");
    auto* b = Make("b");
    auto full = Tweens::Sequence()
                    .Append(TweenAnchorPosX(a, 10, 1).OnComplete(Mark("a")))
                    .AppendCallback(Mark("cb"))
                    .Append(TweenAnchorPosY(a, 10, 1))
                    .OnComplete(Mark("full"));
    auto dropped = Tweens::Sequence()
                       .Append(TweenAnchorPosX(b, 10, 1).OnComplete(Mark("b")))
                       .AppendCallback(Mark("never"))
                       .OnComplete(Mark("never"));
    Step(30);
    // Half a second into a 2 s sequence. Completing runs the remaining callbacks in timeline order
    // within this call, so they all carry the current frame, which is frame() - 120 after the
    // steps below.
    full.Kill(true);
    dropped.Kill();
    float bx = b->anchoredPosition.x;
    Step(120);
    const Events want = {{"a", frame() - 120}, {"cb", frame() - 120}, {"full", frame() - 120}};
    EXPECT_EQ(events, want);
    EXPECT_EQ(a->anchoredPosition, (Vec2{10, 10}));
    EXPECT_EQ(b->anchoredPosition.x, bx);
    EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(SequenceTest, APieceWhoseTargetDiesIsSkippedAndTheRestPlaysOn) {
    auto* a = Make("a");
    auto* b = Make("b");
    Tweens::Sequence()
        .Append(TweenAnchorPosX(a, 10, 0.5f).OnUpdate(Mark("a moved")).OnComplete(Mark("a done")))
        .Join(TweenAnchorPosX(b, 10, 1))
        .OnComplete(Mark("done"));
    Step(10);
    Destroy(a->gameObject());
    // Lets the destruction take effect before the log is cleared, so any "a moved" recorded from
    // here on would come from a dead target.
    Step();
    events.clear();
    Step(60);
    // Stops the test if the list is empty, since the next line indexes it. Finding one event also
    // shows that neither "a moved" nor "a done" ran after the target died.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "done");
    EXPECT_EQ(b->anchoredPosition.x, 10);
}
