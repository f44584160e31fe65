// Owns every running tween and steps them once a frame, on scaled or unscaled time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace qb {

class Object;

class TweenManager {
public:
    TweenManager() { tweens_.reserve(256); }

    // Steps every live tween; a tween made during this frame (or inside a tween callback) waits
    // for the next frame, as routines and delayed calls do. Finished and dead tweens leave here.
    void Update(double dt, double unscaledDt);
    // Shutdown: drops every tween without a callback.
    void Clear();

    TweenHandle Add(std::shared_ptr<Tween> t);

    // By target, as set by the shortcuts or SetTarget; tweens nested in sequences are not reached.
    int Kill(Object* target, bool complete = false);
    int Complete(Object* target);
    int Pause(Object* target);
    int Play(Object* target);
    int KillAll(bool complete = false);
    bool IsTweening(Object* target) const;

    size_t ActiveCount() const;

    // The ease of a tween that sets none (sequences start Linear).
    Ease defaultEase = Ease::OutQuad;

private:
    uint64_t CurrentFrame() const;
    template <class F>
    int ForTarget(Object* target, F&& f);

    std::vector<std::shared_ptr<Tween>> tweens_;
    uint64_t passes_ = 0;
    bool updating_ = false;
};

}  // namespace qb
