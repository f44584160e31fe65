// A particle emitter, good for confetti: bursts, lifetime, speed and angle ranges, gravity, spin and
// a colour gradient over each particle's life. Particles live in the emitter's own space (canvas units).
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Types.h"
#include "engine/ui/Sprite.h"

namespace qb {

// A [min, max] range drawn uniformly for each new particle.
struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

struct GradientKey {
    float time = 0;  // 0 at birth, 1 at death
    Color color;
};

class ParticleSystem : public Behaviour {
public:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, lifetime = 1;
        float size = 10;
        float rotation = 0, angularVelocity = 0;  // degrees, degrees a second
        Color startColor;
    };

    bool playOnAwake = true;
    bool loop = false;  // burst again every `duration` seconds while playing
    float duration = 2;
    int burstCount = 60;     // particles emitted when a cycle starts
    float rateOverTime = 0;  // and per second during the cycle
    int maxParticles = 500;
    FloatRange lifetime{1.5f, 2.5f};
    FloatRange startSpeed{500, 1100};  // canvas units a second
    FloatRange startAngle{60, 120};    // launch direction, degrees counter-clockwise from +x
    FloatRange startSize{14, 24};
    FloatRange startRotation{0, 360};
    FloatRange rotationSpeed{-540, 540};
    float gravity = 1400;                            // canvas units a second squared, pulling down
    float drag = 0.6f;                               // fraction of speed lost a second
    Vec2 aspect{1, 0.55f};                           // width and height of a particle relative to its size
    Vec2 spawnArea{0, 0};                            // particles start anywhere in this box around the pivot
    std::vector<Color> startColors{Color::White()};  // one picked at random per particle
    std::vector<GradientKey> colorOverLifetime;      // multiplies the start colour; empty: none
    SpritePtr sprite;                                // drawn as solid quads when empty
    bool useUnscaledTime = false;
    uint64_t seed = 0;  // own generator's seed when the engine has no random service

    void Play();  // starts a cycle with its burst
    void Stop(bool clear = false);
    void Emit(int count);
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // The particle's colour now (start colour times the gradient at its age).
    Color ColorOf(const Particle& p) const;
    Color GradientAt(float t) const;
    // Advances the simulation by dt seconds (Update calls it with the frame's time).
    void Simulate(float dt);

    void Start() override;
    void Update() override;
    void OnDisable() override { Stop(true); }

private:
    Random& Rng();
    bool playing_ = false;
    bool autoPlayed_ = false;
    float cycleTime_ = 0, rateCarry_ = 0;
    std::vector<Particle> particles_;
    Random own_{1};
    bool ownSeeded_ = false;
};

}  // namespace qb
