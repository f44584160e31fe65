// One tween: timing, delay, loops, easing, callbacks, and the handles game code chains settings on.
// A Tween lives in the TweenManager (or inside the Sequence that nests it); handles only watch it,
// so a handle to a killed or finished tween is safe and does nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace qb {

enum class LoopType { Restart, Yoyo, Incremental };

class TweenManager;
class SequenceTween;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    // Timing tolerance: float steps that sum to a duration still reach it on the right frame.
    static constexpr double kEpsilon = 1e-5;
    static constexpr double kEndless = std::numeric_limits<double>::infinity();

    Tween();
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- settings (ignored once the tween has started, except callbacks and pause) ----
    void SetEase(Ease e, float overshoot = kDefaultOvershoot);
    void SetEase(const AnimationCurve& curve);
    void SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: endless
    void SetDelay(float seconds);
    void SetUnscaled(bool unscaled) { unscaled_ = unscaled; }
    void SetAutoKill(bool autoKill) { autoKill_ = autoKill; }
    void SetTarget(Object* target);
    void SetLink(Object* link);
    virtual void SetRelative(bool relative);
    virtual void From(bool relative);

    void OnStart(std::function<void()> fn) { onStart_ = std::move(fn); }
    void OnUpdate(std::function<void()> fn) { onUpdate_ = std::move(fn); }
    void OnStepComplete(std::function<void()> fn) { onStepComplete_ = std::move(fn); }
    void OnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }

    // ---- control ----
    void Play();
    void Pause();
    void Restart(bool includeDelay = true);
    void Kill(bool complete = false);
    void Complete();  // no effect on endless loops, which have no end

    // ---- state ----
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const { return completed_; }
    bool IsNested() const { return nested_; }
    bool IsUnscaled() const { return unscaled_; }
    Object* Target() const { return target_.Get(); }
    // Seconds played after the delay: all loops, or within the current one.
    float Elapsed(bool includeLoops = true) const;
    // One loop, or all loops (infinity when endless).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const { return completedLoops_; }
    int Loops() const { return loops_; }
    float Delay() const { return float(delay_); }
    Ease GetEase() const { return ease_; }

    bool Alive() const;  // target and link (when set) still exist
    bool killed() const { return killed_; }

protected:
    // Captures start values; called once, when the tween first plays (after its delay).
    virtual void Startup() {}
    // Shows the state `pos` seconds into loop `loop` (pos in [0, duration]). `reversed`: a yoyo
    // loop played backwards. `jump`: not a continuation of the previous render (first render,
    // a restarted loop, a rewind). `fire`: callbacks may run (false while rewinding).
    virtual void Render(double pos, int64_t loop, bool reversed, bool jump, bool fire) = 0;

    float EaseValue(float t) const;
    // Runs a callback under the engine's guard; false if the tween was killed, restarted,
    // completed from elsewhere or lost its target meanwhile, so the caller must stop.
    bool Fire(const std::function<void()>& fn, uint32_t gen);
    bool Current(uint32_t gen) const { return gen == gen_ && !killed_; }
    // A tween whose target or link is gone is killed on sight, before it touches them.
    bool DropIfDead();

    // Moves to `to` seconds after the delay (loops included), crossing loop ends on the way.
    void Goto(double to, bool fire);
    void RenderLoop(int64_t loop, double pos, bool jump, bool fire);
    // Shows the start again (when it was ever shown) and forgets the progress.
    void RewindToStart();
    double FullDuration() const;  // delay excluded

    double duration_ = 0;
    double delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_;
    float overshoot_ = kDefaultOvershoot;
    std::shared_ptr<const AnimationCurve> curve_;
    bool started_ = false;

