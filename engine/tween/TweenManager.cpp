/*
 * Keeps the list of top-level tweens and moves them forward once per pass. Add stamps a tween with
 * the current frame, Update steps those stamped earlier, and a sweep at the end drops the killed
 * ones and those a sequence has taken over. Callbacks may add or kill tweens in the middle of a
 * pass, so removal waits for that sweep. The calls that act on a target share one loop, ForTarget.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace qb {

uint64_t TweenManager::CurrentFrame() const {
    auto* e = Engine::Current();
    return e ? e->time().frameCount : passes_;
}

TweenHandle TweenManager::Add(std::shared_ptr<Tween> t) {
    if (!t) return {};
    t->createdFrame_ = CurrentFrame();
    TweenHandle h(t);
    tweens_.push_back(std::move(t));
    return h;
}

void TweenManager::Update(double dt, double unscaledDt) {
    // Counted before the frame is read: with no engine, a tween added before the first pass has
    // stamp 0 and plays in pass 1, while one added during pass 1 waits for pass 2.
    ++passes_;
    const uint64_t frame = CurrentFrame();
    updating_ = true;
    // Tweens added by callbacks land past n and wait for the next frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = tweens_[i].get();  // owned by the list until the sweep below
        if (t->killed_ || t->nested_ || t->createdFrame_ >= frame) continue;
        t->Step(t->unscaled_ ? unscaledDt : dt);
    }
    updating_ = false;
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->killed_ || t->nested_; });
}

void TweenManager::Clear() {
    for (auto& t : tweens_) t->killed_ = true;
    // During a pass the list must keep its size, since Update still indexes up to n; its sweep
    // then removes the marked tweens.
    if (!updating_) tweens_.clear();
}

template <class F>
int TweenManager::ForTarget(Object* target, F&& f) {
    int count = 0;
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<Tween> t = tweens_[i];  // a callback may grow the list
        if (t->killed_ || t->nested_) continue;
        // A null target lets all tweens through, which KillAll relies on, so the public calls by
        // target turn null away first.
        if (target && t->target_.Get() != target) continue;
        f(*t);
        ++count;
    }
    return count;
}

int TweenManager::Kill(Object* target, bool complete) {
    if (!target) return 0;
    return ForTarget(target, [&](Tween& t) { t.Kill(complete); });
}

int TweenManager::Complete(Object* target) {
    if (!target) return 0;
    return ForTarget(target, [](Tween& t) { t.Complete(); });
}

int TweenManager::Pause(Object* target) {
    if (!target) return 0;
    return ForTarget(target, [](Tween& t) { t.Pause(); });
}

int TweenManager::Play(Object* target) {
    if (!target) return 0;
    return ForTarget(target, [](Tween& t) { t.Play(); });
}

int TweenManager::KillAll(bool complete) {
    return ForTarget(nullptr, [&](Tween& t) { t.Kill(complete); });
}

bool TweenManager::IsTweening(Object* target) const {
    if (!target) return false;
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<Tween>& t) {
        return !t->killed_ && !t->nested_ && t->target_.Get() == target && t->IsPlaying();
    });
}

size_t TweenManager::ActiveCount() const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<Tween>& t) {
        return !t->killed_ && !t->nested_ && t->Alive();
    }));
}

}  // namespace qb
