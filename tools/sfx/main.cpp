// qb_sfx: renders the game's sound clips to WAV files at build time and checks them.
//
//   qb_sfx --list                 names of all clips
//   qb_sfx <clip> <out.wav>       render, check and write one clip
//   qb_sfx --info <file.wav>...   format, length and levels of existing files
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "clips.h"
#include "synth.h"
#include "wav.h"

namespace {

// Returns 1 so callers can report and leave in one statement; wrong usage exits with 2 instead.
int Fail(const std::string& what) {
  std::fprintf(stderr, "qb_sfx: %s\n", what.c_str());
  return 1;
}

// Everything a clip must satisfy before it is written.
std::string CheckClip(const sfx::Clip& clip, const sfx::Buffer& b, const std::vector<std::int16_t>& pcm) {
  // Tested on the doubles, because 16-bit samples can no longer show a NaN or infinity. An empty
  // result from this function means the clip passed.
  for (double x : b.samples)
    if (!std::isfinite(x)) return "non-finite sample";
  const double seconds = b.Seconds();
  if (seconds < clip.minSeconds || seconds > clip.maxSeconds)
    return "length " + std::to_string(seconds) + " s out of range";
  const sfx::Levels l = sfx::Measure(pcm);
  if (l.clipped > 0) return std::to_string(l.clipped) + " samples at full scale";
  // Half a decibel either way: an effect aimed at -3 passes from -3.5 to -2.5.
  if (std::fabs(l.peakDb - sfx::TargetPeakDb(clip)) > 0.5)
    return "peak " + std::to_string(l.peakDb) + " dBFS off target";
  if (l.rmsDb < -45) return "too quiet (rms " + std::to_string(l.rmsDb) + " dBFS)";
  if (clip.music) {
    // The step across the loop point must look like the steps just before and after it.
    const std::size_t n = pcm.size();
    // About 10 ms on each side of the seam; the n / 2 cap keeps both index runs inside the buffer.
    const std::size_t window = std::min<std::size_t>(n / 2, sfx::kRate / 100);
    int local = 0;
    for (std::size_t i = 1; i < window; ++i) {
      local = std::max(local, std::abs(pcm[i] - pcm[i - 1]));
      local = std::max(local, std::abs(pcm[n - i] - pcm[n - i - 1]));
    }
    const int seam = std::abs(pcm.front() - pcm.back());
    // With a largest nearby step of 100, a seam of 208 passes and 209 fails. The extra 8 tolerates
    // tiny steps where the music is almost still.
    if (seam > 2 * local + 8)
      return "audible seam at the loop point (step " + std::to_string(seam) + ", nearby " + std::to_string(local) + ")";
  } else if (pcm.back() != 0 || std::abs(pcm.front()) > 16) {
    // The end must be exactly zero, while the first sample may reach 16, since an attack can begin
    // at once.
    return "does not start and end on silence";
  }
  return {};
}

// Checks run before writing, so a clip that fails them never reaches path. The written file is
// then read back and compared sample by sample.
int RenderOne(const std::string& name, const std::string& path) {
  const sfx::Clip* clip = sfx::FindClip(name);
  if (!clip) return Fail("unknown clip '" + name + "' (see --list)");
  const sfx::Buffer b = sfx::RenderClip(*clip);
  const std::vector<std::int16_t> pcm = sfx::ToPcm(b);
  if (std::string problem = CheckClip(*clip, b, pcm); !problem.empty()) return Fail(name + ": " + problem);
  if (clip->loopError) {
    const double mismatch = clip->loopError();
    // Written as a negated comparison so that a NaN mismatch fails too.
    if (!(mismatch < 1e-9))
      return Fail(name + ": loop point does not join up (mismatch " + std::to_string(mismatch) + ")");
  }

  std::string error;
  if (!sfx::WriteWav(path, sfx::kRate, pcm, error)) return Fail(error);
  sfx::Wav back;
  if (!sfx::ReadWav(path, back, error)) return Fail(path + ": " + error);
  if (back.rate != sfx::kRate || back.channels != 1 || back.samples != pcm) return Fail(path + ": read-back differs");

  const sfx::Levels l = sfx::Measure(pcm);
  std::printf("%-13s %6.3f s  peak %5.1f dBFS  rms %5.1f dBFS\n", name.c_str(), b.Seconds(), l.peakDb, l.rmsDb);
  return 0;
}

// Goes on after an unreadable file so that every argument is reported; one bad file is enough to
// make the exit status 1.
int Info(int argc, char** argv) {
  int status = 0;
  for (int i = 2; i < argc; ++i) {
    sfx::Wav w;
    std::string error;
    if (!sfx::ReadWav(argv[i], w, error)) {
      status = Fail(std::string(argv[i]) + ": " + error);
      continue;
    }
    const sfx::Levels l = sfx::Measure(w.samples);
    // samples holds the values of all channels together, hence both divisions: 96000 values in
    // stereo at 48000 Hz last 1 s. Zero rate or channels gives 0.
    const double seconds =
        w.rate > 0 && w.channels > 0 ? static_cast<double>(w.samples.size()) / w.channels / w.rate : 0;
    std::printf("%s: %d Hz, %d ch, %d bit, %.3f s, peak %.1f dBFS, rms %.1f dBFS, %ld clipped\n", argv[i], w.rate,
                w.channels, w.bits, seconds, l.peakDb, l.rmsDb, l.clipped);
    if (w.channels != 1 || l.clipped > 0) status = 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--list" && argc == 2) {
    for (const sfx::Clip& c : sfx::Clips()) std::printf("%s\n", c.name.c_str());
    return 0;
  }
  if (first == "--info" && argc > 2) return Info(argc, argv);
  // A leading dash is taken as a mistyped option and gets the usage text, not an unknown-clip
  // error.
  if (argc == 3 && !first.empty() && first[0] != '-') return RenderOne(first, argv[2]);
  std::fprintf(stderr, "usage: qb_sfx --list | qb_sfx <clip> <out.wav> | qb_sfx --info <file.wav>...\n");
  return 2;
}
