// Recipes for every clip. Times are seconds, pitches MIDI note numbers.
#include "clips.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sfx {
namespace {

// --- instruments -------------------------------------------------------------

// Sweet chime: FM at 2:1 with a fast-fading index, so the attack sparkles and the
// tail is nearly a pure sine.
Note Bell(double t, double midi, double amp, double decay = 0.3) {
  Note n;
  n.start = t;
  n.freq = Midi(midi);
  n.amp = amp;
  n.attack = 0.003;
  n.decay = decay;
  n.sustain = 0;
  // Follows the decay, so one argument sets the whole ring: the default 0.3 gives 0.9 s.
  n.length = decay * 3;
  n.release = 0.05;
  n.fmRatio = 2;
  n.fmIndex = 1.3;
  n.fmDecay = 0.06;
  n.fmSustain = 0.12;
  return n;
}

// Wooden mallet: a short 4:1 FM knock over a quickly decaying sine.
Note Marimba(double t, double midi, double amp, double decay = 0.2) {
  Note n;
  n.start = t;
  n.freq = Midi(midi);
  n.amp = amp;
  n.attack = 0.002;
  n.decay = decay;
  n.sustain = 0;
  n.length = decay * 3;
  n.release = 0.04;
  n.fmRatio = 4;
  n.fmIndex = 0.9;
  n.fmDecay = 0.018;
  return n;
}

// Plucked tone shaped by four falling partials rather than FM. With no sustain it dies away by
// itself; at the 0.14 decay ScoreBgm passes, it lasts 0.42 s while plucks come 0.25 s apart, so
// neighbours overlap.
Note Pluck(double t, double midi, double amp, double decay = 0.15) {
  Note n;
  n.start = t;
  n.freq = Midi(midi);
  n.amp = amp;
  n.attack = 0.002;
  n.decay = decay;
  n.sustain = 0;
  n.length = decay * 3;
  n.release = 0.05;
  n.harm = {1, 0.35, 0.15, 0.06, 0, 0, 0, 0};
  return n;
}

// Soft brass for fanfares: a few falling partials, slow-ish attack, light vibrato.
Note Brass(double t, double midi, double amp, double length) {
  Note n;
  n.start = t;
  n.freq = Midi(midi);
  n.amp = amp;
  n.attack = 0.02;
  n.decay = 0.35;
  n.sustain = 0.6;
  n.length = length;
  n.release = 0.12;
  n.harm = {1, 0.5, 0.3, 0.18, 0.1, 0.05, 0, 0};
  n.vibRate = 5.5;
  n.vibDepth = 0.08;
  return n;
}

// Flute-like lead for the music.
Note Flute(double t, double midi, double amp, double length) {
  Note n;
  n.start = t;
  n.freq = Midi(midi);
  n.amp = amp;
  n.attack = 0.04;
  n.decay = 0.6;
  n.sustain = 0.75;
  n.length = length;
  n.release = 0.12;
  n.harm = {1, 0.12, 0.04, 0, 0, 0, 0, 0};
  n.vibRate = 5;
  n.vibDepth = 0.1;
  return n;
}

// Electric piano: 1:1 FM, index fading as the note dies.
Note EPiano(double t, double midi, double amp, double length) {
  Note n;
  n.start = t;
  n.freq = Midi(midi);
  n.amp = amp;
  n.attack = 0.004;
  n.decay = 0.8;
  n.sustain = 0.05;
  n.length = length;
  n.release = 0.15;
  n.harm = {1, 0.1, 0, 0, 0, 0, 0, 0};
  n.fmRatio = 1;
  n.fmIndex = 1.0;
  n.fmDecay = 0.3;
  n.fmSustain = 0.15;
  return n;
}

// Holds a sustain level as Brass and Flute do, so the caller's length, not the decay, decides how
// long the note sounds.
Note Bass(double t, double midi, double amp, double length) {
  Note n;
  n.start = t;
  n.freq = Midi(midi);
  n.amp = amp;
  n.attack = 0.008;
  n.decay = 0.4;
  n.sustain = 0.55;
  n.length = length;
  n.release = 0.08;
  n.harm = {1, 0.45, 0.15, 0, 0, 0, 0, 0};
  return n;
}

// Rounded square for the fail sound: odd partials only, kept low.
Note Hum(double t, double midi, double amp, double length) {
  Note n;
  n.start = t;
  n.freq = Midi(midi);
  n.amp = amp;
  n.attack = 0.015;
  n.decay = 0.3;
  n.sustain = 0.7;
  n.length = length;
  n.release = 0.12;
  n.harm = {1, 0, 0.28, 0, 0.1, 0, 0.04, 0};
  return n;
}

// Sine pitch drop: a soft thump or pop.
Note Thump(double t, double from, double to, double amp, double decay) {
  Note n;
  n.start = t;
  // from and to are stored as frequencies directly; the other note builders take MIDI numbers and
  // convert them with Midi().
  n.freq = from;
  n.freqTo = to;
  // The pitch slides over the same time as the fade. MakeIns and MakeOuts overwrite glide after
  // the call to get a slide slower than the fade.
  n.glide = decay;
  n.amp = amp;
  n.attack = 0.001;
  n.decay = decay;
  n.sustain = 0;
  n.length = decay * 4;
  n.release = 0.02;
  return n;
}

NoiseBurst Burst(double t, FilterMode mode, double cutoff, double amp, double decay, std::uint32_t seed) {
  NoiseBurst n;
  n.start = t;
  n.mode = mode;
  n.cutoff = cutoff;
  n.amp = amp;
  n.attack = 0.001;
  n.decay = decay;
  n.length = decay * 3;
  n.release = decay;
  n.seed = seed;
  return n;
}

// Air moving past: band-passed noise swelling while its centre sweeps.
NoiseBurst Whoosh(double t, double from, double to, double length, double amp, double attack, std::uint32_t seed) {
  NoiseBurst n;
  n.start = t;
  n.mode = FilterMode::Band;
  n.cutoff = from;
  n.cutoffTo = to;
  n.q = 1.4;
  n.amp = amp;
  n.attack = attack;
  n.length = length;
  n.release = length * 0.5;
  n.seed = seed;
  return n;
}

// --- effects -----------------------------------------------------------------

Buffer MakeClick() {
  Buffer b(0.07);
  Note pop = Thump(0, 1500, 750, 0.9, 0.012);
  pop.harm = {1, 0.2, 0, 0, 0, 0, 0, 0};
  Render(b, pop);
  Render(b, Burst(0, FilterMode::Band, 4200, 0.35, 0.004, 11));
  return b;
}

// A low thump under two chimes, C6 then G6 a fifth higher, 0.06 s apart.
Buffer MakePlayBtnClick() {
  Buffer b(0.36);
  Render(b, Thump(0, 320, 160, 0.5, 0.025));
  Render(b, Bell(0.0, 84, 0.5, 0.07));
  Render(b, Bell(0.06, 91, 0.55, 0.09));
  return b;
}

// Chimes climb in steps of 0.07 s; the softer C7 at 0.21 s is the fourth step of the same rhythm.
Buffer MakeHint() {
  Buffer b(0.7);
  const std::array<double, 3> notes{84, 88, 91};  // C6 E6 G6
  for (std::size_t i = 0; i < notes.size(); ++i) Render(b, Bell(0.07 * i, notes[i], 0.45, 0.18));
  Render(b, Bell(0.21, 96, 0.25, 0.15));
  return b;
}

Buffer MakeFail() {
  Buffer b(0.9);
  Note first = Hum(0, 64, 0.5, 0.18);  // E4, then C4 sagging to B-flat 3
  first.vibRate = 6;
  first.vibDepth = 0.15;
  Render(b, first);
  Note second = Hum(0.24, 60, 0.55, 0.42);
  second.sustain = 0.45;
  second.freqTo = Midi(58);
  // Slightly longer than the note's 0.42 s length, to spread the sag over the whole note.
  second.glide = 0.45;
  second.vibRate = 5.5;
  second.vibDepth = 0.25;
  Render(b, second);
  return b;
}

// Two identical beeps. Each takes 0.08 s plus a 0.04 s release, so starts 0.16 s apart leave a
// short silence that keeps them separate.
Buffer MakeClarm() {
  Buffer b(0.36);
  for (double t : {0.0, 0.16}) {
    Note beep;
    beep.start = t;
    beep.freq = Midi(81);  // A5
    beep.amp = 0.6;
    beep.attack = 0.008;
    beep.length = 0.08;
    beep.release = 0.04;
    beep.harm = {1, 0.15, 0.05, 0, 0, 0, 0, 0};
    Render(b, beep);
  }
  return b;
}

Buffer MakeSpin() {
  Buffer b(1.6);
  // Ratchet ticks that slow down as the wheel loses speed.
  double t = 0;
  double gap = 0.045;
  std::uint32_t seed = 100;
  int i = 0;
  // Each gap is 9% longer than the last: ticks fall at 0, 0.045, 0.094 s and so on, 16 in all, the
  // last near 1.32 s. Stopping before 1.45 leaves it room to die away inside the 1.6 s buffer.
  while (t < 1.45) {
    const double fade = 1 - 0.35 * t / 1.45;
    // The start pitch cycles through 2300, 2260 and 2220 Hz, and the burst below takes a new seed
    // each time, so consecutive ticks are not exact copies.
    Note tick = Thump(t, 2300 - 40 * (i % 3), 1700, 0.55 * fade, 0.008);
    tick.harm = {1, 0.3, 0, 0, 0, 0, 0, 0};
    Render(b, tick);
    Render(b, Burst(t, FilterMode::Band, 3600, 0.3 * fade, 0.003, seed++));
    t += gap;
    gap *= 1.09;
    ++i;
  }
  Render(b, Whoosh(0, 1300, 500, 1.2, 0.07, 0.08, 7));
  return b;
}

// Four rising brass notes 0.1 s apart lead into the full chord at 0.42 s. The thump must share the
// chord's start time to land as one hit; the chimes follow from 0.45 s.
Buffer MakeLevelClear() {
  Buffer b(1.75);
  const std::array<double, 4> arp{72, 76, 79, 84};  // C5 E5 G5 C6
  for (std::size_t i = 0; i < arp.size(); ++i) Render(b, Brass(0.1 * i, arp[i], 0.28, 0.09));
  for (double n : arp) Render(b, Brass(0.42, n, 0.2, 0.95));
  Render(b, Thump(0.42, 140, 60, 0.45, 0.08));
  const std::array<double, 3> sparkle{96, 100, 103};  // C7 E7 G7
  for (std::size_t i = 0; i < sparkle.size(); ++i) Render(b, Bell(0.45 + 0.07 * i, sparkle[i], 0.12, 0.2));
  return b;
}

// The whoosh lasts 0.28 s and the thump starts at that same moment, so the sweep runs into the
// hit. Move one and the other has to follow; the chimes begin 0.02 s later.
Buffer MakeBoxOpen() {
  Buffer b(1.0);
  Render(b, Whoosh(0, 400, 3200, 0.28, 0.4, 0.22, 21));
  Render(b, Thump(0.28, 200, 90, 0.5, 0.05));
  const std::array<double, 6> notes{91, 96, 100, 103, 98, 108};
  for (std::size_t i = 0; i < notes.size(); ++i) Render(b, Bell(0.3 + 0.06 * i, notes[i], 0.22, 0.16));
  return b;
}

Buffer MakeSpecialLevel() {
  Buffer b(1.4);
  const std::array<double, 11> run{72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96};  // C major pentatonic
  // The run gets louder as it climbs, from 0.3 for the first note to 0.45 for the eleventh, which
  // starts at 0.6 s, just ahead of the shimmer chord at 0.7.
  for (std::size_t i = 0; i < run.size(); ++i) Render(b, Marimba(0.06 * i, run[i], 0.3 + 0.015 * i, 0.12));
  for (double n : {84.0, 91.0, 96.0}) {
    Note shimmer = Bell(0.7, n, 0.2, 0.3);
    shimmer.tremRate = 9;
    shimmer.tremDepth = 0.35;
    Render(b, shimmer);
  }
  NoiseBurst air = Burst(0.66, FilterMode::High, 7000, 0.05, 0.2, 31);
  // Replaces Burst's 1 ms attack so the noise swells in, peaking around 0.71 s, as the chord
  // enters.
  air.attack = 0.05;
  Render(b, air);
  return b;
}

Buffer MakeGetCoin() {
  Buffer b(0.45);
  Note first;
  first.freq = Midi(83);  // B5
  first.amp = 0.4;
  first.attack = 0.002;
  first.length = 0.07;
  first.release = 0.01;
  first.harm = {1, 0, 0.2, 0, 0.08, 0, 0, 0};
  Render(b, first);
  // Copying keeps the attack and partials of the first note. The start must then be set, or both
  // notes would sound together; the short length with a 0.3 s release puts the ringing in the
  // release.
  Note second = first;  // E6, ringing out
  second.start = 0.07;
  second.freq = Midi(88);
  second.amp = 0.45;
  second.length = 0.04;
  second.decay = 0.1;
  second.sustain = 0;
  second.release = 0.3;
  Render(b, second);
  return b;
}

Buffer MakeIns() {
  Buffer b(0.32);
  Render(b, Whoosh(0, 300, 2600, 0.18, 0.55, 0.12, 41));
  Note rise = Thump(0.02, 300, 620, 0.15, 0.06);
  // Thump tied the glide to the 0.06 s decay; 0.18 makes the rise three times slower.
  rise.glide = 0.18;
  Render(b, rise);
  return b;
}

// Mirror of MakeIns: the noise sweeps from 2600 down to 300 and the tone falls from 620 to 300.
// The attack is 0.03 s instead of 0.12, so the sound is strongest near its start.
Buffer MakeOuts() {
  Buffer b(0.32);
  NoiseBurst w = Whoosh(0, 2600, 300, 0.16, 0.55, 0.03, 43);
  w.decay = 0.12;
  Render(b, w);
  Note fall = Thump(0, 620, 300, 0.15, 0.06);
  fall.glide = 0.18;
  Render(b, fall);
  return b;
}

Buffer MakeTongguan() {
  Buffer b(1.95);
  // Three pick-up notes in thirds, then the full chord with a cymbal swell.
  for (int i = 0; i < 3; ++i) {
    Render(b, Brass(0.12 * i, 67, 0.25, 0.07));
    Render(b, Brass(0.12 * i, 71, 0.15, 0.07));
  }
  // The chord falls on the next 0.12 s step after the three pick-ups. Only the lowest note, 60, is
  // under 70 and gets the stronger 0.22.
  for (double n : {60.0, 72.0, 76.0, 79.0, 84.0}) Render(b, Brass(0.36, n, n < 70 ? 0.22 : 0.17, 1.15));
  Render(b, Thump(0.36, 130, 55, 0.5, 0.1));
  NoiseBurst cymbal = Burst(0.36, FilterMode::High, 5500, 0.09, 0.5, 51);
  cymbal.attack = 0.01;
  Render(b, cymbal);
  for (std::size_t i = 0; i < 4; ++i) Render(b, Bell(0.42 + 0.08 * i, 96 + 4 * (i % 2) + 3 * (i / 2), 0.1, 0.22));
  return b;
}

// First of three praise sounds that grow with the praise: two mallet notes here, three and a chime
// in MakeGreat, four and a shimmering chord in MakeExcellent.
Buffer MakeGood() {
  Buffer b(0.5);
  Render(b, Marimba(0, 79, 0.5));
  Render(b, Marimba(0.09, 84, 0.55));
  return b;
}

Buffer MakeGreat() {
  Buffer b(0.75);
  const std::array<double, 3> notes{84, 88, 91};
  for (std::size_t i = 0; i < notes.size(); ++i) Render(b, Marimba(0.08 * i, notes[i], 0.5));
  Render(b, Bell(0.24, 96, 0.2, 0.15));
  return b;
}

Buffer MakeExcellent() {
  Buffer b(1.1);
  const std::array<double, 4> notes{84, 88, 91, 96};
  for (std::size_t i = 0; i < notes.size(); ++i) Render(b, Marimba(0.075 * i, notes[i], 0.5));
  // Starts at 0.3 s, where a fifth mallet note would fall at 0.075 s spacing.
  for (double n : {84.0, 88.0, 91.0}) {
    Note chord = Bell(0.3, n, 0.18, 0.25);
    chord.tremRate = 8;
    chord.tremDepth = 0.3;
    Render(b, chord);
  }
  NoiseBurst air = Burst(0.3, FilterMode::High, 7500, 0.04, 0.2, 61);
  air.attack = 0.04;
  Render(b, air);
  return b;
}

// --- music -------------------------------------------------------------------

constexpr double kBeat = 0.5;  // 120 bpm
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 16;
// 16 bars of 2 s make 32 s. MakeBgm folds at this point and BgmLoopError starts its second pass
// here, so both must use the same constant.
constexpr double kBgmLoop = kBars * kBar;
constexpr double kTail = 4;  // longer than any note's ring-out

// One pass of the music starting at `at`: 16 bars, I-vi-IV-V based; the lead rests
// for the first four bars so the loop breathes before it starts again.
void ScoreBgm(Buffer& b, double at) {
  struct Chord {
    double bass;
    std::array<double, 3> tones;
  };
  // Tones are listed low to high because the arpeggio picks them by index. The inversions keep
  // them between 59 and 69, so the harmony moves in small steps.
  const Chord C{48, {60, 64, 67}}, Am{45, {60, 64, 69}}, F{41, {60, 65, 69}}, G{43, {59, 62, 67}}, Dm{50, {62, 65, 69}},
      Em{40, {59, 64, 67}};
  const std::array<Chord, kBars> song{C, Am, F, G, C, Am, Dm, G, F, G, Em, Am, F, G, C, G};
  const std::array<int, 8> arp{0, 1, 2, 3, 2, 1, 2, 1};

  // Restarting the seeds in every call gives each pass the same noise. BgmLoopError depends on it:
  // a counter carried over from one pass to the next would make its comparison fail.
  std::uint32_t seed = 1000;
  for (int bar = 0; bar < kBars; ++bar) {
    const double t0 = at + bar * kBar;
    const Chord& ch = song[bar];
    for (double n : ch.tones) {
      Render(b, EPiano(t0, n, 0.11, 1.7));
      Render(b, EPiano(t0 + 2 * kBeat, n, 0.055, 0.9));
    }
    Render(b, Bass(t0, ch.bass, 0.28, 0.8));
    Render(b, Bass(t0 + 2 * kBeat, ch.bass, 0.24, 0.4));
    Render(b, Bass(t0 + 3 * kBeat, ch.bass + 7, 0.2, 0.35));
    for (int i = 0; i < 8; ++i) {
      const int k = arp[i];
      // Indexes 0 to 2 are chord tones an octave up; 3 is the lowest tone two octaves up. Over C
      // the bar plays 72, 76, 79, 84, 79, 76, 79, 76.
      const double note = k < 3 ? ch.tones[k] + 12 : ch.tones[0] + 24;
      Render(b, Pluck(t0 + i * kBeat / 2, note, i % 2 ? 0.055 : 0.07, 0.14));
    }
    for (int beat : {0, 2}) Render(b, Thump(t0 + beat * kBeat, 120, 48, 0.3, 0.09));
    for (int beat : {1, 3}) Render(b, Burst(t0 + beat * kBeat, FilterMode::Band, 1900, 0.1, 0.04, seed++));
    // Off-beats are the louder ones here, the reverse of the plucks above.
    for (int i = 0; i < 8; ++i)
      Render(b, Burst(t0 + i * kBeat / 2, FilterMode::High, 7000, i % 2 ? 0.045 : 0.03, 0.02, seed++));
  }

  // bar and beat count from zero, and beats is the duration. {4, 1.5, 76, 0.5} starts at 4 * 2 +
  // 1.5 * 0.5 = 8.75 s into the pass.
  struct Tone {
    int bar;
    double beat, note, beats;
  };
  const Tone lead[] = {
      {4, 0, 76, 1},      {4, 1, 79, 0.5},    {4, 1.5, 76, 0.5},  {4, 2, 74, 1},      {4, 3, 72, 1},
      {5, 0, 72, 0.5},    {5, 0.5, 74, 0.5},  {5, 1, 76, 1},      {5, 2, 69, 2},      {6, 0, 77, 1},
      {6, 1, 76, 0.5},    {6, 1.5, 74, 0.5},  {6, 2, 81, 1},      {6, 3, 77, 1},      {7, 0, 74, 1.5},
      {7, 1.5, 71, 0.5},  {7, 2, 74, 0.5},    {7, 2.5, 79, 1.5},  {8, 0, 81, 1},      {8, 1, 79, 0.5},
      {8, 1.5, 77, 0.5},  {8, 2, 72, 1},      {8, 3, 77, 1},      {9, 0, 79, 1},      {9, 1, 74, 1},
      {9, 2, 71, 1},      {9, 3, 74, 1},      {10, 0, 76, 1.5},   {10, 1.5, 79, 0.5}, {10, 2, 83, 1},
      {10, 3, 79, 1},     {11, 0, 81, 1},     {11, 1, 76, 1},     {11, 2, 72, 1.5},   {11, 3.5, 76, 0.5},
      {12, 0, 77, 0.5},   {12, 0.5, 81, 0.5}, {12, 1, 84, 1},     {12, 2, 81, 1},     {12, 3, 77, 1},
      {13, 0, 79, 1},     {13, 1, 83, 0.5},   {13, 1.5, 81, 0.5}, {13, 2, 79, 1},     {13, 3, 74, 1},
      {14, 0, 76, 1},     {14, 1, 79, 1},     {14, 2, 84, 2},     {15, 0, 83, 1},     {15, 1, 81, 0.5},
      {15, 1.5, 79, 0.5}, {15, 2, 74, 1.5},
  };
  // The 0.06 s taken off separates repeated notes: half a beat sounds for 0.19 s before its
  // release. A duration of 0.12 beats or less would leave no length at all.
  for (const Tone& n : lead) Render(b, Flute(at + n.bar * kBar + n.beat * kBeat, n.note, 0.19, n.beats * kBeat - 0.06));
}

// The last pluck starts at 31.75 s and rings to about 32.2 s, past the loop point. The tail gives
// such notes room to finish before FoldLoop brings them back to the start.
Buffer MakeBgm() {
  Buffer b(kBgmLoop + kTail);
  ScoreBgm(b, 0);
  FoldLoop(b, kBgmLoop);
  return b;
}

// The folded loop against the second pass of the music played twice in a row:
// equal when every note that rings over the loop point carries on into the start.
double BgmLoopError() {
  const Buffer once = MakeBgm();
  Buffer twice(2 * kBgmLoop + kTail);
  ScoreBgm(twice, 0);
  ScoreBgm(twice, kBgmLoop);
  // The second pass is the one to compare, since it has the first pass still ringing under its
  // opening, as in a repeating loop. The folded buffer must be exactly one loop long for this
  // offset to hit its start.
  const std::size_t offset = once.samples.size();
  double peak = 0;
  double worst = 0;
  for (std::size_t i = 0; i < once.samples.size(); ++i) {
    peak = std::max(peak, std::fabs(once.samples[i]));
    worst = std::max(worst, std::fabs(once.samples[i] - twice.samples[offset + i]));
  }
  // Relative to the peak, so the limit does not depend on loudness. A silent render returns 1 and
  // fails the check in RenderOne instead of passing as a perfect match.
  return peak > 0 ? worst / peak : 1;
}

}  // namespace

