/*
 * Runs the clock of a tween and of sequences of tweens. Step uses up the delay and hands Goto an
 * absolute time; Goto turns that into a loop and a position inside it, renders through RenderLoop
 * and fires the callbacks. A sequence's Render in turn drives its children with the same Goto and
 * RewindToStart, so nested tweens have no clock of their own. Restart, Kill and Complete change
 * gen_, and code that has just rendered or called back checks Current(gen) to stop if that
 * happened underneath it.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace qb {

namespace {
// A huge step over tiny endless loops replays at most this many loop ends; the rest are skipped.
constexpr int64_t kMaxCrossings = 1000;

// Read once, when a tween is constructed, so changing the manager's default later leaves existing
// tweens as they are.
Ease DefaultEase() {
    auto* e = Engine::Current();
    return e ? e->tweens().defaultEase : Ease::OutQuad;
}
}  // namespace

Tween::Tween() : ease_(DefaultEase()) {}

// ---- settings ----

void Tween::SetEase(Ease e, float overshoot) {
    ease_ = e;
    overshoot_ = overshoot;
    // A named ease drops the curve, but passing Ease::Custom here keeps one set earlier.
    if (e != Ease::Custom) curve_.reset();
}

void Tween::SetEase(const AnimationCurve& curve) {
    ease_ = Ease::Custom;
    curve_ = std::make_shared<const AnimationCurve>(curve);
}

void Tween::SetLoops(int loops, LoopType type) {
    if (started_ || nested_) {
        Log::Warning("Tween: SetLoops ignored, the tween has already started or is nested");
        return;
    }
    // Any negative count becomes -1, endless, and 0 becomes 1.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
}

void Tween::SetDelay(float seconds) {
    if (started_ || nested_) {
        Log::Warning("Tween: SetDelay ignored, the tween has already started or is nested");
        return;
    }
    delay_ = std::max(0.f, seconds);
}

void Tween::SetTarget(Object* target) {
    target_ = Ref<Object>(target);
    // Remembers that a target was given, so Alive can tell a target that has gone from one that
    // was never set.
    hasTarget_ = target != nullptr;
}

void Tween::SetLink(Object* link) {
    link_ = Ref<Object>(link);
    hasLink_ = link != nullptr;
}

void Tween::SetRelative(bool) {}
void Tween::From(bool) { Log::Warning("Tween: From() only applies to value tweens"); }

// ---- control ----

void Tween::Play() {
    // A nested tween is driven by its sequence, so Play and Pause leave it alone.
    if (!killed_ && !nested_) playing_ = true;
}

void Tween::Pause() {
    if (!killed_ && !nested_) playing_ = false;
}

void Tween::RewindToStart() {
    // Puts the start state back silently, and only if something was rendered before. started_
    // stays set, so Startup does not run again on a replay.
    if (rendered_) Render(0, 0, false, true, false);
    elapsed_ = 0;
    loopIndex_ = 0;
    completedLoops_ = 0;
    completed_ = false;
}

bool Tween::DropIfDead() {
    if (Alive()) return false;
    killed_ = true;
    return true;
}

void Tween::Restart(bool includeDelay) {
    if (killed_ || nested_ || DropIfDead()) return;
    // Changed before the rewind, so a Goto still running further up the stack, when Restart is
    // called from a callback, stops instead of carrying on with the old run.
    ++gen_;
    RewindToStart();
    elapsedDelay_ = includeDelay ? 0 : delay_;
    startFired_ = false;
    playing_ = true;
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    // Completing has to come first, since Complete does nothing on a killed tween.
    if (complete && !nested_) Complete();
    killed_ = true;
    ++gen_;
}

void Tween::Complete() {
    if (killed_ || nested_ || completed_ || DropIfDead()) return;
    // An endless tween with a length has no end to jump to.
    if (loops_ < 0 && duration_ > 0) return;
    ++gen_;
    elapsedDelay_ = delay_;
    Goto(FullDuration(), true);
    if (completed_ && autoKill_) killed_ = true;
}

// ---- state ----

bool Tween::Alive() const { return (!hasTarget_ || target_.Get()) && (!hasLink_ || link_.Get()); }

bool Tween::IsActive() const {
    if (killed_ || !Alive()) return false;
    if (!nested_) return true;
    auto p = parent_.lock();
    return p && p->IsActive();
}

bool Tween::IsPlaying() const {
    if (!IsActive()) return false;
    if (!nested_) return playing_ && !completed_;
    auto p = parent_.lock();
    return p && p->IsPlaying();
}

double Tween::FullDuration() const {
    if (loops_ < 0) return duration_ > 0 ? kEndless : duration_;
    return duration_ * loops_;
}

float Tween::Elapsed(bool includeLoops) const {
    if (includeLoops) return float(elapsed_);
    if (completed_) return float(duration_);
    // With a duration of 2 and 5 seconds elapsed, loopIndex_ is 2 and the result is 1.
    return float(elapsed_ - double(loopIndex_) * duration_);
}

float Tween::Duration(bool includeLoops) const { return float(includeLoops ? FullDuration() : duration_); }

float Tween::EaseValue(float t) const {
    if (ease_ == Ease::Custom) return curve_ && !curve_->empty() ? curve_->EvaluateNormalized(t) : t;
    return Evaluate(ease_, t, overshoot_);
}

// Returns whether the caller may go on: false once the tween is dead or the callback has
// restarted, killed or completed it. An empty fn still makes the check.
bool Tween::Fire(const std::function<void()>& fn, uint32_t gen) {
    if (fn) Engine::Guard("Tween callback", fn);
    // Its target may have gone inside the callback: then stop without another word.
    return !DropIfDead() && Current(gen);
}

// ---- playing ----

void Tween::Step(double dt) {
    if (killed_ || DropIfDead()) return;
    if (!playing_ || completed_) return;
    if (elapsedDelay_ < delay_) {
        elapsedDelay_ += dt;
        if (elapsedDelay_ < delay_ - kEpsilon) return;
        // Time left over from the delay goes into playing: with a delay of 0.5, 0.45 already
        // waited and a dt of 0.1, the tween starts 0.05 in. The delay is not repeated between
        // loops.
        dt = std::max(0.0, elapsedDelay_ - delay_);
        elapsedDelay_ = delay_;
    }
    Goto(elapsed_ + dt, true);
    // completed_ is read after the callbacks have run, so a tween restarted from its own
    // onComplete_ is not killed here.
    if (completed_ && autoKill_) killed_ = true;
}

void Tween::RenderLoop(int64_t loop, double pos, bool jump, bool fire) {
    const bool reversed = loopType_ == LoopType::Yoyo && (loop & 1);
    Render(pos, loop, reversed, jump, fire);
}

// Moves the tween to an absolute time that counts all loops but not the delay. Startup runs on the
// first call only, followed by onStart_ and then the first render. With fire false no callbacks
// run.
void Tween::Goto(double to, bool fire) {
    if (killed_) return;
    const uint32_t gen = gen_;
    if (!started_) {
        started_ = true;
        Startup();
        if (loops_ < 0 && duration_ <= 0) loops_ = 1;  // an endless loop of nothing would never end a frame
    }
    if (fire && !startFired_) {
        startFired_ = true;
        if (!Fire(onStart_, gen)) return;
    }
    const bool finite = loops_ >= 0;
    const double total = FullDuration();
    if (to < 0) to = 0;
    const bool done = finite && to >= total - kEpsilon;
    if (done) to = total;
    // The end belongs to the last loop: 3 loops of 1 second at time 3 give loop 2 at position 1,
    // not loop 3 at position 0. Before the end, a boundary belongs to the next loop, so time 2
    // gives loop 2 at position 0.
    int64_t loop = 0;
    if (done) loop = loops_ - 1;
    else if (duration_ > 0) loop = int64_t(std::floor((to + kEpsilon) / duration_));

    bool jump = !rendered_;
    if (loop > loopIndex_) {
        // Finish each loop passed on the way, so its last moments and callbacks are not lost.
        const int64_t first = std::max(loopIndex_, loop - kMaxCrossings);
        for (int64_t k = first; k < loop; ++k) {
            // Going from 0.9 to 2.1 with a duration of 1 renders loops 0 and 1 at their ends, then
            // loop 2 at 0.1 below. The loop already under way continues from its last position;
            // later ones jump back to the start, except in Yoyo, where each loop begins where the
            // previous one ended.
            RenderLoop(k, duration_, jump || (k != loopIndex_ && loopType_ != LoopType::Yoyo), fire);
            rendered_ = true;
            jump = false;
            if (!Current(gen)) return;
            completedLoops_ = int(std::min<int64_t>(k + 1, INT32_MAX));
            if (fire && !Fire(onStepComplete_, gen)) return;
        }
        jump = loopType_ != LoopType::Yoyo;
    } else if (rendered_ && loop < loopIndex_) {
        jump = true;
    }
    // The clamp catches a time just short of a boundary, which kEpsilon has already counted into
    // the next loop and which would give a slightly negative position.
    const double pos = done ? duration_ : std::clamp(to - double(loop) * duration_, 0.0, duration_);
    // Stored before rendering, because a callback fired inside RenderLoop may restart this tween,
    // and writing these afterwards would undo its reset.
    loopIndex_ = loop;
    if (!done) completedLoops_ = int(std::min<int64_t>(loop, INT32_MAX));
    elapsed_ = to;
    rendered_ = true;
    RenderLoop(loop, pos, jump, fire);
    if (!Current(gen)) return;
    if (fire && !Fire(onUpdate_, gen)) return;
    if (!done) {
        completed_ = false;
        return;
    }
    // Reaching the end again without having left it must not fire the completion callbacks twice.
    if (completed_) return;
    completed_ = true;
    completedLoops_ = loops_;
    if (fire && Fire(onStepComplete_, gen)) Fire(onComplete_, gen);
}

// ---- sequences ----

SequenceTween::SequenceTween() { ease_ = Ease::Linear; }

bool SequenceTween::CanAdd(const char* what) const {
    if (started_ || killed_ || nested_) {
        Log::Warning(Format("Tween sequence: {0} ignored, the sequence has already started or is nested", what));
        return false;
    }
    return true;
}

bool SequenceTween::Adopt(const std::shared_ptr<Tween>& t) {
    if (!t) {
        Log::Warning("Tween sequence: an empty tween handle was added; ignored");
        return false;
    }
    if (t.get() == this || t->nested_ || t->killed_ || t->started_) {
        Log::Warning("Tween sequence: a tween already started, killed or nested elsewhere cannot be added");
        return false;
    }
    // An endless child would leave the sequence without a finite duration_. This has to happen
    // before the caller measures Span.
    if (t->loops_ < 0) {
        Log::Warning("Tween sequence: a nested endless tween plays a single loop");
        t->loops_ = 1;
    }
    t->nested_ = true;
    // A weak link, because the sequence already owns the child through items_ and a strong one
    // back would keep both alive forever.
    t->parent_ = weak_from_this();
    return true;
}

void SequenceTween::Insert(double at, std::shared_ptr<Tween> t) {
    if (!CanAdd("Insert") || !Adopt(t)) return;
    at = std::max(0.0, at);
    // Items may overlap, so the length grows only when this one ends later: an item of 0.5
    // inserted at 1 leaves a 2-second sequence at 2.
    duration_ = std::max(duration_, at + Span(*t));
    lastStart_ = at;
    items_.push_back({at, std::move(t), {}, false});
}

void SequenceTween::Append(std::shared_ptr<Tween> t) { Insert(duration_, std::move(t)); }
// Join starts together with the item added last: append A of 2 seconds, append B, join C, and both
// B and C start at 2.
void SequenceTween::Join(std::shared_ptr<Tween> t) { Insert(lastStart_, std::move(t)); }

void SequenceTween::Shift(double by) {
    for (auto& it : items_) it.start += by;
    duration_ += by;
}

void SequenceTween::Prepend(std::shared_ptr<Tween> t) {
    if (!CanAdd("Prepend") || !Adopt(t)) return;
    Shift(Span(*t));
    lastStart_ = 0;
    items_.push_back({0, std::move(t), {}, false});
}

void SequenceTween::AppendInterval(double s) {
    if (!CanAdd("AppendInterval")) return;
    // The gap counts as the last item, so a Join after it starts where the gap begins.
    lastStart_ = duration_;
    duration_ += std::max(0.0, s);
}

void SequenceTween::PrependInterval(double s) {
    if (!CanAdd("PrependInterval")) return;
    Shift(std::max(0.0, s));
    lastStart_ = 0;
}

void SequenceTween::InsertCallback(double at, std::function<void()> fn) {
    if (!CanAdd("InsertCallback")) return;
    at = std::max(0.0, at);
    duration_ = std::max(duration_, at);
    lastStart_ = at;
    items_.push_back({at, nullptr, std::move(fn), false});
}

void SequenceTween::PrependCallback(std::function<void()> fn) {
    if (!CanAdd("PrependCallback")) return;
    lastStart_ = 0;
    items_.push_back({0, nullptr, std::move(fn), false});
}

// Adding only pushes to the back of items_, even for Prepend, so the order is settled here before
// Forward and Backward walk the list.
void SequenceTween::Startup() {
    // Timeline order; among equal starts, the order they were added.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
}

void SequenceTween::RewindChildren() {
    // Latest first, so when several children write the same value, the start state of the earliest
    // one is what remains.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->tween || !it->reached) continue;
        it->reached = false;
        if (!it->tween->killed_ && it->tween->Alive()) it->tween->RewindToStart();
    }
    // Below 0, so that callbacks placed at 0 count as not yet passed.
    prevPos_ = -1;
}

void SequenceTween::Forward(double p, bool fire, uint32_t gen) {
    for (auto& it : items_) {
        if (!Current(gen)) return;
        if (!it.tween) {
            // Fires for starts after prevPos_ up to and including p: a callback at 1 fires on the
            // move from 0.9 to 1.05 and not on the next one.
            if (fire && it.start <= p + kEpsilon && it.start > prevPos_ + kEpsilon && !Fire(it.callback, gen)) return;
            continue;
        }
        Tween& t = *it.tween;
        if (t.killed_ || !t.Alive()) continue;
        const double full = t.FullDuration();
        const double local = p - it.start - t.delay_;
        if (!it.reached) {
            if (local < -kEpsilon) continue;
            it.reached = true;
            // A child passed over in a single step goes straight to its end, still with its
            // callbacks. One starting exactly at p is begun at 0.
            t.Goto(std::clamp(local, 0.0, full), fire);
        } else if (!t.completed_ && local > t.elapsed_) {
            t.Goto(std::min(local, full), fire);
        }
    }
}

void SequenceTween::Backward(double p, bool fire, uint32_t gen) {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!Current(gen)) return;
        if (!it->tween) {
            // The mirror of Forward: p is included and prevPos_ is not, so a callback at the
            // turning point of a Yoyo does not fire a second time on the way back.
            if (fire && it->start >= p - kEpsilon && it->start < prevPos_ - kEpsilon && !Fire(it->callback, gen))
                return;
            continue;
        }
        Tween& t = *it->tween;
        if (!it->reached || t.killed_ || !t.Alive()) continue;
        const double local = p - it->start - t.delay_;
        if (local < -kEpsilon) {
            // Played back past its start, the child is reset and can be reached afresh by a later
            // Forward.
            it->reached = false;
            t.RewindToStart();
        } else if (local < t.elapsed_) {
            // Nested tweens only call back while played forwards.
            t.Goto(std::max(0.0, local), false);
        }
    }
}

void SequenceTween::Render(double pos, int64_t, bool reversed, bool jump, bool fire) {
    const double d = duration_;
    double p = reversed ? d - pos : pos;
    // The ease is applied after mirroring, and an overshooting one can push p below 0 or beyond d.
    if (ease_ != Ease::Linear && d > 0) p = double(EaseValue(float(p / d))) * d;
    const uint32_t gen = gen_;
    if (jump) {
        // A restarted loop or a rewind: everything back to its start, then replay up to p.
        RewindChildren();
        // A silent rewind ends here with prevPos_ at -1. When firing, position 0 still goes on to
        // Forward so callbacks at 0 run.
        if (!fire && p <= 0) return;
    }
    if (p >= prevPos_) Forward(p, fire, gen);
    else Backward(p, fire, gen);
    // If a callback restarted the sequence, prevPos_ already belongs to the new run and must not
    // be overwritten.
    if (Current(gen)) prevPos_ = p;
}

}  // namespace qb
