// A coarse look at a PNG: averaged down to a small grid, so two flags can be compared by eye-like
// distance rather than by bytes (the flag set has byte-different copies of one design).
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace qbtools {

struct Thumb {
  static constexpr int kW = 32, kH = 24;
  std::array<float, kW * kH * 3> rgb{};  // 0..255, alpha composited over white
};

// Decodes 8-bit RGB or RGBA non-interlaced PNGs (what the flag set uses); nothing otherwise.
std::optional<Thumb> MakeThumb(std::string_view png);
// Mean absolute difference per channel, 0 (same) to 255.
float ThumbDistance(const Thumb& a, const Thumb& b);

}  // namespace qbtools
