/*
 * Draws the engine's canvases each frame with SDL, into a window or into a memory surface.
 * DrawFrame clears the target, walks each canvas tree depth first, passes components to the
 * matching draw method and ends by trimming the caches. Quads collect in one batch, which is sent
 * when the texture or the clip changes. Off-screen, solid rectangles and pixel-aligned text are
 * written straight into the surface, and the batch must be sent before that to keep the painting
 * order. Textures, rasterised text and text layouts live on between frames.
 */
#include "engine/render/Renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/FillGeometry.h"
#include "engine/render/Fonts.h"
#include "engine/render/SdlSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Widgets.h"

namespace qb {

namespace {

SDL_Color ToSdl(Color c) {
    // Clamps, then rounds to nearest: 0.5 gives 127.5 and becomes 128.
    auto b = [](float v) { return Uint8(std::lround(Clamp01(v) * 255.f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Axis-aligned, unrotated and at the canvas scale: text can sit on whole pixels.
bool IsPixelAligned(const Affine& m, float scale) {
    // The vertical factor is compared with -scale because canvas y runs up and screen y runs down.
    // The tolerance grows with the scale but never drops below 1e-4.
    float eps = 1e-4f * std::max(1.f, scale);
    return std::fabs(m.b) < eps && std::fabs(m.c) < eps && std::fabs(m.a - scale) < eps && std::fabs(m.d + scale) < eps;
}

}  // namespace

// ---- creation ----

std::unique_ptr<Renderer> Renderer::CreateWindowed(const std::string& title, int w, int h, std::string* error) {
    if (!sdl::InitVideo(false)) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // Owned from the start, so each early return below releases the window through the destructor.
    std::unique_ptr<Renderer> r(new Renderer());
    r->window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
    if (!r->window_) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r->renderer_) {
        Log::Warning(std::string("Renderer: no accelerated renderer (") + SDL_GetError() + "), drawing in software");
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r->renderer_) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // SDL_RENDER_DRIVER=software, or no accelerated driver at all.
    SDL_RendererInfo info;
    // software_ is taken from the renderer actually obtained, not from the one asked for; AddQuad
    // and AddFan cut textured shapes into patches when it is set.
    if (SDL_GetRendererInfo(r->renderer_, &info) == 0) r->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int w, int h, std::string* error) {
    sdl::InitVideo(true);  // not needed for drawing; keeps SDL away from any display
    std::unique_ptr<Renderer> r(new Renderer());
    if (!r->MakeSoftware(w, h, error)) return nullptr;
    return r;
}

// Leaves surface_ and renderer_ both set or both null. ARGB8888 is not a free choice: the direct
// paths and PixelAt treat each pixel as one 32-bit word with alpha in the top byte. Sizes below 1
// become 1.
bool Renderer::MakeSoftware(int w, int h, std::string* error) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        if (error) *error = SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        if (error) *error = SDL_GetError();
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        return false;
    }
    software_ = true;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

// Textures go before the renderer they belong to, and the renderer before the surface or window it
// draws on.
Renderer::~Renderer() {
    ClearTextCache();
    for (auto& [id, e] : images_) SDL_DestroyTexture(e.tex);
    images_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
}

bool Renderer::ResizeOffscreen(int w, int h) {
    if (window_) return false;
    // The same size keeps the renderer, the caches and the pixels already drawn.
    if (surface_ && surface_->w == w && surface_->h == h) return true;
    // Software textures belong to their renderer, so they go with it.
    ClearTextCache();
    for (auto& [id, e] : images_) SDL_DestroyTexture(e.tex);
    images_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    // Cleared before the new attempt, so a failure leaves a null renderer_, which DrawFrame,
    // OutputSize and Capture test for.
    renderer_ = nullptr;
    surface_ = nullptr;
    std::string err;
    if (!MakeSoftware(w, h, &err)) {
        Log::Error("Renderer: cannot make an off-screen surface: " + err);
        return false;
    }
    return true;
}

void Renderer::OutputSize(int& w, int& h) const {
    w = h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
}

// texts_ entries hold iterators into lru_, and textBytes_ is the sum of their sizes, so the three
// are reset together.
void Renderer::ClearTextCache() {
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t.tex);
    texts_.clear();
    lru_.clear();
    textBytes_ = 0;
    layouts_.clear();
}

// ---- caches ----

void Renderer::SweepImages() {
    // Textures of pictures nobody holds any more go as soon as pictures have gone (a scene left),
    // before this frame uploads the new ones.
    const size_t alive = PixelImage::Alive();
    // A drop in the count triggers the sweep at once. When as many pictures arrive as leave, the
    // count does not show it, and the sweep every 60 frames collects those.
    if (alive < imagesAliveSeen_ || stats_.frames % 60 == 0) {
        for (auto it = images_.begin(); it != images_.end();) {
            if (it->second.image.expired()) {
                SDL_DestroyTexture(it->second.tex);
                it = images_.erase(it);
            } else {
                ++it;
            }
        }
    }
    imagesAliveSeen_ = alive;
}

SDL_Texture* Renderer::ImageTexture(const std::shared_ptr<PixelImage>& img) {
    if (!img || img->width <= 0 || img->height <= 0) return nullptr;
    // Keyed by picture id. A hit needs a living owner; an expired entry is uploaded again and
    // replaced below.
    if (auto it = images_.find(img->id); it != images_.end() && !it->second.image.expired()) return it->second.tex;
    // A picture from a file is decoded here, on its first draw, and its pixels go once uploaded:
    // the texture is the one copy kept.
    if (!img->EnsurePixels()) return nullptr;
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img->width, img->height);
    if (!tex) {
        Log::Error(std::string("Renderer: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    // Converted to the texture's own format, because SDL_UpdateTexture copies bytes without
    // converting them.
    std::vector<uint8_t> argb(img->rgba.size());
    SDL_ConvertPixels(img->width, img->height, SDL_PIXELFORMAT_RGBA32, img->rgba.data(), img->width * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), img->width * 4);
    SDL_UpdateTexture(tex, nullptr, argb.data(), img->width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    // An expired entry under the same id still owns its texture, which would leak once the entry
    // is overwritten.
    if (auto it = images_.find(img->id); it != images_.end()) SDL_DestroyTexture(it->second.tex);
    images_[img->id] = {img, tex};
    stats_.imagesUploaded++;
    // If the texture is lost later, as in ResizeOffscreen, the next draw goes through EnsurePixels
    // again.
    img->DropPixels();
    return tex;
}

// Returns the cached picture of a text in a face, rasterising it on a miss; null for empty text or
// a failure. The pointer leads into texts_, whose entries are removed in EndFrame and
// ClearTextCache, so it must not be kept beyond the frame.
Renderer::TextTexture* Renderer::TextTextureFor(FontFace* face, const std::string& text) {
    if (!face || !face->font || text.empty()) return nullptr;
    // The face id comes first as a fixed number of raw bytes, so two different pairs of face and
    // text cannot form the same key. Size and style need no place in it, since each has its own
    // face.
    keyScratch_.assign(reinterpret_cast<const char*>(&face->id), sizeof face->id);
    keyScratch_ += text;
    if (auto it = texts_.find(keyScratch_); it != texts_.end()) {
        // Moves the entry to the front without copying, and the iterator stored in it stays valid.
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        return &it->second;
    }
    // White glyphs: the vertex colour tints them, so one texture serves every colour.
    SDL_Surface* s = TTF_RenderUTF8_Blended(face->font, text.c_str(), SDL_Color{255, 255, 255, 255});
    stats_.textRasterized++;
    if (!s) return nullptr;
    TextTexture t;
    t.w = s->w;
    t.h = s->h;
    // Off-screen only the alpha of each pixel is kept, as one byte: a 100 x 20 text takes 2000
    // bytes instead of 8000. A texture is made later only if the text is drawn unaligned.
    if (surface_) {
        SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? s
                                : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) {
            t.coverage.resize(size_t(t.w) * size_t(t.h));
            SDL_LockSurface(argb);
            for (int y = 0; y < t.h; ++y) {
                const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                        size_t(y) * size_t(argb->pitch));
                uint8_t* out = &t.coverage[size_t(y) * size_t(t.w)];
                // The colour is white everywhere, so the top byte, alpha, is all that tells the
                // pixels apart.
                for (int x = 0; x < t.w; ++x) out[x] = uint8_t(row[x] >> 24);
            }
            SDL_UnlockSurface(argb);
            if (argb != s) SDL_FreeSurface(argb);
        }
        t.bytes = t.coverage.size();
    } else {
        t.tex = SDL_CreateTextureFromSurface(renderer_, s);
        if (t.tex) SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
        t.bytes = size_t(t.w) * size_t(t.h) * 4;
    }
    SDL_FreeSurface(s);
    // Neither form could be made, so nothing enters the cache and the next draw tries again.
    if (!t.tex && t.coverage.empty()) return nullptr;
    lru_.push_front(keyScratch_);
    t.lru = lru_.begin();
    textBytes_ += t.bytes;
    return &(texts_[keyScratch_] = std::move(t));
}

// Gives off-screen text a texture on demand, for drawing that is rotated or scaled. Coverage 0x80
// becomes the pixel 0x80FFFFFF. The added bytes go into both the entry and the total, so that
// eviction later subtracts exactly what was counted.
SDL_Texture* Renderer::EnsureTexture(TextTexture& t) {
    if (t.tex || t.coverage.empty()) return t.tex;
    std::vector<uint32_t> px(t.coverage.size());
    for (size_t i = 0; i < px.size(); ++i) px[i] = (uint32_t(t.coverage[i]) << 24) | 0xFFFFFFu;
    t.tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.w, t.h);
    if (!t.tex) return nullptr;
    SDL_UpdateTexture(t.tex, nullptr, px.data(), t.w * 4);
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    t.bytes += px.size() * 4;
    textBytes_ += px.size() * 4;
    return t.tex;
}

// ---- off-screen fast paths ----
// SDL's software blending goes pixel by pixel through generic code; a solid rectangle or a run of
// glyph coverage is far cheaper done here, and these are most of what a screen draws.

namespace {
// Divides by 255 with shifts, for products up to 255 * 255. 65025 gives (65025 + 1 + 254) >> 8 =
// 255, and 128 * 255 = 32640 gives (32640 + 1 + 127) >> 8 = 128.
inline uint32_t Div255(uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }
// Source-over blending on one ARGB word. Alpha is treated as a channel whose source value is 255,
// so an opaque target stays opaque: a * 255 + 255 * (255 - a) is always 65025.
inline uint32_t Blend(uint32_t dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    uint32_t da = dst >> 24, dr = (dst >> 16) & 255, dg = (dst >> 8) & 255, db = dst & 255;
    uint32_t ia = 255 - a;
    return (Div255(a * 255 + da * ia) << 24) | (Div255(r * a + dr * ia) << 16) | (Div255(g * a + dg * ia) << 8) |
           Div255(b * a + db * ia);
}
}  // namespace

// Work can wait in two places, this class's batch and SDL's own command queue. Both must reach the
// surface before pixels are written by hand, or shapes drawn earlier would land on top.
void Renderer::BeginDirect() {
    Flush();
    SDL_RenderFlush(renderer_);
}

// Narrows a half-open pixel range to the surface and the current clip; false when nothing is left.
// The top of clips_ is enough, because PushClip has already intersected it with the clips around
// it.
bool Renderer::DirectClip(int& x0, int& y0, int& x1, int& y1) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, surface_->w);
    y1 = std::min(y1, surface_->h);
    if (!clips_.empty()) {
        const SDL_Rect& c = clips_.back();
        x0 = std::max(x0, c.x);
        y0 = std::max(y0, c.y);
        x1 = std::min(x1, c.x + c.w);
        y1 = std::min(y1, c.y + c.h);
    }
    return x0 < x1 && y0 < y1;
}

