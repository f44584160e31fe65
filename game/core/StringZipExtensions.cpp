#include "game/core/StringZipExtensions.h"

#include <zlib.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace qb {

std::vector<uint8_t> StringZipExtensions::Compress(const std::string& text) {
    z_stream zs{};
    std::vector<uint8_t> out;
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        Log::Error("StringZipExtensions.Compress: deflateInit2 failed");
        return out;
    }
    out.resize(deflateBound(&zs, uLong(text.size())) + 32);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = uInt(text.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        Log::Error("StringZipExtensions.Compress: deflate failed");
        out.clear();
    }
    return out;
}

namespace {
// One inflater per thread, reset between streams: the bank opens dozens of files at start and
// setting up zlib's window each time costs as much as inflating a small file.
struct Inflater {
    z_stream zs{};
    bool ready = false;
    Inflater() { ready = inflateInit2(&zs, 16 + MAX_WBITS) == Z_OK; }
    ~Inflater() {
        if (ready) inflateEnd(&zs);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
};
}  // namespace

std::optional<std::string> StringZipExtensions::Gunzip(const uint8_t* data, size_t size, std::string* error,
                                                       size_t maxOut) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (size < 18) return fail("too short for a gzip stream");
    thread_local Inflater inflater;
    if (!inflater.ready) return fail("inflateInit2 failed");
    z_stream& zs = inflater.zs;
    if (inflateReset(&zs) != Z_OK) return fail("inflateReset failed");

    // The trailer's size field (of the last member) is a good first guess for the output; a
    // figure deflate could not reach is ignored.
    const uint32_t guess = uint32_t(data[size - 4]) | uint32_t(data[size - 3]) << 8 | uint32_t(data[size - 2]) << 16 |
                           uint32_t(data[size - 1]) << 24;
    const bool plausible = guess <= size * 1100 && guess <= maxOut;
    std::string out;
    out.resize(std::min((plausible ? size_t(guess) : size * 4), maxOut) + 1);
    size_t consumed = 0;
    size_t produced = 0;
    for (;;) {
        zs.next_in = const_cast<Bytef*>(data + consumed);
        zs.avail_in = uInt(std::min<size_t>(size - consumed, UINT32_MAX));
        if (produced == out.size()) {
            // One byte of room past the limit tells a stream that ends there from a longer one.
            if (produced > maxOut) return fail("inflates to more than " + std::to_string(maxOut) + " bytes");
            out.resize(std::min(out.size() * 2, maxOut + 1));
        }
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        zs.avail_out = uInt(std::min<size_t>(out.size() - produced, UINT32_MAX));
        const uInt inBefore = zs.avail_in, outBefore = zs.avail_out;
        const int rc = inflate(&zs, Z_NO_FLUSH);
        consumed += inBefore - zs.avail_in;
        produced += outBefore - zs.avail_out;
        if (rc == Z_STREAM_END) {
            // Another member may follow (what gunzip accepts); trailing zero padding ends it.
            size_t rest = consumed;
            while (rest < size && data[rest] == 0) ++rest;
            if (rest >= size) break;
            if (inflateReset(&zs) != Z_OK) return fail("inflateReset failed");
            consumed = rest;
            continue;
        }
        if (rc == Z_BUF_ERROR && zs.avail_out == 0) continue;  // more room needed
        if (rc != Z_OK) return fail(zs.msg ? zs.msg : (rc == Z_BUF_ERROR ? "truncated gzip stream" : "inflate failed"));
        if (consumed >= size && zs.avail_out != 0) return fail("truncated gzip stream");
    }
    if (produced > maxOut) return fail("inflates to more than " + std::to_string(maxOut) + " bytes");
    out.resize(produced);
    return out;
}

std::string StringZipExtensions::DecompressToString(const std::vector<uint8_t>& bytes) {
    std::string error;
    auto text = Gunzip(bytes.data(), bytes.size(), &error);
    if (!text) {
        Log::Error("StringZipExtensions.DecompressToString: " + error);
        return {};
    }
    return std::move(*text);
}

std::vector<uint8_t> StringZipExtensions::ReadAllBytes(std::istream& reader) {
    std::vector<uint8_t> all;
    char chunk[4096];
    while (reader) {
        reader.read(chunk, sizeof chunk);
        const std::streamsize n = reader.gcount();
        if (n <= 0) break;
        all.insert(all.end(), chunk, chunk + n);
    }
    return all;
}

}  // namespace qb
