// The one seeded random generator: the same seed gives the same game.
#pragma once
#include <cstdint>
#include <random>

namespace qb {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }
    // Integers: max exclusive; returns min when the range is empty.
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        return std::uniform_int_distribution<int>(min, maxExclusive - 1)(gen_);
    }
    // Floats: both ends inclusive.
    float Range(float min, float max) {
        if (max <= min) return min;
        return min + (max - min) * Value();
    }
    float Value() { return float(std::uniform_real_distribution<double>(0.0, 1.0)(gen_)); }
    std::mt19937_64& Engine() { return gen_; }

private:
    std::mt19937_64 gen_;
};

}  // namespace qb