void Renderer::DirectFill(float fx0, float fy0, float fx1, float fy1, Color c) {
    // Pixels whose centres lie inside.
    int x0 = int(std::ceil(fx0 - 0.5f)), x1 = int(std::ceil(fx1 - 0.5f));
    // For edges 10.2 and 12.6 this gives 10 and 13, so pixels 10, 11 and 12 are filled. Rectangles
    // that share an edge round it the same way and neither overlap nor leave a gap.
    int y0 = int(std::ceil(fy0 - 0.5f)), y1 = int(std::ceil(fy1 - 0.5f));
    if (!DirectClip(x0, y0, x1, y1)) return;
    BeginDirect();
    SDL_Color k = ToSdl(c);
    auto* base = static_cast<uint8_t*>(surface_->pixels);
    // An opaque colour replaces the pixels, so the old ones need not be read.
    if (k.a == 255) {
        uint32_t v = 0xFF000000u | (uint32_t(k.r) << 16) | (uint32_t(k.g) << 8) | k.b;
        for (int y = y0; y < y1; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(base + size_t(y) * size_t(surface_->pitch));
            std::fill(row + x0, row + x1, v);
        }
        return;
    }
    if (k.a == 0) return;
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(base + size_t(y) * size_t(surface_->pitch));
        for (int x = x0; x < x1; ++x) row[x] = Blend(row[x], k.r, k.g, k.b, k.a);
    }
}

