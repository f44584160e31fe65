// Synthesiser primitives, built on correctly rounded IEEE operations only.
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace sfx {
namespace {

constexpr double kTwoPi = 2 * kPi;
constexpr double kLn2 = 0.69314718055994530942;

// Taylor series on [-pi/2, pi/2]; error below 1e-11.
double SinReduced(double x) {
  // Each pass turns one odd power of the series into the next, with alternating sign, so no
  // factorial is ever formed: at k = 1, x becomes -x^3/6. The last term is of degree 17.
  const double x2 = x * x;
  double term = x;
  double sum = x;
  for (int k = 1; k <= 8; ++k) {
    term *= -x2 / ((2.0 * k) * (2.0 * k + 1));
    sum += term;
  }
  return sum;
}

double Clamp01(double x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }

}  // namespace

double Sin(double x) {
  // Removes the nearest whole number of turns. For x = 7 the quotient 1.114 rounds to 1, which
  // leaves r = 0.717.
  double r = x - std::nearbyint(x / kTwoPi) * kTwoPi;  // [-pi, pi]
  // Mirrors the outer quarters inward, since sin(pi - r) = sin(r), because the series is accurate
  // only up to pi/2. For example r = 3 becomes 0.1416.
  if (r > kPi / 2) r = kPi - r;
  if (r < -kPi / 2) r = -kPi - r;
  return SinReduced(r);
}

double Cos(double x) { return Sin(x + kPi / 2); }

double Exp(double x) {
  if (x < -700) return 0;
  // Capping the argument keeps the result finite: e^700 is about 1e304, just inside the range of a
  // double.
  if (x > 700) x = 700;
  // Splits e^x into 2^k * e^r so the series only sees a small r. For x = 1, k is 1 and r is
  // 0.3069; the sum 1.3591 doubled gives 2.7183.
  const double k = std::nearbyint(x / kLn2);
  const double r = x - k * kLn2;  // |r| <= ln2 / 2
  double term = 1;
  double sum = 1;
  for (int i = 1; i <= 14; ++i) {
    term *= r / i;
    sum += term;
  }
  return std::ldexp(sum, static_cast<int>(k));
}

double Log(double x) {
  // Zero and negative input give a huge finite negative number instead of an infinity or NaN, so
  // callers can go on calculating with it.
  if (x <= 0) return -1e300;
  int e = 0;
  double m = std::frexp(x, &e);  // m in [0.5, 1)
  // Moves m to between sqrt(1/2) and sqrt(2), centred on 1, where s is small enough for twelve
  // terms. For x = 8, frexp gives 0.5 and e = 4; this makes them 1 and 3, so the result is exactly
  // 3 * kLn2.
  if (m < 0.70710678118654752440) {
    m *= 2;
    --e;
  }
  // log(m) = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.172
  const double s = (m - 1) / (m + 1);
  const double s2 = s * s;
  double term = s;
  double sum = 0;
  for (int k = 0; k < 12; ++k) {
    sum += term / (2 * k + 1);
    term *= s2;
  }
  return 2 * sum + e * kLn2;
}

double Midi(double note) { return 440.0 * Pow2((note - 69) / 12.0); }
double FromDb(double db) { return Exp(db / 20.0 * Log(10.0)); }
double ToDb(double amplitude) { return amplitude <= 0 ? -200 : 20.0 * Log(amplitude) / Log(10.0); }

// The shifts never turn a nonzero state into zero, and zero would repeat forever; that is why the
// constructor replaces a zero seed.
double Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

Buffer::Buffer(double seconds) : samples(static_cast<std::size_t>(seconds * kRate + 0.5), 0.0) {}

namespace {

// Envelope level at time t after the note starts.
double GateLevel(double attack, double decay, double sustain, double t) {
  if (attack > 0 && t < attack) return t / attack;
  // Without a decay the level stays at 1 after the attack and `sustain` has no effect.
  if (decay <= 0) return 1;
  return sustain + (1 - sustain) * Exp(-(t - attack) / decay);
}

double EnvLevel(double attack, double decay, double sustain, double length, double release, double t) {
  if (t < length) return GateLevel(attack, decay, sustain, t);
  // The release starts from the level actually reached when the gate closes, so a note shorter
  // than its attack does not jump. With attack 0.01 and length 0.005, held is 0.5; halfway through
  // the release the level is 0.5 * 0.25 = 0.125.
  const double held = GateLevel(attack, decay, sustain, length);
  if (release <= 0) return 0;
  const double u = 1 - Clamp01((t - length) / release);
  return held * u * u;
}

}  // namespace

void Render(Buffer& out, const Note& n) {
  const long first = static_cast<long>(n.start * kRate + 0.5);
  const long count = static_cast<long>((n.length + n.release) * kRate + 0.5);
  // Glide distance in octaves: 440 to 880 gives 1, and a downward glide is negative. Clamp01 below
  // holds the target pitch once the glide time is over.
  const double glideOct = (n.freqTo > 0 && n.glide > 0) ? Log(n.freqTo / n.freq) / kLn2 : 0;
  double phase = 0;
  double modPhase = 0;
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double f = n.freq;
    if (glideOct != 0) f *= Pow2(glideOct * Clamp01(t / n.glide));
    if (n.vibDepth > 0) f *= Pow2(n.vibDepth / 12.0 * Sin(kTwoPi * n.vibRate * t));

    double pm = 0;
    if (n.fmRatio > 0 && n.fmIndex > 0) {
      double index = n.fmIndex;
      if (n.fmDecay > 0) index *= n.fmSustain + (1 - n.fmSustain) * Exp(-t / n.fmDecay);
      pm = index * Sin(kTwoPi * modPhase);
    }
    double v = 0;
    for (std::size_t k = 0; k < n.harm.size(); ++k) {
      if (n.harm[k] == 0) continue;
      const double h = static_cast<double>(k + 1);
      // Partials rise with k, so the first one over the limit of 19845 Hz ends the loop. At f =
      // 5000 the third (15000) still sounds and the fourth (20000) does not.
      if (h * f >= kRate * 0.45) break;  // keep partials below Nyquist
      // `pm` is inside the bracket, so partial h is modulated h times as deeply as the
      // fundamental.
      v += n.harm[k] * Sin(h * (kTwoPi * phase + pm));
    }
    double level = n.amp * EnvLevel(n.attack, n.decay, n.sustain, n.length, n.release, t);
    // The cosine is 1 at t = 0, so tremolo starts at full level and dips to 1 - tremDepth.
    if (n.tremDepth > 0) level *= 1 - n.tremDepth * 0.5 * (1 - Cos(kTwoPi * n.tremRate * t));
    out.Add(first + i, v * level);

    // Phase is accumulated in turns rather than computed as f * t, which would make the waveform
    // jump whenever glide or vibrato changes f. Dropping whole turns is inaudible because h is a
    // whole number.
    phase += f / kRate;
    phase -= std::floor(phase);
    modPhase += f * n.fmRatio / kRate;
    modPhase -= std::floor(modPhase);
  }
}