private:
    friend class TweenManager;
    friend class SequenceTween;
    void Step(double dt);  // one frame of a tween the manager plays

    std::function<void()> onStart_, onUpdate_, onStepComplete_, onComplete_;
    Ref<Object> target_, link_;
    bool hasTarget_ = false, hasLink_ = false;
    std::weak_ptr<Tween> parent_;  // the sequence nesting this one

    double elapsed_ = 0;  // after the delay, all loops
    double elapsedDelay_ = 0;
    int64_t loopIndex_ = 0;  // loop of the last render
    int completedLoops_ = 0;
    uint32_t gen_ = 0;  // bumped by every outside jump, so callbacks can tell
    uint64_t createdFrame_ = 0;
    bool rendered_ = false;
    bool startFired_ = false;
    bool completed_ = false;
    bool playing_ = true;
    bool killed_ = false;
    bool nested_ = false;
    bool unscaled_ = false;
    bool autoKill_ = true;
};

// A timeline of tweens, intervals and callbacks. Nested tweens are played by the sequence only.
class SequenceTween : public Tween {
public:
    SequenceTween();

    void Insert(double at, std::shared_ptr<Tween> t);
    void Append(std::shared_ptr<Tween> t);
    void Join(std::shared_ptr<Tween> t);
    void Prepend(std::shared_ptr<Tween> t);
    void AppendInterval(double s);
    void PrependInterval(double s);
    void InsertCallback(double at, std::function<void()> fn);
    void AppendCallback(std::function<void()> fn) { InsertCallback(duration_, std::move(fn)); }
    void PrependCallback(std::function<void()> fn);

protected:
    void Startup() override;
    void Render(double pos, int64_t loop, bool reversed, bool jump, bool fire) override;

private:
    struct Item {
        double start = 0;
        std::shared_ptr<Tween> tween;  // null: a callback
        std::function<void()> callback;
        bool reached = false;  // played in the current pass over the timeline
    };
    bool CanAdd(const char* what) const;
    bool Adopt(const std::shared_ptr<Tween>& t);
    static double Span(const Tween& t) { return t.delay_ + t.FullDuration(); }
    void Shift(double by);
    void Forward(double p, bool fire, uint32_t gen);
    void Backward(double p, bool fire, uint32_t gen);
    void RewindChildren();

    std::vector<Item> items_;
    double lastStart_ = 0;  // where Join puts the next tween
    double prevPos_ = -1;   // timeline position of the last render; -1 before the first
};

// Chainable settings and control over a tween; every call is a no-op once the tween is gone.
template <class Self>
class TweenControls {
public:
    Self& SetEase(Ease e, float overshoot = kDefaultOvershoot) {
        return Do([&](Tween& t) { t.SetEase(e, overshoot); });
    }
    Self& SetEase(const AnimationCurve& c) {
        return Do([&](Tween& t) { t.SetEase(c); });
    }
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Do([&](Tween& t) { t.SetLoops(loops, type); });
    }
    Self& SetDelay(float s) {
        return Do([&](Tween& t) { t.SetDelay(s); });
    }
    // true: runs on unscaled time, so it keeps going while the time scale is 0.
    Self& SetUpdate(bool unscaled) {
        return Do([&](Tween& t) { t.SetUnscaled(unscaled); });
    }
    Self& SetRelative(bool relative = true) {
        return Do([&](Tween& t) { t.SetRelative(relative); });
    }
    // The value given becomes the start; the target jumps there now and tweens back to where it was.
    Self& From(bool relative = false) {
        return Do([&](Tween& t) { t.From(relative); });
    }
    Self& SetTarget(Object* target) {
        return Do([&](Tween& t) { t.SetTarget(target); });
    }
    Self& SetLink(Object* link) {
        return Do([&](Tween& t) { t.SetLink(link); });
    }
    Self& SetAutoKill(bool autoKill) {
        return Do([&](Tween& t) { t.SetAutoKill(autoKill); });
    }
    Self& OnStart(std::function<void()> fn) {
        return Do([&](Tween& t) { t.OnStart(std::move(fn)); });
    }
    Self& OnUpdate(std::function<void()> fn) {
        return Do([&](Tween& t) { t.OnUpdate(std::move(fn)); });
    }
    Self& OnStepComplete(std::function<void()> fn) {
        return Do([&](Tween& t) { t.OnStepComplete(std::move(fn)); });
    }
    Self& OnComplete(std::function<void()> fn) {
        return Do([&](Tween& t) { t.OnComplete(std::move(fn)); });
    }

    Self& Play() {
        return Do([](Tween& t) { t.Play(); });
    }
    Self& Pause() {
        return Do([](Tween& t) { t.Pause(); });
    }
    Self& Restart(bool includeDelay = true) {
        return Do([&](Tween& t) { t.Restart(includeDelay); });
    }
    Self& Complete() {
        return Do([](Tween& t) { t.Complete(); });
    }
    void Kill(bool complete = false) {
        if (auto t = ptr_.lock()) t->Kill(complete);
    }

    bool IsActive() const {
        auto t = ptr_.lock();
        return t && t->IsActive();
    }
    bool IsPlaying() const {
        auto t = ptr_.lock();
        return t && t->IsPlaying();
    }
    bool IsComplete() const {
        auto t = ptr_.lock();
        return t && t->IsComplete();
    }
    float Elapsed(bool includeLoops = true) const {
        auto t = ptr_.lock();
        return t ? t->Elapsed(includeLoops) : 0.f;
    }
    float Duration(bool includeLoops = true) const {
        auto t = ptr_.lock();
        return t ? t->Duration(includeLoops) : 0.f;
    }
    int CompletedLoops() const {
        auto t = ptr_.lock();
        return t ? t->CompletedLoops() : 0;
    }
    explicit operator bool() const { return IsActive(); }

    std::shared_ptr<Tween> Get() const { return ptr_.lock(); }