void Renderer::DirectCoverage(const TextTexture& t, int x, int y, Color c) {
    int x0 = x, y0 = y, x1 = x + t.w, y1 = y + t.h;
    if (!DirectClip(x0, y0, x1, y1)) return;
    SDL_Color k = ToSdl(c);
    if (k.a == 0) return;
    BeginDirect();
    auto* base = static_cast<uint8_t*>(surface_->pixels);
    const uint32_t cr = k.r, cg = k.g, cb = k.b, ka = k.a;
    // The leading 255 is the source value of the alpha channel; the order matches the lanes of ch
    // below.
    const uint16_t src[4] = {255, uint16_t(cr), uint16_t(cg), uint16_t(cb)};
    for (int py = y0; py < y1; ++py) {
        uint32_t* d = reinterpret_cast<uint32_t*>(base + size_t(py) * size_t(surface_->pitch)) + x0;
        // x0 - x and py - y skip the columns and rows of the glyph that were clipped away on the
        // left and at the top.
        const uint8_t* cov = &t.coverage[size_t(py - y) * size_t(t.w) + size_t(x0 - x)];
        int n = x1 - x0, i = 0;
        // Glyph rows are mostly empty: step over blank groups of eight, blend the others in
        // sixteen-bit lanes without branching (coverage 0 leaves a pixel as it was).
        for (; i + 8 <= n; i += 8) {
            uint64_t eight;
            // memcpy reads the eight bytes at once without requiring them to be aligned.
            std::memcpy(&eight, cov + i, 8);
            if (eight == 0) continue;
            uint16_t a[8], ia[8], ch[4][8];
            for (int j = 0; j < 8; ++j) {
                // Coverage times colour alpha is at most 65025 and fits sixteen bits. Coverage 128
                // with alpha 128 gives 16384, then 64.
                uint16_t m = uint16_t(cov[i + j] * ka);
                a[j] = uint16_t((m + 1 + (m >> 8)) >> 8);
                ia[j] = uint16_t(255 - a[j]);
            }
            for (int j = 0; j < 8; ++j) {
                uint32_t v = d[i + j];
                ch[0][j] = uint16_t(v >> 24);
                ch[1][j] = uint16_t((v >> 16) & 255);
                ch[2][j] = uint16_t((v >> 8) & 255);
                ch[3][j] = uint16_t(v & 255);
            }
            for (int c = 0; c < 4; ++c)
                for (int j = 0; j < 8; ++j) {
                    // a and ia add up to 255, so this sum also stays within 65025.
                    uint16_t m = uint16_t(src[c] * a[j] + ch[c][j] * ia[j]);
                    ch[c][j] = uint16_t((m + 1 + (m >> 8)) >> 8);
                }
            for (int j = 0; j < 8; ++j)
                d[i + j] =
                    (uint32_t(ch[0][j]) << 24) | (uint32_t(ch[1][j]) << 16) | (uint32_t(ch[2][j]) << 8) | ch[3][j];
        }
        // The last 0 to 7 pixels go one by one with the same rounding, so there is no visible step
        // where the groups end.
        for (; i < n; ++i)
            if (cov[i]) d[i] = Blend(d[i], cr, cg, cb, Div255(uint32_t(cov[i]) * ka));
    }
}

// True means the rectangle has been dealt with, even if clipping left nothing of it; false tells
// the caller to draw it through the batch. In a window it is false every time, as there is no
// surface to write to.
bool Renderer::FillQuad(const Vec2 p[4], Color c) {
    // Only upright rectangles: corners TL, TR, BR, BL sharing their x and y values.
    if (!surface_ || std::fabs(p[0].y - p[1].y) > 1e-3f || std::fabs(p[2].y - p[3].y) > 1e-3f ||
        std::fabs(p[0].x - p[3].x) > 1e-3f || std::fabs(p[1].x - p[2].x) > 1e-3f)
        return false;
    // Minimum and maximum are taken because a mirrored transform can swap left with right or top
    // with bottom.
    DirectFill(std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y), std::max(p[0].x, p[1].x), std::max(p[0].y, p[3].y),
               c);
    return true;
}

// Keeps one layout per text component and rebuilds it when the text, its settings, its rect or the
// canvas scale differ. Colour is not compared, since DrawText applies it while drawing. Any new
// setting that changes the layout must join this comparison, or stale layouts will be drawn.
const TextLayout& Renderer::LayoutFor(const Text& t, Vec2 rectSize, float canvasScale) {
    auto& e = layouts_[&t];
    auto token = t.AliveToken();
    // The map is keyed by address, and a new component can be created where a destroyed one stood.
    // Neither token ordering before the other means both share one owner, which tells the two
    // apart.
    bool sameOwner = !e.owner.owner_before(token) && !token.owner_before(e.owner) && !e.owner.expired();
    bool fresh = !sameOwner || e.params.text != t.text || e.params.font != t.font || e.params.fontSize != t.fontSize ||
                 e.params.richText != t.richText || e.params.wrap != t.wrap || e.params.bestFit != t.bestFit ||
                 e.params.minSize != t.minSize || e.params.maxSize != t.maxSize ||
                 e.params.lineSpacing != t.lineSpacing || e.params.alignment != t.alignment ||
                 e.params.rectW != rectSize.x || e.params.rectH != rectSize.y || e.params.scale != canvasScale;
    if (fresh) {
        e.owner = token;
        e.params = TextLayoutParams::From(t, rectSize, canvasScale);
        e.layout = LayoutText(e.params);
        stats_.layouts++;
    }
    // The frame of last use lets EndFrame drop layouts that are no longer drawn.
    e.usedFrame = stats_.frames;
    return e.layout;
}

