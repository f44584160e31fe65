/*
 * Reduces a PNG to a small grid of average colours and measures how far apart two such grids are.
 * MakeThumb collects the compressed chunks, inflates them, undoes the row filters to recover the
 * pixels, and then averages the pixels that fall in each cell. Input it does not support or cannot
 * decode gives an empty result, so callers must check before passing thumbnails to ThumbDistance.
 */
#include "tools/flags/PngThumb.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/common/Gzip.h"

namespace qbtools {
namespace {

// Does no bounds check: the caller must make sure that four bytes exist at off.
std::uint32_t Be32(std::string_view b, std::size_t off) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[off])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[off + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[off + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[off + 3]));
}

// Picks whichever of left, above and upper left is nearest to a + b - c. Ties go to a, then b, and
// the decoder must keep that order to match the encoder. With 10, 20 and 15 the estimate is 15, so
// c is chosen.
int Paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

std::optional<Thumb> MakeThumb(std::string_view png) {
  // 33 bytes are the 8-byte signature plus a complete IHDR chunk of 25.
  if (png.size() < 33 || png.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) return std::nullopt;
  std::size_t pos = 8;
  std::uint32_t width = 0, height = 0;
  int channels = 0;
  std::string idat;
  // A chunk has 12 bytes around its body: length, type and checksum, four each.
  while (pos + 12 <= png.size()) {
    std::uint32_t len = Be32(png, pos);
    std::string_view type = png.substr(pos + 4, 4);
    if (pos + 12ull + len > png.size()) return std::nullopt;
    std::string_view body = png.substr(pos + 8, len);
    if (type == "IHDR") {
      if (len < 13) return std::nullopt;
      width = Be32(body, 0);
      height = Be32(body, 4);
      int depth = static_cast<unsigned char>(body[8]), colour = static_cast<unsigned char>(body[9]);
      int interlace = static_cast<unsigned char>(body[12]);
      if (depth != 8 || interlace != 0 || (colour != 2 && colour != 6)) return std::nullopt;
      channels = colour == 6 ? 4 : 3;
      if (width == 0 || height == 0 || width > 8192 || height > 8192) return std::nullopt;
    } else if (type == "IDAT") {
      // The IDAT chunks are pieces of one zlib stream and can be split anywhere, so they are
      // joined before inflating.
      idat.append(body);
    } else if (type == "IEND") {
      break;
    }
    pos += 12 + len;
  }
  if (!channels || idat.empty()) return std::nullopt;
  std::string raw;
  try {
    raw = ZlibDecompress(idat);
  } catch (const std::exception&) { return std::nullopt; }
  const std::size_t stride = static_cast<std::size_t>(width) * channels;
  // Each row starts with one filter byte: an RGB row 320 pixels wide takes 961 bytes, not 960.
  if (raw.size() < (stride + 1) * height) return std::nullopt;

  // The row above the first one counts as zeros, which is how prev starts.
  std::vector<std::uint8_t> img(stride * height), prev(stride, 0);
  for (std::uint32_t y = 0; y < height; ++y) {
    int filter = static_cast<unsigned char>(raw[y * (stride + 1)]);
    const auto* in = reinterpret_cast<const std::uint8_t*>(raw.data()) + y * (stride + 1) + 1;
    std::uint8_t* row = img.data() + y * stride;
    for (std::size_t x = 0; x < stride; ++x) {
      // The left neighbour is the same channel one pixel back, hence the step of channels and not
      // 1.
      int a = x >= static_cast<std::size_t>(channels) ? row[x - channels] : 0;
      int b = prev[x];
      int c = x >= static_cast<std::size_t>(channels) ? prev[x - channels] : 0;
      int v = in[x];
      switch (filter) {
        case 0: break;
        case 1: v += a; break;
        case 2: v += b; break;
        case 3: v += (a + b) / 2; break;
        case 4: v += Paeth(a, b, c); break;
        default: return std::nullopt;
      }
      // Filters work modulo 256, so the cast is part of the decoding: 200 + 100 is stored as 44.
      row[x] = static_cast<std::uint8_t>(v);
    }
    std::copy(row, row + stride, prev.begin());
  }

  Thumb t;
  std::array<float, Thumb::kW * Thumb::kH> count{};
  for (std::uint32_t y = 0; y < height; ++y) {
    // Scales the row to the grid: in a 240-row image, rows 0 to 9 go to cell row 0 and row 239 to
    // 23.
    int ty = static_cast<int>(static_cast<std::uint64_t>(y) * Thumb::kH / height);
    for (std::uint32_t x = 0; x < width; ++x) {
      int tx = static_cast<int>(static_cast<std::uint64_t>(x) * Thumb::kW / width);
      const std::uint8_t* p = img.data() + y * stride + x * channels;
      float alpha = channels == 4 ? p[3] / 255.0f : 1.0f;
      int cell = ty * Thumb::kW + tx;
      for (int k = 0; k < 3; ++k) t.rgb[cell * 3 + k] += p[k] * alpha + 255.0f * (1.0f - alpha);
      count[cell] += 1;
    }
  }
  // An image smaller than the grid leaves some cells without pixels; dividing those by 1 keeps
  // them at 0 instead of NaN.
  for (int cell = 0; cell < Thumb::kW * Thumb::kH; ++cell)
    for (int k = 0; k < 3; ++k) t.rgb[cell * 3 + k] /= count[cell] > 0 ? count[cell] : 1;
  return t;
}

float ThumbDistance(const Thumb& a, const Thumb& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::fabs(a.rgb[i] - b.rgb[i]);
  return static_cast<float>(sum / a.rgb.size());
}

}  // namespace qbtools
