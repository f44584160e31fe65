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

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(const uint8_t* d, size_t n) { return n >= 8 && std::memcmp(d, kPngSignature, 8) == 0; }
bool IsWebP(const uint8_t* d, size_t n) {
    return n >= 12 && std::memcmp(d, "RIFF", 4) == 0 && std::memcmp(d + 8, "WEBP", 4) == 0;
}

std::string TooBig(uint64_t w, uint64_t h) {
    return "declares " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " +
           std::to_string(kMaxImagePixels);
}

std::string CheckPng(const uint8_t* d, size_t n) {
    size_t pos = 8;
    bool first = true;
    while (true) {
        if (n - pos < 12) return "PNG cut off inside a chunk at byte " + std::to_string(pos);
        const uint32_t len = Be32(d + pos);
        const uint8_t* type = d + pos + 4;
        if (len > 0x7FFFFFFFu || len > n - pos - 12)
            return "PNG chunk at byte " + std::to_string(pos) + " runs past the end of the file";
        const uint32_t crc = uint32_t(crc32(crc32(0, nullptr, 0), type, uInt(len + 4)));
        if (crc != Be32(d + pos + 8 + len)) return "PNG chunk at byte " + std::to_string(pos) + " has a bad CRC";
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || len != 13) return "PNG does not start with its header";
            const uint64_t w = Be32(type + 4), h = Be32(type + 8);
            if (w == 0 || h == 0) return "PNG declares an empty picture";
            if (w * h > kMaxImagePixels) return "PNG " + TooBig(w, h);
            first = false;
        }
        pos += 12 + size_t(len);
        if (std::memcmp(type, "IEND", 4) == 0) return std::string();
    }
}

std::string CheckWebP(const uint8_t* d, size_t n) {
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
        pos += 8 + len + (len & 1);
    }
    if (!image) return "WebP holds no picture";
    WebPBitstreamFeatures f;
    if (WebPGetFeatures(d, n, &f) != VP8_STATUS_OK) return "WebP header cannot be read";
    if (uint64_t(f.width) * uint64_t(f.height) > kMaxImagePixels) return "WebP " + TooBig(f.width, f.height);
    return std::string();
}

}  // namespace

std::string CheckImageStructure(const uint8_t* data, size_t size) {
    if (IsPng(data, size)) return CheckPng(data, size);
    if (IsWebP(data, size)) return CheckWebP(data, size);
    return std::string();
}

std::shared_ptr<PixelImage> DecodeWebP(const std::vector<uint8_t>& bytes, std::string* error) {
    std::string why = IsWebP(bytes.data(), bytes.size()) ? CheckWebP(bytes.data(), bytes.size()) : "not a WebP file";
    if (!why.empty()) {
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
    if (IsWebP(bytes.data(), bytes.size())) return DecodeWebP(bytes, error);
    if (std::string why = CheckImageStructure(bytes.data(), bytes.size()); !why.empty()) {
        if (error) *error = why;
        return nullptr;
    }
    sdl::InitImage();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
        if (error) *error = IMG_GetError();
        return nullptr;
    }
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
    for (int y = 0; y < conv->h; ++y)
        std::memcpy(img->rgba.data() + size_t(y) * size_t(conv->w) * 4,
                    static_cast<uint8_t*>(conv->pixels) + size_t(y) * size_t(conv->pitch), size_t(conv->w) * 4);
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    img->id = PixelImage::NextId();
    return img;
}

}  // namespace qb
