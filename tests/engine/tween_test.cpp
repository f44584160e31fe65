// Tweens: easing formulas and curves, frame timing, loops, control (kill, pause, restart), time
// scale, target lifetime, and the value shortcuts.
#include <cmath>
#include <stdexcept>

#include "tween_fixture.h"

using namespace qb;
using namespace qb::test;

namespace {

// One row of expected values for an ease. The entries of at pair by index with the times in ts in
// the test that reads the table, so the two must change together.
struct EaseCase {
    Ease ease;
    float at[4];  // values at t = 0.2, 0.45, 0.6, 0.85 from the published formulas
};

// The values are rounded to seven decimals, which is why they are compared within 2e-6. The back
// rows hold for the default overshoot. Rows are looked up by their own ease field, so their order
// does not matter.
const EaseCase kEaseTable[] = {
    {Ease::Linear, {0.2000000f, 0.4500000f, 0.6000000f, 0.8500000f}},
    {Ease::InSine, {0.0489435f, 0.2395940f, 0.4122147f, 0.7665546f}},
    {Ease::OutSine, {0.3090170f, 0.6494480f, 0.8090170f, 0.9723699f}},
    {Ease::InOutSine, {0.0954915f, 0.4217828f, 0.6545085f, 0.9455033f}},
    {Ease::InQuad, {0.0400000f, 0.2025000f, 0.3600000f, 0.7225000f}},
    {Ease::OutQuad, {0.3600000f, 0.6975000f, 0.8400000f, 0.9775000f}},
    {Ease::InOutQuad, {0.0800000f, 0.4050000f, 0.6800000f, 0.9550000f}},
    {Ease::InCubic, {0.0080000f, 0.0911250f, 0.2160000f, 0.6141250f}},
    {Ease::OutCubic, {0.4880000f, 0.8336250f, 0.9360000f, 0.9966250f}},
    {Ease::InOutCubic, {0.0320000f, 0.3645000f, 0.7440000f, 0.9865000f}},
    {Ease::InQuart, {0.0016000f, 0.0410063f, 0.1296000f, 0.5220062f}},
    {Ease::OutQuart, {0.5904000f, 0.9084937f, 0.9744000f, 0.9994937f}},
    {Ease::InOutQuart, {0.0128000f, 0.3280500f, 0.7952000f, 0.9959500f}},
    {Ease::InQuint, {0.0003200f, 0.0184528f, 0.0777600f, 0.4437053f}},
    {Ease::OutQuint, {0.6723200f, 0.9496716f, 0.9897600f, 0.9999241f}},
    {Ease::InOutQuint, {0.0051200f, 0.2952450f, 0.8361600f, 0.9987850f}},
    {Ease::InExpo, {0.0039062f, 0.0220971f, 0.0625000f, 0.3535534f}},
    {Ease::OutExpo, {0.7500000f, 0.9558058f, 0.9843750f, 0.9972379f}},
    {Ease::InOutExpo, {0.0078125f, 0.2500000f, 0.8750000f, 0.9960938f}},
    {Ease::InCirc, {0.0202041f, 0.1069714f, 0.2000000f, 0.4732173f}},
    {Ease::OutCirc, {0.6000000f, 0.8351647f, 0.9165151f, 0.9886860f}},
    {Ease::InOutCirc, {0.0417424f, 0.2820551f, 0.8000000f, 0.9769696f}},
    {Ease::InBack, {-0.0464506f, -0.0983885f, -0.0290275f, 0.4297163f}},
    {Ease::OutBack, {0.7058022f, 1.0652526f, 1.0993517f, 1.0291677f}},
    {Ease::InOutBack, {-0.0925557f, 0.2594062f, 0.9100742f, 1.0682396f}},
    {Ease::InElastic, {-0.0019531f, 0.0110485f, -0.0312500f, -0.3535534f}},
    {Ease::OutElastic, {1.1250000f, 1.0441942f, 0.9843750f, 0.9986189f}},
    {Ease::InOutElastic, {-0.0039062f, 0.0434120f, 1.1174616f, 1.0036707f}},
    {Ease::InBounce, {0.0600000f, 0.2498438f, 0.0900000f, 0.8298437f}},
    {Ease::OutBounce, {0.3025000f, 0.8189062f, 0.7725000f, 0.9451562f}},
    {Ease::InOutBounce, {0.1137500f, 0.4621875f, 0.6512500f, 0.9653125f}},
};

// Lets a test run code inside a frame's Update instead of between frames.
struct Host : Behaviour {
    std::function<void()> onUpdate;
    void Update() override {
        // The function is moved out and the field cleared before the call, so it runs once, and
        // one that assigns onUpdate again has its new function kept for a later Update.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
};

}  // namespace

TEST(Ease, EveryNamedEaseMatchesItsFormulaAndHitsBothEnds) {
    const float ts[4] = {0.2f, 0.45f, 0.6f, 0.85f};
    // Ease::Custom serves as the number of named eases, so it has to stay directly after them in
    // an enum counted from zero. A new ease without a row fails here.
    ASSERT_EQ(std::size(kEaseTable), size_t(Ease::Custom)) << "every named ease has a row";
    for (const auto& c : kEaseTable) {
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(Evaluate(c.ease, ts[i]), c.at[i], 2e-6) << EaseName(c.ease) << " at " << ts[i];
        // The ends are compared exactly because some formulas miss them: InExpo as 2^(10t - 10)
        // would give about 0.001 at t = 0, and a tween would then jump at its start.
        EXPECT_EQ(Evaluate(c.ease, 0), 0.f) << EaseName(c.ease);
        EXPECT_EQ(Evaluate(c.ease, 1), 1.f) << EaseName(c.ease);
    }
    // The back eases take the overshoot: 2 instead of 1.70158.
    EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f, 2.f), 1.125f, 1e-6);
    // By hand: t^2 * ((s + 1) * t - s) = 0.25 * (1.5 - 2) = -0.125.
    EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, 2.f), -0.125f, 1e-6);
    // The in-out form multiplies the overshoot by 1.525, so 2 becomes 3.05 and the factor next to
    // it 4.05. The doubled time is 0.5, and the result is 0.125 * -1.025 = -0.128125.
    EXPECT_NEAR(Evaluate(Ease::InOutBack, 0.25f, 2.f), 0.5f * 0.25f * (4.05f * 0.5f - 3.05f), 1e-6);
    EXPECT_NEAR(Evaluate(Ease::OutQuad, 0.5f, 2.f), 0.75f, 1e-6);  // others ignore it
}