protected:
    TweenControls() = default;
    explicit TweenControls(std::weak_ptr<Tween> p) : ptr_(std::move(p)) {}
    template <class F>
    Self& Do(F&& f) {
        if (auto t = ptr_.lock()) f(*t);
        return static_cast<Self&>(*this);
    }
    std::weak_ptr<Tween> ptr_;
};

class TweenHandle : public TweenControls<TweenHandle> {
public:
    TweenHandle() = default;
    explicit TweenHandle(const std::shared_ptr<Tween>& t) : TweenControls(t) {}
};

class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;  // empty; Tweens::Sequence() makes a live one
    explicit Sequence(const std::shared_ptr<SequenceTween>& s) : TweenControls(std::static_pointer_cast<Tween>(s)) {}
    operator TweenHandle() const { return TweenHandle(ptr_.lock()); }

    Sequence& Append(const TweenHandle& t) {
        return With([&](SequenceTween& s) { s.Append(t.Get()); });
    }
    Sequence& Join(const TweenHandle& t) {
        return With([&](SequenceTween& s) { s.Join(t.Get()); });
    }
    Sequence& Insert(float at, const TweenHandle& t) {
        return With([&](SequenceTween& s) { s.Insert(at, t.Get()); });
    }
    Sequence& Prepend(const TweenHandle& t) {
        return With([&](SequenceTween& s) { s.Prepend(t.Get()); });
    }
    Sequence& AppendInterval(float s) {
        return With([&](SequenceTween& q) { q.AppendInterval(s); });
    }
    Sequence& PrependInterval(float s) {
        return With([&](SequenceTween& q) { q.PrependInterval(s); });
    }
    Sequence& AppendCallback(std::function<void()> fn) {
        return With([&](SequenceTween& s) { s.AppendCallback(std::move(fn)); });
    }
    Sequence& PrependCallback(std::function<void()> fn) {
        return With([&](SequenceTween& s) { s.PrependCallback(std::move(fn)); });
    }
    Sequence& InsertCallback(float at, std::function<void()> fn) {
        return With([&](SequenceTween& s) { s.InsertCallback(at, std::move(fn)); });
    }

private:
    template <class F>
    Sequence& With(F&& f) {
        if (auto t = ptr_.lock()) f(static_cast<SequenceTween&>(*t));
        return *this;
    }
};

}  // namespace qb
