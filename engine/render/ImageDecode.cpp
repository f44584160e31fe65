/*
 * Checks that PNG, JPEG and WebP data is structurally whole, reads picture sizes from headers, and
 * decodes to tightly packed RGBA rows, top row first. Structure checks return an empty string for
 * success and a reason otherwise. DecodeImage sends WebP to libwebp and the other two formats
 * through SDL_image, in each case after the matching check. The checks trust their caller to have
 * matched the signature, since they start reading behind it.
 */
#include "engine/render/ImageDecode.h"

#include <SDL.h>
#include <SDL_image.h>
#include <webp/decode.h>

#include <zlib.h>

#include <cstring>

#include "engine/render/SdlSupport.h"

namespace qb {

static const char* WebPStatusName(VP8StatusCode c) {
    switch (c) {
        case VP8_STATUS_OK: return "VP8_STATUS_OK";
        case VP8_STATUS_OUT_OF_MEMORY: return "VP8_STATUS_OUT_OF_MEMORY";
        case VP8_STATUS_INVALID_PARAM: return "VP8_STATUS_INVALID_PARAM";
        case VP8_STATUS_BITSTREAM_ERROR: return "VP8_STATUS_BITSTREAM_ERROR";
        case VP8_STATUS_UNSUPPORTED_FEATURE: return "VP8_STATUS_UNSUPPORTED_FEATURE";
        case VP8_STATUS_SUSPENDED: return "VP8_STATUS_SUSPENDED";
        case VP8_STATUS_USER_ABORT: return "VP8_STATUS_USER_ABORT";
        case VP8_STATUS_NOT_ENOUGH_DATA: return "VP8_STATUS_NOT_ENOUGH_DATA";
    }
    return "VP8_STATUS_UNKNOWN";
}

namespace {

// Built from single bytes, so the result does not depend on the host's byte order or on alignment.
// PNG stores numbers big-endian, RIFF little-endian.
uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(const uint8_t* d, size_t n) { return n >= 8 && std::memcmp(d, kPngSignature, 8) == 0; }
bool IsWebP(const uint8_t* d, size_t n) {
    // Bytes 4 to 7 hold the RIFF size, which varies, so only the tags on both sides are compared.
    return n >= 12 && std::memcmp(d, "RIFF", 4) == 0 && std::memcmp(d + 8, "WEBP", 4) == 0;
}

std::string TooBig(uint64_t w, uint64_t h) {
    return "declares " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " +
           std::to_string(kMaxImagePixels);
}

// Walks chunk by chunk up to IEND. The signature guarantees n >= 8 and every accepted chunk ends
// inside the buffer, so pos never exceeds n and n - pos cannot wrap.
std::string CheckPng(const uint8_t* d, size_t n) {
    size_t pos = 8;
    bool first = true;
    while (true) {
        // 12 bytes are the smallest chunk: length, type and CRC of four bytes each, with no data.
        if (n - pos < 12) return "PNG cut off inside a chunk at byte " + std::to_string(pos);
        const uint32_t len = Be32(d + pos);
        const uint8_t* type = d + pos + 4;
        // Compares against the space left instead of adding to pos, so a huge length cannot
        // overflow. It must come before the CRC, which reads len bytes.
        if (len > 0x7FFFFFFFu || len > n - pos - 12)
            return "PNG chunk at byte " + std::to_string(pos) + " runs past the end of the file";
        // A PNG CRC covers the type and the data but not the length field, hence len + 4 bytes
        // from type.
        const uint32_t crc = uint32_t(crc32(crc32(0, nullptr, 0), type, uInt(len + 4)));
        if (crc != Be32(d + pos + 8 + len)) return "PNG chunk at byte " + std::to_string(pos) + " has a bad CRC";
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || len != 13) return "PNG does not start with its header";
            // Widened to 64 bits so that the product of two 32-bit sizes cannot wrap below the
            // limit.
            const uint64_t w = Be32(type + 4), h = Be32(type + 8);
            if (w == 0 || h == 0) return "PNG declares an empty picture";
            if (w * h > kMaxImagePixels) return "PNG " + TooBig(w, h);
            first = false;
        }
        pos += 12 + size_t(len);
        // Bytes after IEND are not looked at.
        if (std::memcmp(type, "IEND", 4) == 0) return std::string();
    }
}