void Renderer::EndFrame() {
    // Least recently used text goes first once over budget; nothing drawn is pending by now.
    while (textBytes_ > textBudget_ && !lru_.empty()) {
        auto it = texts_.find(lru_.back());
        if (it != texts_.end()) {
            textBytes_ -= it->second.bytes;
            SDL_DestroyTexture(it->second.tex);
            texts_.erase(it);
        }
        // Removed even if texts_ had no such key, so each round shortens the list and the loop
        // ends.
        lru_.pop_back();
    }
    // Runs every 60 frames. A layout unused for more than 600 frames is dropped and simply rebuilt
    // if its text shows up again.
    if (stats_.frames % 60 == 0) {
        // Layouts of texts gone or unseen.
        std::erase_if(layouts_,
                      [&](auto& kv) { return kv.second.owner.expired() || kv.second.usedFrame + 600 < stats_.frames; });
    }
    stats_.textTextures = texts_.size();
    stats_.textBytes = textBytes_;
    stats_.imageTextures = images_.size();
}

// ---- batching ----

void Renderer::Flush() {
    if (!indices_.empty()) {
        SDL_RenderGeometry(renderer_, batchTex_, verts_.data(), int(verts_.size()), indices_.data(),
                           int(indices_.size()));
        stats_.drawCalls++;
    }
    // batchTex_ is left alone, so further quads with the same texture start a new batch without
    // another switch.
    verts_.clear();
    indices_.clear();
}

