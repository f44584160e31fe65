// WAV writing and reading with explicit little-endian fields.
#include "wav.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace sfx {
namespace {

void Put16(std::string& b, std::uint32_t v) {
  b.push_back(static_cast<char>(v & 0xff));
  b.push_back(static_cast<char>((v >> 8) & 0xff));
}
// Low half first, so the four bytes come out little-endian: 0x01020304 is stored as 04 03 02 01.
void Put32(std::string& b, std::uint32_t v) {
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}
// The cast to uint8 comes first because char may be signed, and a byte such as 0xff would
// otherwise spread ones over the upper bits. There is no bounds check here; callers make sure that
// at + 1 lies inside b.
std::uint32_t Get16(const std::string& b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8);
}
std::uint32_t Get32(const std::string& b, std::size_t at) { return Get16(b, at) | (Get16(b, at + 2) << 16); }

}  // namespace

bool WriteWav(const std::string& path, int rate, const std::vector<std::int16_t>& pcm, std::string& error) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::string b;
  b.reserve(44 + dataBytes);
  b += "RIFF";
  // The RIFF size leaves out its own 8-byte header, hence 36 of the 44 header bytes. Two samples
  // give dataBytes = 4, a RIFF size of 40 and a file of 48 bytes.
  Put32(b, 36 + dataBytes);
  b += "WAVE";
  b += "fmt ";
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, static_cast<std::uint32_t>(rate));
  Put32(b, static_cast<std::uint32_t>(rate) * 2);  // byte rate
  Put16(b, 2);                                     // block align
  Put16(b, 16);                                    // bits per sample
  b += "data";
  Put32(b, dataBytes);
  for (std::int16_t s : pcm) Put16(b, static_cast<std::uint16_t>(s));

  std::error_code ec;
  const std::filesystem::path target(path);
  // An error here is not reported on its own; if the folder is still missing, opening the
  // temporary file fails and gives the message.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  const std::string tmp = path + ".tmp";
  {
    // The surrounding block closes the stream before the rename, which Windows may refuse for an
    // open file.
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) {
      error = "cannot open " + tmp;
      return false;
    }
    f.write(b.data(), static_cast<std::streamsize>(b.size()));
    if (!f) {
      error = "cannot write " + tmp;
      return false;
    }
  }
  std::filesystem::rename(tmp, target, ec);
  if (ec) {
    error = "cannot rename " + tmp + ": " + ec.message();
    // Reuses `ec`, so the message has to be built before this call.
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

bool ReadWav(const std::string& path, Wav& out, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot open " + path;
    return false;
  }
  const std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  // Rejects truncated files as well as files with extra bytes after the RIFF data.
  if (Get32(b, 4) + 8 != b.size()) {
    error = "RIFF size does not match the file size";
    return false;
  }
  bool haveFmt = false;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id = b.substr(at, 4);
    const std::uint32_t size = Get32(b, at + 4);
    const std::size_t body = at + 8;
    // Every later read inside the chunk relies on this check to stay within b.
    if (body + size > b.size()) {
      error = "chunk '" + id + "' runs past the end";
      return false;
    }
    if (id == "fmt ") {
      // At least 16 bytes are needed because the fields below reach up to body + 15.
      if (size < 16 || Get16(b, body) != 1) {
        error = "fmt chunk is not plain PCM";
        return false;
      }
      // `out` is filled before the values are checked, so after a false return it may hold fields
      // from a rejected file.
      out.channels = static_cast<int>(Get16(b, body + 2));
      out.rate = static_cast<int>(Get32(b, body + 4));
      out.bits = static_cast<int>(Get16(b, body + 14));
      const std::uint32_t align = Get16(b, body + 12);
      // The derived fields must agree with the basic ones: mono at 44100 Hz needs align 2 and a
      // byte rate of 88200. More than one channel is accepted, with the samples left interleaved.
      if (out.bits != 16 || align != static_cast<std::uint32_t>(out.channels) * 2 ||
          Get32(b, body + 8) != static_cast<std::uint32_t>(out.rate) * align) {
        error = "fmt chunk is not consistent 16-bit PCM";
        return false;
      }
      haveFmt = true;
    } else if (id == "data") {
      if (!haveFmt) {
        error = "data chunk before fmt chunk";
        return false;
      }
      // An odd last byte is dropped. Reading ends with the first data chunk, so whatever follows
      // it is not examined.
      out.samples.resize(size / 2);
      for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = static_cast<std::int16_t>(Get16(b, body + 2 * i));
      return true;
    }
    // RIFF pads odd-sized chunks to an even length: a size of 5 advances by 6 bytes.
    at = body + size + (size & 1);
  }
  error = "no data chunk";
  return false;
}

}  // namespace sfx
