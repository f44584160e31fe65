// Small deterministic synthesiser: notes, filtered noise, mixing and mastering.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace sfx {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Our own sine, exp and log: libm results may differ between libraries, and the
// packed sounds must come out byte for byte the same on every build.
double Sin(double x);
double Cos(double x);
double Exp(double x);
double Log(double x);
inline double Pow2(double x) { return Exp(x * 0.69314718055994530942); }

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double Midi(double note);
// Amplitude for a level in decibels relative to full scale.
double FromDb(double db);
double ToDb(double amplitude);

// Fixed-seed xorshift noise in [-1, 1).
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  double Next();

 private:
  std::uint32_t state_;
};

struct Buffer {
  std::vector<double> samples;
  explicit Buffer(double seconds);
  double Seconds() const { return static_cast<double>(samples.size()) / kRate; }
  void Add(long index, double value) {
    if (index >= 0 && index < static_cast<long>(samples.size())) samples[index] += value;
  }
};

// One pitched note. Envelope: linear attack, exponential decay towards
// `sustain` while the gate is held, then a smooth release to silence.
struct Note {
  double start = 0;     // seconds
  double length = 0.2;  // gate time, seconds
  double freq = 440;    // Hz
  double freqTo = 0;    // glide target in Hz (0: no glide)
  double glide = 0;     // glide time, seconds (exponential in pitch)
  double amp = 0.5;
  double attack = 0.005;
  double decay = 0;    // decay time constant, seconds (0: hold)
  double sustain = 1;  // level the decay tends to
  double release = 0.05;
  std::array<double, 8> harm{1, 0, 0, 0, 0, 0, 0, 0};  // partial amplitudes 1..8
  double fmRatio = 0;                                  // modulator : carrier (0: no FM)
  double fmIndex = 0;                                  // peak modulation index
  double fmDecay = 0;                                  // index decay time constant (0: constant)
  double fmSustain = 0;                                // index floor, fraction of fmIndex
  double vibRate = 0;                                  // Hz
  double vibDepth = 0;                                 // semitones
  double tremRate = 0;                                 // Hz
  double tremDepth = 0;                                // 0..1
};

enum class FilterMode { Low, Band, High };

// Noise through a state-variable filter whose cutoff sweeps exponentially.
struct NoiseBurst {
  double start = 0;
  double length = 0.1;
  double amp = 0.3;
  double attack = 0.002;
  double decay = 0;  // time constant, seconds (0: hold)
  double release = 0.05;
  double cutoff = 2000;  // Hz at the start
  double cutoffTo = 0;   // Hz at the end of the burst (0: fixed)
  double q = 0.7;
  FilterMode mode = FilterMode::Band;
  std::uint32_t seed = 1;
};

void Render(Buffer& out, const Note& n);
void Render(Buffer& out, const NoiseBurst& n);

// Gentle one-pole low-pass over the whole buffer. With `circular`, the filter
// starts in the state it ends in, so a looped buffer has no seam.
void LowPass(Buffer& b, double cutoff, bool circular = false);
// Folds everything past `loopSeconds` back onto the start and trims, so notes
// that ring over the loop point continue into the next pass.
void FoldLoop(Buffer& b, double loopSeconds);
// Short linear fades so a clip starts and ends on silence.
void Fade(Buffer& b, double inSeconds, double outSeconds);
// Scales to the given peak; returns the scale applied.
double Normalise(Buffer& b, double peakDb);

struct Levels {
  double peakDb = 0;
  double rmsDb = 0;
  long clipped = 0;  // samples at the int16 limits
};
Levels Measure(const std::vector<std::int16_t>& pcm);

// Rounds to 16-bit PCM with saturation (after Normalise nothing saturates).
std::vector<std::int16_t> ToPcm(const Buffer& b);

}  // namespace sfx