TEST(Ease, CurvesInterpolateKeysWithHermiteSegments) {
    // Flat ends: the smooth-step 3s^2 - 2s^3.
    auto smooth = AnimationCurve::EaseInOut(0, 0, 2, 10);
    // Time 0.5 on a span of 2 is s = 0.25, so s^2 is 0.0625, s^3 is 0.015625 and the value is 10 *
    // 0.15625 = 1.5625.
    EXPECT_NEAR(smooth.Evaluate(0.5f), 10 * (3 * 0.0625f - 2 * 0.015625f), 1e-5);
    EXPECT_NEAR(smooth.Evaluate(1.f), 5.f, 1e-5);
    EXPECT_EQ(smooth.Evaluate(-1.f), 0.f);  // clamped before the first key
    EXPECT_EQ(smooth.Evaluate(5.f), 10.f);  // and after the last

    // Straight segments through points, out of order on purpose.
    AnimationCurve tri({{1, 0}, {0, 0}, {0.5f, 1}}, AnimationCurve::Tangents::Linear);
    // Gives 0.5 on the way up from (0, 0) to (0.5, 1), which needs the keys sorted by time first.
    EXPECT_NEAR(tri.Evaluate(0.25f), 0.5f, 1e-6);
    EXPECT_NEAR(tri.Evaluate(0.75f), 0.5f, 1e-6);

    // Given tangents: slope 1 at both keys of a 0..1 rise is the straight line.
    AnimationCurve keyed({{0, 0, 0, 1}, {1, 1, 1, 0}});
    // A key lists time, value, incoming slope and outgoing slope. A segment uses the outgoing
    // slope of its left key and the incoming slope of its right one, here 1 and 1.
    EXPECT_NEAR(keyed.Evaluate(0.3f), 0.3f, 1e-6);
    // Slope 0 out of the first key, slope 3 into the second: h10 term vanishes, h11 = s^3 - s^2.
    AnimationCurve bent({{0, 0, 0, 0}, {1, 1, 3, 0}});
    // The flat-ended part gives 0.5 at the middle and the slope adds 3 * -0.125, so the value is
    // 0.125.
    EXPECT_NEAR(bent.Evaluate(0.5f), 0.5f + 3 * (0.125f - 0.25f), 1e-6);

    // An infinite tangent holds the left key until the next.
    AnimationCurve step({{0, 2, 0, INFINITY}, {1, 5, 0, 0}});
    // The hold lasts right up to the next key, and at that key's own time its value already
    // applies.
    EXPECT_EQ(step.Evaluate(0.99f), 2.f);
    EXPECT_EQ(step.Evaluate(1.f), 5.f);
}