bool IsJpeg(const uint8_t* d, size_t n) { return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF; }

// The frame header's size, before the decoder allocates for it; markers must stay in the buffer.
std::string CheckJpeg(const uint8_t* d, size_t n) {
    // Starts behind the two-byte start-of-image marker.
    size_t pos = 2;
    while (pos + 4 <= n) {
        if (d[pos] != 0xFF) return "JPEG marker expected at byte " + std::to_string(pos);
        const uint8_t marker = d[pos + 1];
        if (marker == 0xFF) {
            ++pos;  // fill byte
            continue;
        }
        // These markers stand alone, with no length field to read.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;
            continue;
        }
        const size_t len = size_t(d[pos + 2]) << 8 | d[pos + 3];
        // The length counts its own two bytes, so a value below 2 is malformed. The upper bound
        // keeps the next pos within the buffer.
        if (len < 2 || len > n - pos - 2) return "JPEG segment at byte " + std::to_string(pos) + " runs past the end";
        // C0 to CF are frame headers, except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // coding conditions).
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Length, precision, height and width take 2 + 1 + 2 + 2 = 7 bytes; together with the
            // bound above this keeps d[pos + 8] inside the buffer.
            if (len < 7) return "JPEG frame header is too short";
            const uint64_t h = uint64_t(d[pos + 5]) << 8 | d[pos + 6], w = uint64_t(d[pos + 7]) << 8 | d[pos + 8];
            if (w == 0 || h == 0) return "JPEG declares an empty picture";
            if (w * h > kMaxImagePixels) return "JPEG " + TooBig(w, h);
            return std::string();
        }
        pos += 2 + len;
    }
    return "JPEG has no frame header";
}

std::string CheckWebP(const uint8_t* d, size_t n) {
    // The stored RIFF size leaves out the tag and the size field itself, 8 bytes. The sum is made
    // in 64 bits so it cannot wrap.
    const uint64_t riffEnd = uint64_t(Le32(d + 4)) + 8;
    if (riffEnd > n) return "WebP cut off: " + std::to_string(n) + " of " + std::to_string(riffEnd) + " bytes";
    bool image = false;
    for (uint64_t pos = 12; pos < riffEnd;) {
        if (riffEnd - pos < 8) return "WebP cut off inside a chunk header";
        const uint64_t len = Le32(d + pos + 4);
        if (len + (len & 1) > riffEnd - pos - 8)
            return "WebP chunk at byte " + std::to_string(pos) + " runs past the end";
        if (std::memcmp(d + pos, "VP8 ", 4) == 0 || std::memcmp(d + pos, "VP8L", 4) == 0 ||
            std::memcmp(d + pos, "VP8X", 4) == 0)
            image = true;
        // RIFF pads odd chunks to an even length: a 5-byte payload moves pos by 8 + 5 + 1 = 14.
        pos += 8 + len + (len & 1);
    }
    if (!image) return "WebP holds no picture";
    WebPBitstreamFeatures f;
    if (WebPGetFeatures(d, n, &f) != VP8_STATUS_OK) return "WebP header cannot be read";
    if (uint64_t(f.width) * uint64_t(f.height) > kMaxImagePixels) return "WebP " + TooBig(f.width, f.height);
    return std::string();
}

}  // namespace

// width and height are written only on success. For a PNG the first 24 bytes are enough, since
// neither the CRC nor later chunks are checked here.
bool ReadImageSize(const uint8_t* d, size_t n, int& width, int& height) {
    uint64_t w = 0, h = 0;
    if (IsPng(d, n)) {
        if (n < 24 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
        w = Be32(d + 16);
        h = Be32(d + 20);
    } else if (IsWebP(d, n)) {
        WebPBitstreamFeatures f;
        if (WebPGetFeatures(d, n, &f) != VP8_STATUS_OK) return false;
        w = uint64_t(f.width);
        h = uint64_t(f.height);
    } else if (IsJpeg(d, n)) {
        // The same walk as the structure check, which stops at the frame header.
        if (!CheckJpeg(d, n).empty()) return false;
        // CheckJpeg has passed, so a frame header with a non-zero size exists and every step up to
        // it stays in the buffer.
        for (size_t pos = 2; pos + 9 <= n;) {
            const uint8_t marker = d[pos + 1];
            if (marker == 0xFF) {
                ++pos;
                continue;
            }
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                pos += 2;
                continue;
            }
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                h = uint64_t(d[pos + 5]) << 8 | d[pos + 6];
                w = uint64_t(d[pos + 7]) << 8 | d[pos + 8];
                break;
            }
            pos += 2 + (size_t(d[pos + 2]) << 8 | d[pos + 3]);
        }
    }
    // Unrecognised formats also end here, with both sizes still 0. The pixel limit keeps the two
    // conversions to int in range.
    if (w == 0 || h == 0 || w * h > kMaxImagePixels) return false;
    width = int(w);
    height = int(h);
    return true;
}