void Render(Buffer& out, const NoiseBurst& n) {
  const long first = static_cast<long>(n.start * kRate + 0.5);
  const long count = static_cast<long>((n.length + n.release) * kRate + 0.5);
  const double total = n.length + n.release;
  const double sweepOct = n.cutoffTo > 0 ? Log(n.cutoffTo / n.cutoff) / kLn2 : 0;
  const double k = 1.0 / n.q;
  Noise noise(n.seed);
  double ic1 = 0;
  double ic2 = 0;
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double fc = n.cutoff * Pow2(sweepOct * Clamp01(t / total));
    // The cap also keeps w at or below 0.45 pi, away from pi/2 where Cos(w) reaches zero and g
    // blows up.
    fc = std::min(fc, kRate * 0.45);
    // Topology-preserving state-variable filter: stable at any cutoff.
    const double w = kPi * fc / kRate;
    const double g = Sin(w) / Cos(w);
    const double a1 = 1 / (1 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v0 = noise.Next();
    const double v3 = v0 - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    // Both integrator states carry over to the next sample and must be updated after v1 and v2,
    // which are computed from the old values.
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    double y = v1;
    if (n.mode == FilterMode::Low) y = v2;
    if (n.mode == FilterMode::High) y = v0 - k * v1 - v2;
    // Sustain is passed as 0, so a burst with a decay fades towards silence even while the gate is
    // open.
    const double level = n.amp * EnvLevel(n.attack, n.decay, 0, n.length, n.release, t);
    out.Add(first + i, y * level);
  }
}