// Built once on first use and kept until the program ends, so pointers from FindClip stay valid.
// Names are what the command line accepts, and table order is the order --list prints.
const std::vector<Clip>& Clips() {
  static const std::vector<Clip> clips{
      {"click", false, 0.05, 0.2, MakeClick},
      {"playbtnclick", false, 0.05, 0.6, MakePlayBtnClick},
      {"hint", false, 0.2, 1.0, MakeHint},
      {"fail", false, 0.3, 1.2, MakeFail},
      {"clarm", false, 0.1, 0.8, MakeClarm},
      {"spin", false, 0.5, 2.0, MakeSpin},
      {"levelclear", false, 0.8, 2.0, MakeLevelClear},
      {"boxopen", false, 0.4, 1.5, MakeBoxOpen},
      {"speciallevel", false, 0.5, 2.0, MakeSpecialLevel},
      {"getcoin", false, 0.1, 0.8, MakeGetCoin},
      {"ins", false, 0.1, 0.6, MakeIns},
      {"outs", false, 0.1, 0.6, MakeOuts},
      {"tongguan", false, 0.8, 2.0, MakeTongguan},
      {"good", false, 0.2, 1.0, MakeGood},
      {"great", false, 0.3, 1.2, MakeGreat},
      {"excellent", false, 0.4, 1.5, MakeExcellent},
      {"bgm", true, 20, 40, MakeBgm, BgmLoopError},
  };
  return clips;
}

// Exact, case-sensitive match; returns null for an unknown name, so callers must test the result.
const Clip* FindClip(const std::string& name) {
  for (const Clip& c : Clips())
    if (c.name == name) return &c;
  return nullptr;
}

double TargetPeakDb(const Clip& clip) { return clip.music ? -6.0 : -3.0; }

// Normalising comes last because filtering and fading both change the peak. Music gets no fade,
// which would be heard as a dip on every repeat.
Buffer RenderClip(const Clip& clip) {
  Buffer b = clip.make();
  if (clip.music) {
    LowPass(b, 5500, true);
  } else {
    LowPass(b, 9000);
    // Has to follow the filter, so that nothing smears the ends again: CheckClip wants an effect's
    // last sample to be exactly zero.
    Fade(b, 0.001, 0.012);
  }
  Normalise(b, TargetPeakDb(clip));
  return b;
}

}  // namespace sfx