TEST_F(TweenTest, ACurveEaseDrivesTheTweenOverItsKeySpan) {
    // A wobble: out to the end value at half time and back, the curve keyed over 0..4.
    AnimationCurve wobble({{0, 0}, {2, 1}, {4, 0}}, AnimationCurve::Tangents::Linear);
    auto* rt = Make("box");
    // The curve's 0 to 4 is stretched over the 0.8 s of the tween, 48 frames, so 12 frames reach
    // curve time 1, where the value is 0.5.
    TweenLocalRotate(rt, 3.5f, 0.8f).SetEase(wobble);
    Step(12);  // 0.2 s: a quarter of the curve
    EXPECT_NEAR(rt->localRotation, 3.5f * 0.5f, 1e-3);
    Step(12);
    EXPECT_NEAR(rt->localRotation, 3.5f, 1e-3);
    Step(24);
    // The curve ends at 0, so the finished tween rests on its start value. The last key decides
    // where it lands, not the end value passed in.
    EXPECT_NEAR(rt->localRotation, 0.f, 1e-5);
    EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, ATweenCompletesOnTheFrameItsTimeIsReachedExactlyOnItsEndValue) {
    auto* rt = Make("a");
    rt->anchoredPosition = {10, 0};
    int completes = 0, starts = 0;
    // 0.3 s is 18 frames. As a double, 0.3f is slightly more than 18 / 60, so a strict comparison
    // of summed frame times with the duration could finish one frame late.
    auto h = TweenAnchorPosX(rt, 0.3f, 0.3f).SetEase(Ease::InOutSine).OnStart([&] { ++starts; }).OnComplete([&] {
        ++completes;
    });
    Step(17);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_GT(rt->anchoredPosition.x, 0.3f);
    Step();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(rt->anchoredPosition.x, 0.3f);  // exactly, not 10 + (0.3 - 10) * 1
    EXPECT_FALSE(h.IsActive());
    // Runs on well past the end to show that a finished tween does not call back again.
    Step(30);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayEnds) {
    auto* rt = Make("a");
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->color = {1, 0, 0, 1};
    TweenFade(img, 0, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Step(10);
    EXPECT_EQ(img->color.a, 1.f);  // waiting
    img->color.a = 0.5f;           // changed during the delay
    // With the 10 frames above, 20 more end the 30-frame delay, and 15 are half of the fade.
    Step(20 + 15);
    EXPECT_NEAR(img->color.a, 0.25f, 1e-4);  // halfway from 0.5, not from 1
    EXPECT_EQ(img->color.r, 1.f);            // a fade leaves the colour alone
    Step(15);
    EXPECT_EQ(img->color.a, 0.f);
}

TEST_F(TweenTest, NewTweensWaitForTheNextFrameEvenWhenMadeInsideACallback) {
    auto* a = Make("a");
    auto* b = Make("b");
    auto* host = a->gameObject()->AddComponent<Host>();
    Step();
    // Made during a frame's Update: not advanced in that frame.
    host->onUpdate = [&] { TweenAnchorPosX(a, 60, 1).SetEase(Ease::Linear); };
    Step();
    EXPECT_EQ(a->anchoredPosition.x, 0.f);
    Step();
    // 60 units in 1 s is one unit a frame, so x counts the frames the tween has been advanced:
    // exactly one here.
    EXPECT_NEAR(a->anchoredPosition.x, 1.f, 1e-4);

    // Made by another tween's completion: not stepped in the pass that made it.
    uint64_t madeAt = 0;
    // With no length at all, the sequence reaches its callback on the first frame it is stepped.
    // The new tween is therefore born while tweens are being advanced.
    Tweens::Sequence().AppendInterval(0).AppendCallback([&] {
        madeAt = frame();
        TweenAnchorPosX(b, 60, 1).SetEase(Ease::Linear);
    });
    Step();
    // Confirms that the callback ran in the frame just stepped, so the 0 checked next means the
    // new tween was left out of that pass.
    EXPECT_EQ(madeAt, frame());
    EXPECT_EQ(b->anchoredPosition.x, 0.f);
    Step();
    EXPECT_NEAR(b->anchoredPosition.x, 1.f, 1e-4);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        float at36;  // loop 2, 0.1 s in
        float atEnd;
    };
    // A loop is 30 frames, so frame 36 is a fifth into the second loop, 2 units of 10: Restart
    // counts up again to 2, Yoyo comes down to 8, Incremental goes on from 10 to 12. The third
    // Yoyo loop runs forwards and ends on 10, while Incremental has added 10 three times.
    for (Case c : {Case{LoopType::Restart, 2, 10}, Case{LoopType::Yoyo, 8, 10}, Case{LoopType::Incremental, 12, 30}}) {
        // The tween's functions refer to these locals of the loop body, so it has to be finished
        // before the next case begins. Frame 90 completes it, and the check on IsActive confirms
        // that.
        float v = 0;
        int steps = 0, completes = 0;
        auto h = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 10.f, 0.5f)
                     .SetEase(Ease::Linear)
                     .SetLoops(3, c.type)
                     .OnStepComplete([&] { ++steps; })
                     .OnComplete([&] { ++completes; });
        Step(36);
        EXPECT_NEAR(v, c.at36, 1e-3) << int(c.type);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(h.CompletedLoops(), 1);
        Step(54);
        EXPECT_FLOAT_EQ(v, c.atEnd) << int(c.type);
        // The last loop reports its own step as well as the completion, so three loops give three
        // steps.
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(h.IsActive());
    }
    // An even number of yoyo loops lands exactly back on the start.
    auto* rt = Make("y");
    rt->localScale = {0.3f, 0.3f, 1};
    TweenScale(rt, 1.7f, 0.25f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::OutBack);
    Step(30);
    // Exact comparison: after the reversed loop the scale is the start value itself, without
    // rounding left over from the ease.
    EXPECT_EQ(rt->localScale, (Vec3{0.3f, 0.3f, 1}));
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    auto* rt = Make("glow");
    auto* img = rt->gameObject()->AddComponent<Image>();
    int steps = 0, completes = 0;
    auto h = TweenFade(img, 0.8f, 2)
                 .SetEase(Ease::Linear)
                 .SetLoops(-1, LoopType::Yoyo)
                 .OnStepComplete([&] { ++steps; })
                 .OnComplete([&] { ++completes; });
    EXPECT_TRUE(std::isinf(h.Duration()));
    // 660 frames are 11 s: five loops of 2 s and one second of the sixth, which runs backwards
    // from 0.8 towards 1.
    Step(60 * 2 * 5 + 60);  // five loops and a half
    EXPECT_EQ(steps, 5);
    EXPECT_NEAR(img->color.a, 0.9f, 1e-3);  // halfway back up on a reversed loop
    h.Complete();                           // an endless tween has no end to jump to
    EXPECT_TRUE(h.IsPlaying());
    // Asking to complete makes no difference for an endless tween: it ends where it stands and
    // OnComplete does not run.
    h.Kill(true);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completes, 0);
    float a = img->color.a;
    Step(10);
    EXPECT_EQ(img->color.a, a);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    auto* a = Make("a");
    auto* b = Make("b");
    auto* c = Make("c");
    // Each tween adds a different power of ten, so the sum tells which completions ran and how
    // often.
    int done = 0;
    auto ta = TweenAnchorPosX(a, 100, 1).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    auto tb = TweenAnchorPosX(b, 100, 1).SetEase(Ease::Linear).OnComplete([&] { done += 10; });
    TweenAnchorPosY(c, 100, 1).OnComplete([&] { done += 100; });
    TweenScale(c, 2, 1).OnComplete([&] { done += 1000; });
    Step(30);
    // A plain kill leaves the value where it was, at 50, and skips the callback, so the 1 never
    // shows up in done.
    ta.Kill();
    tb.Kill(true);
    EXPECT_NEAR(a->anchoredPosition.x, 50, 1e-3);
    EXPECT_EQ(b->anchoredPosition.x, 100);
    EXPECT_EQ(done, 10);
    tb.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(done, 10);

    // By target: both of c's tweens, completing.
    EXPECT_TRUE(Tweens::IsTweening(c));
    // Returns how many tweens it ended. Their completions add 100 and 1000 to the earlier 10.
    EXPECT_EQ(Tweens::Kill(c, true), 2);
    EXPECT_EQ(done, 1110);
    EXPECT_EQ(c->anchoredPosition.y, 100);
    EXPECT_EQ(c->localScale.x, 2);
    // Long enough for the killed tweens to have finished, had one of them still been running.
    Step(60);
    EXPECT_NEAR(a->anchoredPosition.x, 50, 1e-3);
    EXPECT_EQ(done, 1110);
    EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, CompleteBeforeStartingStillReadsTheStartAndFiresInOrder) {
    auto* a = Make("a");
    std::vector<std::string> seen;
    TweenAnchorPosX(a, 5, 1)
        .SetDelay(3)
        .SetLoops(2)
        .OnStart([&] { seen.push_back("start"); })
        .OnStepComplete([&] { seen.push_back("step"); })
        .OnComplete([&] { seen.push_back("complete"); });
    // No frame has been stepped, so the 3 s delay is still ahead. Completing skips it, reads the
    // start value, and reports both loops before the final completion, all within this call.
    EXPECT_EQ(Tweens::Complete(a), 1);
    EXPECT_EQ(a->anchoredPosition.x, 5);
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "step", "step", "complete"}));
}