// Corners are expected in order around the quad, as the triangles 0-1-2 and 0-2-3 share its
// diagonal. A null texture draws plain colour.
void Renderer::AddQuad(SDL_Texture* tex, const Vec2 p[4], const Vec2 uv[4], Color c) {
    if (tex != batchTex_) {
        Flush();
        batchTex_ = tex;
    }
    SDL_Color col = ToSdl(c);
    // Upright quads become blits in the software renderer, which clip soundly.
    bool upright = (p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x) ||
                   (p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y);
    // Other textured quads are cut up first. Untextured ones have no texels to look up and go
    // straight to the batch.
    if (software_ && tex && !upright) {
        Vertex2 corner[4] = {{p[0], uv[0]}, {p[1], uv[1]}, {p[2], uv[2]}, {p[3], uv[3]}};
        AddSoftwarePatch(tex, corner, false, col);
        return;
    }
    // Read after a possible Flush, which empties verts_ and makes indices start from 0 again.
    int base = int(verts_.size());
    for (int i = 0; i < 4; ++i) verts_.push_back({{p[i].x, p[i].y}, col, {uv[i].x, uv[i].y}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

// Draws triangles that all share the first point, so n points give n - 2 triangles: five points
// give three. An empty or two-point shape, such as a fill of amount 0, draws nothing.
void Renderer::AddFan(SDL_Texture* tex, const std::vector<Vertex2>& pts, Color c) {
    if (pts.size() < 3) return;
    if (tex != batchTex_) {
        Flush();
        batchTex_ = tex;
    }
    SDL_Color col = ToSdl(c);
    if (software_ && tex) {
        // pts may be fanScratch_ itself, as DrawImage passes it, so it must be copied before the
        // first patch resizes that vector.
        fanCopy_ = pts;  // the patch cutting reuses the fan scratch
        for (size_t i = 1; i + 1 < fanCopy_.size(); ++i) {
            // Repeating the last point turns the triangle into the four-corner patch that
            // AddSoftwarePatch expects.
            Vertex2 corner[4] = {fanCopy_[0], fanCopy_[i], fanCopy_[i + 1], fanCopy_[i + 1]};
            AddSoftwarePatch(tex, corner, true, col);
        }
        return;
    }
    int base = int(verts_.size());
    for (auto& v : pts) verts_.push_back({{v.pos.x, v.pos.y}, col, {v.uv.x, v.uv.y}});
    for (int i = 1; i + 1 < int(pts.size()); ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
}

void Renderer::AddSoftwarePatch(SDL_Texture* tex, const Vertex2 c[4], bool triangle, SDL_Color col) {
    // SDL 2.26's software rasteriser works out texels in 32-bit sums that grow with a triangle's
    // area times its texture's size: a big rotated picture (the curtain at full height) overflows
    // them and reads far outside the texture. So the patch is cut into a grid of cells small
    // enough for any texture, sharing their corners exactly (no seams), and cells wholly off the
    // target are dropped. A triangle is a patch whose last two corners are the same point.
    int tw = 1, th = 1;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    int ow = 0, oh = 0;
    OutputSize(ow, oh);
    // Breaks past about 2^29 (twice the area times the longer texture side); stay 16x below.
    float side = std::min(256.f, std::sqrt(float(1 << 25) / float(std::max({tw, th, 1}))));
    auto dist = [](Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); };
    // The longer of each pair of opposite edges sets the number of cells, so no cell exceeds the
    // wanted side.
    float lu = std::max(dist(c[0].pos, c[1].pos), dist(c[3].pos, c[2].pos));
    float lv = std::max(dist(c[0].pos, c[3].pos), dist(c[1].pos, c[2].pos));
    // With a 1024-pixel texture the side is sqrt(2^25 / 1024), about 181, so an edge of 1000
    // pixels gets 6 cells. Textures up to 512 reach the cap of 256 pixels per cell.
    int nu = std::clamp(int(std::ceil(lu / side)), 1, 512), nv = std::clamp(int(std::ceil(lv / side)), 1, 512);
    // Interpolates along the two opposite edges by s and then between them by t, for position and
    // texture coordinate alike. at(0, 0) is c[0], at(nu, 0) is c[1], at(nu, nv) is c[2] and at(0,
    // nv) is c[3].
    auto at = [&](int i, int j) {
        float s = float(i) / float(nu), t = float(j) / float(nv);
        auto mix = [&](Vec2 p0, Vec2 p1, Vec2 p3, Vec2 p2) {
            Vec2 a{p0.x + (p1.x - p0.x) * s, p0.y + (p1.y - p0.y) * s};
            Vec2 b{p3.x + (p2.x - p3.x) * s, p3.y + (p2.y - p3.y) * s};
            return Vec2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        };
        return Vertex2{mix(c[0].pos, c[1].pos, c[3].pos, c[2].pos), mix(c[0].uv, c[1].uv, c[3].uv, c[2].uv)};
    };
    std::vector<Vertex2>& row = fanScratch_;  // not in use while a patch is cut
    // Room for two rows of grid corners. The loop below swaps their roles by the parity of j, so a
    // row shared by two bands of cells is computed only once.
    row.resize(size_t(nu + 1) * 2);
    auto push = [&](const Vertex2& a, const Vertex2& b, const Vertex2& d) {
        // In a triangle patch the last grid row shrinks to a single point, so half of the final
        // triangles have no area and are skipped.
        if (triangle && ((a.pos.x == b.pos.x && a.pos.y == b.pos.y) || (b.pos.x == d.pos.x && b.pos.y == d.pos.y) ||
                         (a.pos.x == d.pos.x && a.pos.y == d.pos.y)))
            return;
        int base = int(verts_.size());
        for (const Vertex2* v : {&a, &b, &d}) verts_.push_back({{v->pos.x, v->pos.y}, col, {v->uv.x, v->uv.y}});
        for (int i = 0; i < 3; ++i) indices_.push_back(base + i);
    };
    for (int i = 0; i <= nu; ++i) row[size_t(i)] = at(i, 0);
    for (int j = 0; j < nv; ++j) {
        Vertex2* lo = &row[size_t(j % 2) * size_t(nu + 1)];
        Vertex2* hi = &row[size_t((j + 1) % 2) * size_t(nu + 1)];
        // Overwrites the row that was the lower one in the previous round; the upper one of that
        // round is now lo.
        for (int i = 0; i <= nu; ++i) hi[i] = at(i, j + 1);
        for (int i = 0; i < nu; ++i) {
            const Vertex2 &p0 = lo[i], &p1 = lo[i + 1], &p2 = hi[i + 1], &p3 = hi[i];
            float minX = std::min({p0.pos.x, p1.pos.x, p2.pos.x, p3.pos.x});
            float maxX = std::max({p0.pos.x, p1.pos.x, p2.pos.x, p3.pos.x});
            float minY = std::min({p0.pos.y, p1.pos.y, p2.pos.y, p3.pos.y});
            float maxY = std::max({p0.pos.y, p1.pos.y, p2.pos.y, p3.pos.y});
            // Tests the cell's bounding box, so a rotated cell just outside may still be sent, but
            // none that is visible is dropped.
            if (maxX < 0 || maxY < 0 || minX > float(ow) || minY > float(oh)) continue;
            push(p0, p1, p2);
            push(p0, p2, p3);
        }
    }
}

// Each PushClip needs one PopClip. The stack stores the intersection with the outer clip, so a
// nested mask can only narrow the visible area, and an empty result is kept as an empty rect that
// DirectClip rejects.
void Renderer::PushClip(const SDL_Rect& r) {
    // Geometry already batched belongs to the old clip and has to be drawn under it.
    Flush();
    SDL_Rect c = r;
    if (!clips_.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&clips_.back(), &r, &out)) out = {0, 0, 0, 0};
        c = out;
    }
    clips_.push_back(c);
    if (c.w <= 0 || c.h <= 0) c = {-1, -1, 1, 1};  // nothing visible, but a clip SDL keeps
    SDL_RenderSetClipRect(renderer_, &c);
}

void Renderer::PopClip() {
    // Whatever was batched inside the mask must be sent before the outer clip returns.
    Flush();
    clips_.pop_back();
    if (clips_.empty()) SDL_RenderSetClipRect(renderer_, nullptr);
    else SDL_RenderSetClipRect(renderer_, &clips_.back());
}

// ---- drawing ----

void Renderer::DrawFrame(Engine& e) {
    if (!renderer_) return;
    // Counted first, because the image sweep, the layout ages and the periodic clean-up in
    // EndFrame all read this number. drawCalls starts again each frame, while frames keeps
    // growing.
    stats_.frames++;
    stats_.drawCalls = 0;
    SweepImages();
    int w = 0, h = 0;
    OutputSize(w, h);
    screenH_ = h;
    SDL_RenderSetClipRect(renderer_, nullptr);
    clips_.clear();
    SDL_Color cc = ToSdl(clearColor);
    SDL_SetRenderDrawColor(renderer_, cc.r, cc.g, cc.b, cc.a);
    SDL_RenderClear(renderer_);
    batchTex_ = nullptr;
    for (GameObject* root : RootsInDrawOrder(e)) {
        auto* canvas = root->GetComponent<Canvas>();
        if (!canvas || !root->activeSelf() || root->IsDestroyed()) continue;
        // A canvas made this frame has not been fitted by the engine yet.
        canvas->Fit(w, h);
        float s = canvas->scaleFactor();
        Vec2 off = canvas->offset();
        // Scales and flips y, as canvas y runs up from the bottom. With height 1920, scale 2 and
        // no offset, canvas point (10, 20) lands on screen point (20, 1880).
        canvasToScreen_ = {s, 0, 0, -s, off.x, float(h) - off.y};
        DrawTree(root, Affine{}, true, 1.f, s);
    }
    // The last batch must be sent before EndFrame, which may destroy textures it refers to.
    Flush();
    if (!clips_.empty()) SDL_RenderSetClipRect(renderer_, nullptr);
    clips_.clear();
    EndFrame();
}

// Draws an object's own components and then its children, so children cover their parent and later
// siblings cover earlier ones. An inactive object hides everything below it.
void Renderer::DrawTree(GameObject* go, const Affine& parentToCanvas, bool isRoot, float alpha, float canvasScale) {
    if (!go->activeSelf() || go->IsPendingDestroy()) return;
    // Group alphas multiply on the way down: 0.5 inside 0.5 gives 0.25. A group that ignores its
    // parents starts again from its own value.
    if (auto* cg = go->GetComponent<CanvasGroup>()) alpha = cg->ignoreParentGroups ? cg->alpha : alpha * cg->alpha;
    if (alpha <= 0) return;
    RectTransform* rt = go->transform();
    if (rt->localScale.x == 0 || rt->localScale.y == 0) return;
    // local maps into canvas space and is what the children build on; the screen transform is
    // applied separately for m, so it enters each matrix just once.
    Affine local = isRoot ? rt->LocalToCanvas()
                          : parentToCanvas * Affine::TRS(rt->localPosition(), rt->localRotation,
                                                         {rt->localScale.x, rt->localScale.y});
    Affine m = canvasToScreen_ * local;

    bool clipped = false;
    for (auto& c : go->components()) {
        Component* comp = c.get();
        // The specific kinds are tested before Graphic, so that DrawSolid gets only those graphics
        // that none of them matched.
        if (auto* img = dynamic_cast<Image*>(comp)) {
            if (img->enabled()) DrawImage(*img, m, alpha);
        } else if (auto* txt = dynamic_cast<Text*>(comp)) {
            if (txt->enabled()) DrawText(*txt, m, alpha, canvasScale);
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(comp)) {
            if (ps->enabled()) DrawParticles(*ps, m, alpha);
        } else if (auto* g = dynamic_cast<Graphic*>(comp)) {
            if (g->enabled()) DrawSolid(*g, m, alpha);
        } else if (auto* mask = dynamic_cast<RectMask2D*>(comp); mask && mask->enabled() && !clipped) {
            Rect r = rt->localRect();
            Vec2 pts[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.h}), m.Apply({r.x + r.w, r.y + r.h}),
                           m.Apply({r.x + r.w, r.y})};
            // SDL clips to upright rectangles only, so a rotated mask clips to the box around its
            // four corners.
            float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
            for (auto& p : pts) {
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
            // Edges are rounded and the size is taken from their difference: 10.6 to 20.4 becomes
            // 11 to 20, width 9. Masks that touch keep touching after rounding.
            int ix0 = int(std::floor(x0 + 0.5f)), iy0 = int(std::floor(y0 + 0.5f));
            PushClip({ix0, iy0, int(std::floor(x1 + 0.5f)) - ix0, int(std::floor(y1 + 0.5f)) - iy0});
            clipped = true;
        }
    }
    for (auto& child : go->children()) DrawTree(child.get(), local, false, alpha, canvasScale);
    // The clip covers the whole subtree, so it is lifted only after the last child.
    if (clipped) PopClip();
}