std::string CheckImageStructure(const uint8_t* data, size_t size) {
    if (IsPng(data, size)) return CheckPng(data, size);
    if (IsWebP(data, size)) return CheckWebP(data, size);
    if (IsJpeg(data, size)) return CheckJpeg(data, size);
    // The image library would guess among many more formats (SVG, TGA, ...): none of ours.
    return "not a PNG, JPEG or WebP picture";
}

std::shared_ptr<PixelImage> DecodeWebP(const std::vector<uint8_t>& bytes, std::string* error) {
    std::string why = IsWebP(bytes.data(), bytes.size()) ? CheckWebP(bytes.data(), bytes.size()) : "not a WebP file";
    if (!why.empty()) {
        // Reported under a decoder status name, with the precise reason in brackets, so callers
        // can look for the status alone.
        if (error) *error = std::string("VP8_STATUS_BITSTREAM_ERROR (") + why + ")";
        return nullptr;
    }
    WebPBitstreamFeatures f;
    VP8StatusCode st = WebPGetFeatures(bytes.data(), bytes.size(), &f);
    if (st != VP8_STATUS_OK) {
        if (error) *error = WebPStatusName(st);
        return nullptr;
    }
    auto img = std::make_shared<PixelImage>();
    img->width = f.width;
    img->height = f.height;
    // The check has capped the pixel count, so this asks for at most 4096 * 4096 * 4 = 67108864
    // bytes.
    img->rgba.resize(size_t(f.width) * size_t(f.height) * 4);
    if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), img->rgba.data(), img->rgba.size(), f.width * 4)) {
        if (error) *error = WebPStatusName(VP8_STATUS_BITSTREAM_ERROR);
        return nullptr;
    }
    img->id = PixelImage::NextId();
    return img;
}

std::shared_ptr<PixelImage> DecodeImage(const std::vector<uint8_t>& bytes, std::string* error) {
    if (bytes.empty()) {
        if (error) *error = "empty data";
        return nullptr;
    }
    // WebP leaves before the general check, because DecodeWebP runs the same check itself.
    if (IsWebP(bytes.data(), bytes.size())) return DecodeWebP(bytes, error);
    if (std::string why = CheckImageStructure(bytes.data(), bytes.size()); !why.empty()) {
        if (error) *error = why;
        return nullptr;
    }
    sdl::InitImage();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The type is named so that SDL_image does not guess it. The 1 has it release the stream
    // whether or not loading succeeds.
    SDL_Surface* s = rw ? IMG_LoadTyped_RW(rw, 1, IsPng(bytes.data(), bytes.size()) ? "PNG" : "JPG") : nullptr;
    if (!s) {
        if (error) *error = IMG_GetError();
        return nullptr;
    }
    // RGBA32 means the bytes R, G, B, A in memory order on any host, which is the layout rgba
    // holds.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!conv) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    auto img = std::make_shared<PixelImage>();
    img->width = conv->w;
    img->height = conv->h;
    img->rgba.resize(size_t(conv->w) * size_t(conv->h) * 4);
    SDL_LockSurface(conv);
    // Copied row by row because a surface's pitch may be wider than its pixels, while rgba has no
    // padding.
    for (int y = 0; y < conv->h; ++y)
        std::memcpy(img->rgba.data() + size_t(y) * size_t(conv->w) * 4,
                    static_cast<uint8_t*>(conv->pixels) + size_t(y) * size_t(conv->pitch), size_t(conv->w) * 4);
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    img->id = PixelImage::NextId();
    return img;
}

}  // namespace qb