TEST_F(TweenTest, PauseHoldsAndRestartReplaysFromTheStart) {
    auto* rt = Make("a");
    int starts = 0, completes = 0;
    auto h =
        TweenAnchorPosX(rt, 60, 1).SetEase(Ease::Linear).SetAutoKill(false).OnStart([&] { ++starts; }).OnComplete([&] {
            ++completes;
        });
    Step(30);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    // Paused frames do not count towards the duration: x stays at 30, and the tween still needs
    // its other 30 frames after Play.
    Step(30);
    EXPECT_NEAR(rt->anchoredPosition.x, 30, 1e-3);
    h.Play();
    Step(30);
    EXPECT_EQ(rt->anchoredPosition.x, 60);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(h.IsActive());  // kept for a restart
    EXPECT_FALSE(h.IsPlaying());

    rt->anchoredPosition.x = 500;  // start values were read once and stay
    h.Restart();
    // Restart writes the start value at once, without waiting for a frame, and the value set from
    // outside is lost.
    EXPECT_EQ(rt->anchoredPosition.x, 0);
    // The replay takes the full 60 frames, with no time carried over from the first run.
    Step(59);
    EXPECT_EQ(completes, 1);
    Step();
    EXPECT_EQ(completes, 2);
    // OnStart fires again for the replay.
    EXPECT_EQ(starts, 2);

    // Paused from birth, it reads its start only once played.
    auto* b = Make("b");
    auto p = TweenAnchorPosY(b, 10, 0.5f).Pause();
    // Longer than the tween itself, yet it uses up none of its 0.5 s; the 30 frames after Play are
    // its whole run.
    Step(60);
    b->anchoredPosition.y = 4;
    p.Play();
    Step(30);
    EXPECT_EQ(b->anchoredPosition.y, 10);
    EXPECT_FALSE(p.IsActive());
}

