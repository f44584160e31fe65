#include "engine/render/ImageDecode.h"

#include <SDL.h>
#include <SDL_image.h>
#include <webp/decode.h>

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

std::shared_ptr<PixelImage> DecodeWebP(const std::vector<uint8_t>& bytes, std::string* error) {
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

static bool LooksLikeWebP(const std::vector<uint8_t>& b) {
    return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WEBP", 4) == 0;
}

std::shared_ptr<PixelImage> DecodeImage(const std::vector<uint8_t>& bytes, std::string* error) {
    if (bytes.empty()) {
        if (error) *error = "empty data";
        return nullptr;
    }
    if (LooksLikeWebP(bytes)) return DecodeWebP(bytes, error);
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
