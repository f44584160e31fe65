/*
 * Runs whole in-memory buffers through zlib, collecting output in 16 KiB pieces. Both
 * decompressors share one inflate loop and differ only in the windowBits they pass, which select
 * the wrapper zlib expects. Each path out after a successful init, including the throwing ones in
 * the loops, ends the zlib stream first.
 */
#include "tools/common/Gzip.h"

#include <stdexcept>

#include <zlib.h>

namespace qbtools {
namespace {

std::string Inflate(std::string_view data, int windowBits, std::size_t* trailing) {
  z_stream zs{};
  if (inflateInit2(&zs, windowBits) != Z_OK) throw std::runtime_error("zlib: inflateInit2 failed");
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  std::string out;
  char buf[16384];
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      std::string msg = zs.msg ? zs.msg : (rc == Z_BUF_ERROR ? "truncated stream" : "inflate error");
      inflateEnd(&zs);
      throw std::runtime_error("damaged compressed data: " + msg);
    }
    out.append(buf, sizeof buf - zs.avail_out);
    // Input is used up and zlib left room in `buf`, so it has nothing more to give and the end
    // marker never came. A full `buf` may hide pending output, so that case goes round again.
    if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
      inflateEnd(&zs);
      throw std::runtime_error("damaged compressed data: truncated stream");
    }
  }
  // What zlib did not consume lies after the stream; it is reported only on success.
  if (trailing) *trailing = zs.avail_in;
  inflateEnd(&zs);
  return out;
}

}  // namespace

std::string GzipCompress(std::string_view data) {
  z_stream zs{};
  // windowBits 15 + 16 asks zlib for a gzip wrapper instead of a zlib one.
  if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("zlib: deflateInit2 failed");
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  std::string out;
  char buf[16384];
  int rc;
  do {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    // All input is supplied at once, so Z_FINISH applies from the first call; Z_OK just means
    // `buf` filled up and another round is needed.
    rc = deflate(&zs, Z_FINISH);
    if (rc == Z_STREAM_ERROR) {
      deflateEnd(&zs);
      throw std::runtime_error("zlib: deflate failed");
    }
    out.append(buf, sizeof buf - zs.avail_out);
  } while (rc != Z_STREAM_END);
  deflateEnd(&zs);
  return out;
}

std::string GzipDecompress(std::string_view data, std::size_t* trailing) { return Inflate(data, 31, trailing); }

std::string ZlibDecompress(std::string_view data) { return Inflate(data, 15, nullptr); }

}  // namespace qbtools