static void QuadCorners(const Affine& m, float x0, float y0, float x1, float y1, Vec2 out[4]) {
    // Top-left, top-right, bottom-right, bottom-left (local y up).
    out[0] = m.Apply({x0, y1});
    out[1] = m.Apply({x1, y1});
    out[2] = m.Apply({x1, y0});
    out[3] = m.Apply({x0, y0});
}

void Renderer::DrawSolid(const Graphic& g, const Affine& m, float alpha) {
    Color c = g.color;
    c.a *= alpha;
    if (c.a <= 0) return;
    Rect r = g.transform()->localRect();
    Vec2 p[4], uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    QuadCorners(m, r.x, r.y, r.x + r.w, r.y + r.h, p);
    // The direct fill works off-screen for upright rectangles; anything else falls through to the
    // batch.
    if (!FillQuad(p, c)) AddQuad(nullptr, p, uv, c);
}

void Renderer::DrawImage(const Image& img, const Affine& m, float alpha) {
    Color c = img.color;
    c.a *= alpha;
    if (c.a <= 0) return;
    Rect r = img.transform()->localRect();
    // An empty rect shows nothing, and a zero height would be a division by zero in the aspect
    // calculation below.
    if (r.w == 0 || r.h == 0) return;
    const Sprite* sp = img.sprite.get();
    SDL_Texture* tex = sp ? ImageTexture(sp->image) : nullptr;
    // A picture that cannot be decoded draws nothing (its warning was logged), not a flat box.
    if (sp && sp->image && !tex) return;
    // Texture coordinates of the sprite (its rect counts rows from the image's bottom).
    float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
    float texW = 1, texH = 1;
    // Texel edges get a thousandth of a texel of bias: SDL's software path truncates them to whole
    // texels, and 16/48 in floats can land just below 16.
    auto U = [&](float px) { return std::min(1.f, (px + 0.001f) / texW); };
    // Turns rows counted from the bottom into coordinates from the top: in a 64-pixel image, row
    // 48 gives 16.001 / 64. The minimum keeps the bias from passing the edge.
    auto V = [&](float pxFromBottom) { return std::min(1.f, (texH - pxFromBottom + 0.001f) / texH); };
    if (tex) {
        // U and V see these by reference, so they must be set before the first call to either.
        texW = float(sp->image->width);
        texH = float(sp->image->height);
        u0 = U(sp->rect.x);
        u1 = U(sp->rect.x + sp->rect.w);
        vTop = V(sp->rect.y + sp->rect.h);
        vBottom = V(sp->rect.y);
    }
    if (img.preserveAspect && sp && sp->rect.w > 0 && sp->rect.h > 0 && img.type != Image::Type::Sliced) {
        // Shrinks the rect to the sprite's proportions and centres it. A 200 x 100 sprite in a 100
        // x 100 rect has want 2 and have 1, so the height becomes 50 and y moves by 25.
        float want = sp->rect.w / sp->rect.h, have = r.w / r.h;
        if (have > want) {
            float w = r.h * want;
            r.x += (r.w - w) / 2;
            r.w = w;
        } else {
            float h = r.w / want;
            r.y += (r.h - h) / 2;
            r.h = h;
        }
    }
    // Maps a point of the unit square, with y up, to the sprite's part of the texture, so a
    // cut-off fill shows the matching part of the picture instead of squeezing it.
    auto uvAt = [&](float nx, float ny) { return Vec2{u0 + (u1 - u0) * nx, vBottom + (vTop - vBottom) * ny}; };

    if (img.type == Image::Type::Filled) {
        FillPolygon(img.fillMethod, img.fillOrigin, img.fillAmount, img.fillClockwise, polyScratch_);
        // Four points alone do not prove a rectangle, since a radial wedge can have four as well;
        // hence the test of the method or of a full amount.
        if (!tex && polyScratch_.size() == 4 &&
            (img.fillMethod == Image::FillMethod::Horizontal || img.fillMethod == Image::FillMethod::Vertical ||
             img.fillAmount >= 1)) {
            Vec2 q[4];
            auto at = [&](Vec2 n) { return m.Apply({r.x + n.x * r.w, r.y + n.y * r.h}); };
            // The polygon runs bottom-left, top-left, top-right, bottom-right.
            q[0] = at(polyScratch_[1]);
            q[1] = at(polyScratch_[2]);
            q[2] = at(polyScratch_[3]);
            q[3] = at(polyScratch_[0]);
            // A rotated rectangle is refused here and continues as a fan.
            if (FillQuad(q, c)) return;
        }
        fanScratch_.clear();
        for (Vec2 n : polyScratch_)
            fanScratch_.push_back({m.Apply({r.x + n.x * r.w, r.y + n.y * r.h}), uvAt(n.x, n.y)});
        AddFan(tex, fanScratch_, c);
        return;
    }
    if (img.type == Image::Type::Sliced && tex && !sp->border.IsZero()) {
        // Border pixels become canvas units at the reference 100 pixels per unit; a rect too small
        // for its borders shrinks them evenly.
        float unit = sp->pixelsPerUnit > 0 ? 100.f / sp->pixelsPerUnit : 1.f;
        float L = sp->border.left * unit, R = sp->border.right * unit, B = sp->border.bottom * unit,
              T = sp->border.top * unit;
        float ax = std::fabs(r.w), ay = std::fabs(r.h);
        if (L + R > ax && L + R > 0) {
            // Borders of 30 and 30 in a width of 40 get k = 2/3 and become 20 each.
            float k = ax / (L + R);
            L *= k;
            R *= k;
        }
        if (B + T > ay && B + T > 0) {
            float k = ay / (B + T);
            B *= k;
            T *= k;
        }
        // xs and ys cut the rect into three columns and rows, us and vs cut the sprite at the same
        // borders. Corners keep their size and the middle cells stretch. The texture cuts use the
        // unshrunk borders, so a small rect still shows complete corners.
        float xs[4] = {r.x, r.x + L, r.x + r.w - R, r.x + r.w};
        float ys[4] = {r.y, r.y + B, r.y + r.h - T, r.y + r.h};
        float us[4] = {u0, U(sp->rect.x + sp->border.left), U(sp->rect.x + sp->rect.w - sp->border.right), u1};
        float vs[4] = {vBottom, V(sp->rect.y + sp->border.bottom), V(sp->rect.y + sp->rect.h - sp->border.top), vTop};
        // Upright and unrotated, the nine cells meet on whole pixels: fractional shared edges leave
        // hairline gaps in the software rasteriser at any scale but 1.
        bool upright = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
        float sx[4], sy[4];
        for (int k = 0; k < 4; ++k) {
            // Each cut is rounded once and used by the cells on both sides of it.
            sx[k] = std::round(m.a * xs[k] + m.tx);
            sy[k] = std::round(m.d * ys[k] + m.ty);
        }
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // Where the borders take up the whole rect, the middle column or row has no size
                // and is skipped.
                if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
                Vec2 p[4], uv[4] = {{us[i], vs[j + 1]}, {us[i + 1], vs[j + 1]}, {us[i + 1], vs[j]}, {us[i], vs[j]}};
                if (upright) {
                    p[0] = {sx[i], sy[j + 1]};
                    p[1] = {sx[i + 1], sy[j + 1]};
                    p[2] = {sx[i + 1], sy[j]};
                    p[3] = {sx[i], sy[j]};
                } else {
                    QuadCorners(m, xs[i], ys[j], xs[i + 1], ys[j + 1], p);
                }
                AddQuad(tex, p, uv, c);
            }
        return;
    }
    Vec2 p[4], uv[4] = {{u0, vTop}, {u1, vTop}, {u1, vBottom}, {u0, vBottom}};
    QuadCorners(m, r.x, r.y, r.x + r.w, r.y + r.h, p);
    // Only an image without a picture gets here with no texture, and it is drawn as a plain
    // coloured box.
    if (!tex && FillQuad(p, c)) return;
    AddQuad(tex, p, uv, c);
}