void LowPass(Buffer& b, double cutoff, bool circular) {
  if (b.samples.empty()) return;
  const double a = 1 - Exp(-2 * kPi * cutoff / kRate);
  double y = 0;
  if (circular) {
    // This pass only advances y and leaves the samples alone, so the filtering pass below begins
    // with the state left by the end of the loop.
    for (double x : b.samples) y += a * (x - y);  // warm up on one pass
  }
  for (double& x : b.samples) {
    y += a * (x - y);
    x = y;
  }
}

void FoldLoop(Buffer& b, double loopSeconds) {
  const std::size_t loop = static_cast<std::size_t>(loopSeconds * kRate + 0.5);
  // Writes land only below `loop`, so no sample still to be read is altered. Tails longer than one
  // loop wrap repeatedly: with loop = 4, sample 9 is added to sample 1.
  for (std::size_t i = loop; i < b.samples.size(); ++i) b.samples[i % loop] += b.samples[i];
  b.samples.resize(loop);
}

void Fade(Buffer& b, double inSeconds, double outSeconds) {
  const std::size_t n = b.samples.size();
  const std::size_t in = std::min(n, static_cast<std::size_t>(inSeconds * kRate));
  const std::size_t out = std::min(n, static_cast<std::size_t>(outSeconds * kRate));
  // A zero-length fade skips its loop, so the division by `in` never sees zero. Where the two
  // fades overlap, both gains apply.
  for (std::size_t i = 0; i < in; ++i) b.samples[i] *= static_cast<double>(i) / in;
  for (std::size_t i = 0; i < out; ++i) b.samples[n - 1 - i] *= static_cast<double>(i) / out;
}

double Normalise(Buffer& b, double peakDb) {
  double peak = 0;
  for (double x : b.samples) peak = std::max(peak, std::fabs(x));
  // A silent or empty buffer has no peak to divide by and is left unscaled.
  if (peak <= 0) return 1;
  const double scale = FromDb(peakDb) / peak;
  for (double& x : b.samples) x *= scale;
  return scale;
}

std::vector<std::int16_t> ToPcm(const Buffer& b) {
  std::vector<std::int16_t> pcm;
  pcm.reserve(b.samples.size());
  for (double x : b.samples) {
    double s = std::nearbyint(x * 32767.0);
    // Must come before the cast, since converting an out-of-range double to int16 is undefined.
    s = std::clamp(s, -32768.0, 32767.0);
    pcm.push_back(static_cast<std::int16_t>(s));
  }
  return pcm;
}

Levels Measure(const std::vector<std::int16_t>& pcm) {
  Levels l;
  if (pcm.empty()) return l;
  int peak = 0;
  double sum = 0;
  for (std::int16_t s : pcm) {
    // Held as int because the magnitude of -32768 does not fit in an int16.
    const int a = s < 0 ? -static_cast<int>(s) : s;
    peak = std::max(peak, a);
    if (s == 32767 || s == -32768) ++l.clipped;
    sum += static_cast<double>(s) * s;
  }
  l.peakDb = ToDb(peak / 32768.0);
  l.rmsDb = ToDb(std::sqrt(sum / pcm.size()) / 32768.0);
  return l;
}

}  // namespace sfx
