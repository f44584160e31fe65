/*
 * Emits and moves particles kept in one vector: Emit appends to it, and Simulate ages, moves and
 * prunes it. Update feeds Simulate the frame's scaled or unscaled time. Play resets the cycle
 * clock and fires the burst; Simulate then adds the steady rate until the cycle's duration is
 * reached, when it calls Play again or ends playing. Particles in flight go on after that, because
 * Simulate moves them before it looks at playing_.
 */
#include "engine/ui/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace qb {

// The engine's random service wins when there is one. The own generator is seeded at its first
// use, so a seed set before then counts and a later change does not.
Random& ParticleSystem::Rng() {
    if (auto* e = Engine::Current(); e && e->services().random) return *e->services().random;
    if (!ownSeeded_) {
        own_.Seed(seed);
        ownSeeded_ = true;
    }
    return own_;
}

// Ordering the bounds lets a reversed range work: {5, 2} draws between 2 and 5.
static float Draw(Random& r, FloatRange range) {
    return r.Range(std::min(range.min, range.max), std::max(range.min, range.max));
}

void ParticleSystem::Play() {
    playing_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    Random& r = Rng();
    // At the cap the remaining particles are dropped, not queued for later.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        Particle p;
        p.position = {Draw(r, {-spawnArea.x / 2, spawnArea.x / 2}), Draw(r, {-spawnArea.y / 2, spawnArea.y / 2})};
        float angle = Draw(r, startAngle) * 3.14159265f / 180.f;
        float speed = Draw(r, startSpeed);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // The floor keeps ColorOf from dividing by a zero lifetime.
        p.lifetime = std::max(0.01f, Draw(r, lifetime));
        p.size = Draw(r, startSize);
        p.rotation = Draw(r, startRotation);
        p.angularVelocity = Draw(r, rotationSpeed);
        p.startColor = startColors.empty() ? Color::White() : startColors[size_t(r.Range(0, int(startColors.size())))];
        particles_.push_back(p);
    }
}

Color ParticleSystem::GradientAt(float t) const {
    if (colorOverLifetime.empty()) return Color::White();
    t = Clamp01(t);
    const auto& k = colorOverLifetime;
    if (t <= k.front().time) return k.front().color;
    // Keys must be in ascending time order. With keys at 0.2 and 0.6, t = 0.3 blends (0.3 - 0.2) /
    // 0.4 = 0.25 of the way to the second.
    for (size_t i = 1; i < k.size(); ++i)
        if (t <= k[i].time) {
            float span = k[i].time - k[i - 1].time;
            return Color::Lerp(k[i - 1].color, k[i].color, span > 0 ? (t - k[i - 1].time) / span : 1.f);
        }
    return k.back().color;
}

Color ParticleSystem::ColorOf(const Particle& p) const { return p.startColor * GradientAt(p.age / p.lifetime); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // With drag 0.6 a step of 0.5 s keeps 0.7 of the velocity; the floor at 0 stops a long frame
    // from reversing it.
    float keep = std::max(0.f, 1 - drag * dt);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity = p.velocity * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    cycleTime_ += dt;
    if (rateOverTime > 0 && cycleTime_ < duration) {
        // The fraction is carried between frames, or low rates would never emit: 20 a second at
        // 0.02 s adds 0.4 a frame, so the third frame reaches 1.2, emits one and keeps 0.2.
        rateCarry_ += rateOverTime * dt;
        int n = int(rateCarry_);
        rateCarry_ -= float(n);
        Emit(n);
    }
    if (cycleTime_ >= duration) {
        if (loop) Play();
        else playing_ = false;
    }
}

void ParticleSystem::Start() {
    // The flag limits the automatic play to the first Start.
    if (playOnAwake && !autoPlayed_) Play();
    autoPlayed_ = true;
}

void ParticleSystem::Update() {
    auto& t = Engine::Get().time();
    Simulate(float(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime));
}

}  // namespace qb