// Draws one run of text from a layout. Segment positions are in screen pixels from the rect's
// top-left with y down, so they are divided by the scale to get canvas units and subtracted from
// the top edge.
void Renderer::DrawSegment(const TextSegment& seg, Rect r, Vec2 offset, Color c, const Affine& m, float canvasScale) {
    TextTexture* t = TextTextureFor(seg.face, seg.text);
    if (!t) return;
    bool aligned = IsPixelAligned(m, canvasScale > 0 ? canvasScale : 1.f);
    float s = canvasScale > 0 ? canvasScale : 1.f;
    float x0 = r.x + float(seg.x) / s + offset.x, y1 = r.y + r.h - float(seg.y) / s + offset.y;
    Vec2 p[4];
    static const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (aligned) {
        Vec2 tl = m.Apply({x0, y1});
        // Snapped to a whole pixel so that glyph pixels map one to one onto the screen and stay
        // sharp.
        tl = {std::round(tl.x), std::round(tl.y)};
        if (surface_ && !t->coverage.empty()) {
            DirectCoverage(*t, int(tl.x), int(tl.y), c);
            return;
        }
        float w = float(t->w), h = float(t->h);
        p[0] = tl;
        p[1] = {tl.x + w, tl.y};
        p[2] = {tl.x + w, tl.y + h};
        p[3] = {tl.x, tl.y + h};
    } else {
        // Glyphs were rasterised at screen size, so their size is divided by the scale before m
        // applies it again.
        QuadCorners(m, x0, y1 - float(t->h) / s, x0 + float(t->w) / s, y1, p);
    }
    if (SDL_Texture* tex = EnsureTexture(*t)) AddQuad(tex, p, uv, c);
}

