// 16-bit PCM mono WAV files: writing and a strict reader for checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

struct Wav {
  int rate = 0;
  int channels = 0;
  int bits = 0;
  std::vector<std::int16_t> samples;
};

// Writes through a temporary file and a rename, so a failed run never leaves a
// half-written clip behind. Returns false with a message in `error`.
bool WriteWav(const std::string& path, int rate, const std::vector<std::int16_t>& pcm, std::string& error);

// Reads a canonical PCM WAV (RIFF/WAVE, fmt chunk, data chunk; other chunks skipped).
bool ReadWav(const std::string& path, Wav& out, std::string& error);

}  // namespace sfx