TEST_F(TweenTest, UnscaledTweensAndDelayedCallsRunWhileTimeIsStopped) {
    Time::SetTimeScale(0);
    auto* a = Make("a");
    auto* b = Make("b");
    int calls = 0, scaledCalls = 0;
    auto scaled = TweenAnchorPosX(a, 10, 0.3f);
    auto unscaled = TweenAnchorPosX(b, 10, 0.3f).SetUpdate(true);
    // An interval followed by a callback makes a delayed call. SetUpdate(true) on the sequence
    // puts its clock on unscaled time.
    Tweens::Sequence().AppendInterval(0.3f).AppendCallback([&] { ++calls; }).SetUpdate(true);
    Tweens::Sequence().AppendInterval(0.3f).AppendCallback([&] { ++scaledCalls; });
    Step(18);
    EXPECT_EQ(a->anchoredPosition.x, 0);
    EXPECT_EQ(b->anchoredPosition.x, 10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_TRUE(scaled.IsPlaying());
    EXPECT_FALSE(unscaled.IsActive());
    Time::SetTimeScale(2);
    // At scale 2, nine frames are 18 / 60 = 0.3 s of scaled time. The scaled tween made no
    // progress while time stood still, so it needs the full duration.
    Step(9);
    EXPECT_EQ(a->anchoredPosition.x, 10);
    EXPECT_EQ(scaledCalls, 1);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweenSilently) {
    auto* rt = Make("a");
    auto* img = rt->gameObject()->AddComponent<Image>();
    int updates = 0, completes = 0;
    auto fade = TweenFade(img, 0, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    auto scale = TweenScale(rt, 3, 1).OnComplete([&] { ++completes; });
    // This tween has just two functions and no object to watch, so SetLink ties its life to the
    // game object. Without the link it would keep calling the setter.
    auto linked = Tweens::To<float>([] { return 0.f; }, [&](float) { ++updates; }, 1.f, 1).SetLink(rt->gameObject());
    Step(10);
    Destroy(rt->gameObject());
    Step();           // destroyed at the end of this frame
    fade.Complete();  // handles reaching a tween of a dead target leave the freed target alone
    scale.Restart();
    // Taken after the calls on the dead handles. From here, 120 frames would carry any surviving 1
    // s tween past its end.
    int seen = updates;
    Step(120);
    EXPECT_EQ(updates, seen);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheTweenGoesOn) {
    auto* rt = Make("a");
    int completes = 0;
    // Throws on each of the six frames of the tween, which accounts for the six exceptions
    // expected at least. The move and its completion must not depend on the callback succeeding.
    TweenAnchorPosX(rt, 10, 0.1f).OnUpdate([] { throw std::runtime_error("boom"); }).OnComplete([&] { ++completes; });
    // A getter that throws has to be caught as well, or the exception would leave engine->Frame
    // and end the test.
    Tweens::To<float>([]() -> float { throw std::runtime_error("getter"); }, [](float) {}, 1.f, 0.1f);
    Step(6);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(rt->anchoredPosition.x, 10);
    EXPECT_GE(Count(LogLevel::Exception), 6u);
}

TEST_F(TweenTest, RelativeFromAndShortestRotation) {
    auto* a = Make("a");
    a->anchoredPosition = {100, 20};
    // Relative adds the given value to the start: {100, 20} + {50, -20} = {150, 0}.
    TweenAnchorPos(a, {50, -20}, 0.5f).SetRelative();

    // From: jumps to the given value now and comes back to where it was.
    auto* b = Make("b");
    auto* img = b->gameObject()->AddComponent<Image>();
    // From swaps the ends: 0 is where the fade begins and the alpha it had, 1, is where it ends.
    TweenFade(img, 0, 0.5f).From().SetEase(Ease::Linear);
    EXPECT_EQ(img->color.a, 0.f);

    // 350 to 10 goes up through 360, not down through 180, and ends on 10 itself.
    auto* c = Make("c");
    c->localRotation = 350;
    // The short way is 20 degrees up, from 350 to 370, so halfway is 360. The final value is
    // written as the 10 asked for, not 370.
    TweenLocalRotate(c, 10, 0.5f).SetEase(Ease::Linear);
    auto* d = Make("d");
    d->localRotation = 350;
    // This mode takes the numbers as they are: 340 degrees down, passing 180 halfway.
    TweenLocalRotate(d, 10, 0.5f, RotateMode::FastBeyond360).SetEase(Ease::Linear);

    Step(15);
    EXPECT_NEAR(img->color.a, 0.5f, 1e-4);
    // Compares the angle modulo 360, so that 360 and 0 both pass as the same heading.
    EXPECT_NEAR(std::remainder(c->localRotation, 360.f), 0.f, 1e-3);
    EXPECT_NEAR(d->localRotation, 180.f, 1e-3);
    Step(15);
    EXPECT_EQ(a->anchoredPosition, (Vec2{150, 0}));
    EXPECT_EQ(img->color.a, 1.f);
    EXPECT_EQ(c->localRotation, 10.f);

    // World rotation counts the parents' turns.
    auto* parent = Make("p");
    parent->localRotation = 30;
    auto* child = Make("child", parent->gameObject());
    // To face 90 in the world under a parent turned by 30, the child needs 60 of its own.
    TweenRotate(child, 90, 0.2f);
    Step(12);
    EXPECT_NEAR(child->localRotation, 60.f, 1e-4);
}

TEST_F(TweenTest, ShortcutsMoveWhatTheirNamesSay) {
    auto* rt = Make("a");
    auto* img = rt->gameObject()->AddComponent<Image>();
    auto* group = rt->gameObject()->AddComponent<CanvasGroup>();
    auto* child = Make("child", rt->gameObject());
    child->anchoredPosition = {100, 0};
    rt->anchoredPosition = {-200, 300};
    img->fillAmount = 0;
    // The target is a world position although the parent is itself off centre, so the result is
    // read through position() and compared with a tolerance for the conversion.
    TweenMove(child, {1.5f, -2}, 0.2f);
    TweenSizeDelta(rt, {40, 60}, 0.2f);
    TweenColor(img, {0, 0.5f, 1, 0.25f}, 0.2f);
    TweenFade(group, 0.1f, 0.2f);
    TweenFillAmount(img, 0.7f, 0.2f);
    TweenScaleY(child, 1.01f, 0.2f);
    // 12 frames are 0.2 s, the length of all six tweens. They run together on separate properties,
    // several on the same object, and none may end or overwrite another.
    Step(12);
    EXPECT_NEAR(child->position().x, 1.5f, 1e-5);
    EXPECT_NEAR(child->position().y, -2.f, 1e-5);
    EXPECT_EQ(rt->sizeDelta, (Vec2{40, 60}));
    EXPECT_EQ(img->color, (Color{0, 0.5f, 1, 0.25f}));
    EXPECT_EQ(group->alpha, 0.1f);
    EXPECT_EQ(img->fillAmount, 0.7f);
    EXPECT_EQ(child->localScale, (Vec3{1, 1.01f, 1}));

    // Local moves are in the parent's units.
    TweenLocalMoveY(child, -46, 0.1f);
    Tweens::To<Vec2>([&] { return rt->anchoredPosition; }, [&](Vec2 v) { rt->anchoredPosition = v; }, Vec2{0, 0}, 0.1f);
    float seen = -1;
    // The getter returns a constant and the setter writes elsewhere, so start and result need not
    // share a variable: halfway from 2 to 4 is 3.
    Tweens::To<float>([] { return 2.f; }, [&](float v) { seen = v; }, 4.f, 0.1f).SetEase(Ease::Linear);
    Step(3);
    EXPECT_NEAR(seen, 3.f, 1e-4);
    Step(3);
    EXPECT_NEAR(child->localPosition().y, -46.f, 1e-4);
    EXPECT_EQ(rt->anchoredPosition, (Vec2{0, 0}));
    EXPECT_EQ(seen, 4.f);

    // A missing target is logged, not a crash.
    EXPECT_FALSE(TweenScale(nullptr, 2, 1).SetEase(Ease::OutBack).IsActive());
    EXPECT_EQ(Count(LogLevel::Error), 1u);
}