// Draws the outlines of a text and then the text itself, all from one cached layout, shifted by an
// offset for each copy.
void Renderer::DrawText(const Text& t, const Affine& m, float alpha, float canvasScale) {
    if (t.text.empty()) return;
    float a = t.color.a * alpha;
    if (a <= 0) return;
    Rect r = t.transform()->localRect();
    const TextLayout& lay = LayoutFor(t, {r.w, r.h}, canvasScale);
    if (lay.segments.empty()) return;

    // Each outline copies everything below it (the text and the outlines before it) to four
    // diagonal offsets, so a second outline wraps the first one.
    size_t nLayers = 0;
    // Starts with the text itself at offset zero, the one shape the first outline has to surround.
    offsetsSeen_.assign(1, Vec2{0, 0});
    // Offsets that coincide are kept once, so that translucent outlines are not painted twice in
    // the same place. Two outlines of distance (1, 1) give 4 offsets and then 13 out of 20
    // candidates.
    auto addUnique = [](std::vector<Vec2>& v, Vec2 p) {
        for (auto& q : v)
            if (std::fabs(q.x - p.x) < 1e-4f && std::fabs(q.y - p.y) < 1e-4f) return;
        v.push_back(p);
    };
    for (auto& comp : t.gameObject()->components()) {
        auto* o = dynamic_cast<Outline*>(comp.get());
        if (!o) continue;
        // layers_ only grows and is reused by later texts, so just the first nLayers entries
        // belong to this one.
        if (layers_.size() <= nLayers) layers_.emplace_back();
        OutlineLayer& l = layers_[nLayers++];
        l.color = o->effectColor;
        l.offsets.clear();
        Vec2 d = o->effectDistance;
        for (Vec2 base : offsetsSeen_)
            for (Vec2 sgn : {Vec2{1, 1}, Vec2{1, -1}, Vec2{-1, 1}, Vec2{-1, -1}})
                addUnique(l.offsets, {base.x + sgn.x * d.x, base.y + sgn.y * d.y});
        // Added after the loop above has finished, because growing offsetsSeen_ while iterating
        // over it would invalidate the iterators.
        for (Vec2 p : l.offsets) addUnique(offsetsSeen_, p);
    }
    auto& layers = layers_;
    // The last outline is the widest and lies at the bottom, so it is painted first. Testing
    // before the decrement lets the unsigned k stop cleanly at 0.
    for (size_t k = nLayers; k-- > 0;) {
        Color oc = layers[k].color;
        oc.a *= a;
        if (oc.a <= 0) continue;
        for (Vec2 off : layers[k].offsets)
            for (auto& seg : lay.segments)
                if (!seg.blank) DrawSegment(seg, r, off, oc, m, canvasScale);
    }
    for (auto& seg : lay.segments) {
        if (seg.blank) continue;
        Color c = seg.hasColor ? seg.color : t.color;
        // A segment's own colour replaces the text's colour, but the text's alpha still applies,
        // so fading the component fades coloured parts too.
        c.a = (seg.hasColor ? seg.color.a * t.color.a : t.color.a) * alpha;
        DrawSegment(seg, r, {0, 0}, c, m, canvasScale);
    }
}

void Renderer::DrawParticles(const ParticleSystem& ps, const Affine& m, float alpha) {
    const Sprite* sp = ps.sprite.get();
    SDL_Texture* tex = sp ? ImageTexture(sp->image) : nullptr;
    // A picture that cannot be decoded draws nothing (its warning was logged), not a flat box.
    if (sp && sp->image && !tex) return;
    float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
    // Without a sprite picture the full range stays and the particles are plain coloured quads.
    if (tex) {
        float W = float(sp->image->width), H = float(sp->image->height);
        u0 = sp->rect.x / W;
        u1 = (sp->rect.x + sp->rect.w) / W;
        vTop = 1 - (sp->rect.y + sp->rect.h) / H;
        vBottom = 1 - sp->rect.y / H;
    }
    Vec2 uv[4] = {{u0, vTop}, {u1, vTop}, {u1, vBottom}, {u0, vBottom}};
    for (auto& p : ps.particles()) {
        Color c = ps.ColorOf(p);
        c.a *= alpha;
        if (c.a <= 0) continue;
        // Half sizes, since the corners are laid out around the particle's centre.
        float hw = p.size * ps.aspect.x / 2, hh = p.size * ps.aspect.y / 2;
        float rad = p.rotation * 3.14159265f / 180.f, cs = std::cos(rad), sn = std::sin(rad);
        auto at = [&](float x, float y) {
            // Turns the corner around the centre first and then moves it to the particle's
            // position; positive angles turn counter-clockwise with y up.
            return m.Apply({p.position.x + cs * x - sn * y, p.position.y + sn * x + cs * y});
        };
        Vec2 q[4] = {at(-hw, hh), at(hw, hh), at(hw, -hh), at(-hw, -hh)};
        AddQuad(tex, q, uv, c);
    }
}

void Renderer::Present() {
    if (renderer_ && window_) SDL_RenderPresent(renderer_);
}

// Returns a new ARGB surface that the caller must free, or null on failure. Off-screen it is a
// copy, so drawing another frame does not change it.
SDL_Surface* Renderer::Capture() {
    if (!renderer_) return nullptr;
    if (surface_) return SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ARGB8888, 0);
    int w = 0, h = 0;
    OutputSize(w, h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    // SDL leaves the back buffer undefined after a present, so in a window a capture belongs
    // between DrawFrame and Present.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool Renderer::SavePNG(const std::string& file, std::string& error) {
    SDL_Surface* s = Capture();
    if (!s) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    sdl::InitImage();
    int rc = IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = std::string("cannot write ") + file + ": " + IMG_GetError();
        return false;
    }
    return true;
}

// Reads one pixel of the off-screen surface, with y counted from the top. Positions outside it,
// and any position in a window, give Color::Clear().
Color Renderer::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Clear();
    const uint8_t* row = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch);
    uint32_t v;
    std::memcpy(&v, row + size_t(x) * 4, 4);
    return {((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f, ((v >> 24) & 255) / 255.f};
}

}  // namespace qb
