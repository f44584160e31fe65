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
    auto b = [](float v) { return Uint8(std::lround(Clamp01(v) * 255.f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Axis-aligned, unrotated and at the canvas scale: text can sit on whole pixels.
bool IsPixelAligned(const Affine& m, float scale) {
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
    std::unique_ptr<Renderer> r(new Renderer());
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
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
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int w, int h, std::string* error) {
    sdl::InitVideo(true);  // not needed for drawing; keeps SDL away from any display
    std::unique_ptr<Renderer> r(new Renderer());
    if (!r->MakeSoftware(w, h, error)) return nullptr;
    return r;
}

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
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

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
    if (surface_ && surface_->w == w && surface_->h == h) return true;
    // Software textures belong to their renderer, so they go with it.
    ClearTextCache();
    for (auto& [id, e] : images_) SDL_DestroyTexture(e.tex);
    images_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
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

void Renderer::ClearTextCache() {
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t.tex);
    texts_.clear();
    lru_.clear();
    textBytes_ = 0;
    layouts_.clear();
}

// ---- caches ----

SDL_Texture* Renderer::ImageTexture(const std::shared_ptr<PixelImage>& img) {
    if (!img || img->width <= 0 || img->height <= 0 || img->rgba.size() < size_t(img->width) * size_t(img->height) * 4)
        return nullptr;
    if (auto it = images_.find(img->id); it != images_.end() && !it->second.image.expired()) return it->second.tex;
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img->width, img->height);
    if (!tex) {
        Log::Error(std::string("Renderer: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    std::vector<uint8_t> argb(img->rgba.size());
    SDL_ConvertPixels(img->width, img->height, SDL_PIXELFORMAT_RGBA32, img->rgba.data(), img->width * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), img->width * 4);
    SDL_UpdateTexture(tex, nullptr, argb.data(), img->width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    if (auto it = images_.find(img->id); it != images_.end()) SDL_DestroyTexture(it->second.tex);
    images_[img->id] = {img, tex};
    stats_.imagesUploaded++;
    return tex;
}

Renderer::TextTexture* Renderer::TextTextureFor(FontFace* face, const std::string& text) {
    if (!face || !face->font || text.empty()) return nullptr;
    keyScratch_.assign(reinterpret_cast<const char*>(&face->id), sizeof face->id);
    keyScratch_ += text;
    if (auto it = texts_.find(keyScratch_); it != texts_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        return &it->second;
    }
    // White glyphs: the vertex colour tints them, so one texture serves every colour.
    SDL_Surface* s = TTF_RenderUTF8_Blended(face->font, text.c_str(), SDL_Color{255, 255, 255, 255});
    stats_.textRasterized++;
    if (!s) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
    TextTexture t;
    t.w = s->w;
    t.h = s->h;
    SDL_FreeSurface(s);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    t.tex = tex;
    t.bytes = size_t(t.w) * size_t(t.h) * 4;
    lru_.push_front(keyScratch_);
    t.lru = lru_.begin();
    textBytes_ += t.bytes;
    return &(texts_[keyScratch_] = t);
}

const TextLayout& Renderer::LayoutFor(const Text& t, Vec2 rectSize, float canvasScale) {
    auto& e = layouts_[&t];
    auto token = t.AliveToken();
    bool sameOwner = !e.owner.owner_before(token) && !token.owner_before(e.owner) && !e.owner.expired();
    bool fresh = !sameOwner || e.params.text != t.text || e.params.font != t.font || e.params.fontSize != t.fontSize ||
                 e.params.richText != t.richText || e.params.wrap != t.wrap || e.params.bestFit != t.bestFit ||
                 e.params.minSize != t.minSize || e.params.maxSize != t.maxSize || e.params.lineSpacing != t.lineSpacing ||
                 e.params.alignment != t.alignment || e.params.rectW != rectSize.x || e.params.rectH != rectSize.y ||
                 e.params.scale != canvasScale;
    if (fresh) {
        e.owner = token;
        e.params = TextLayoutParams::From(t, rectSize, canvasScale);
        e.layout = LayoutText(e.params);
        stats_.layouts++;
    }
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
        lru_.pop_back();
    }
    if (stats_.frames % 60 == 0) {
        // Textures of pictures nobody holds any more, and layouts of texts gone or unseen.
        for (auto it = images_.begin(); it != images_.end();) {
            if (it->second.image.expired()) {
                SDL_DestroyTexture(it->second.tex);
                it = images_.erase(it);
            } else {
                ++it;
            }
        }
        std::erase_if(layouts_, [&](auto& kv) { return kv.second.owner.expired() || kv.second.usedFrame + 600 < stats_.frames; });
    }
    stats_.textTextures = texts_.size();
    stats_.textBytes = textBytes_;
    stats_.imageTextures = images_.size();
}

// ---- batching ----

void Renderer::Flush() {
    if (!indices_.empty()) {
        SDL_RenderGeometry(renderer_, batchTex_, verts_.data(), int(verts_.size()), indices_.data(), int(indices_.size()));
        stats_.drawCalls++;
    }
    verts_.clear();
    indices_.clear();
}

void Renderer::AddQuad(SDL_Texture* tex, const Vec2 p[4], const Vec2 uv[4], Color c) {
    if (tex != batchTex_) {
        Flush();
        batchTex_ = tex;
    }
    SDL_Color col = ToSdl(c);
    int base = int(verts_.size());
    for (int i = 0; i < 4; ++i) verts_.push_back({{p[i].x, p[i].y}, col, {uv[i].x, uv[i].y}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void Renderer::AddFan(SDL_Texture* tex, const std::vector<Vertex2>& pts, Color c) {
    if (pts.size() < 3) return;
    if (tex != batchTex_) {
        Flush();
        batchTex_ = tex;
    }
    SDL_Color col = ToSdl(c);
    int base = int(verts_.size());
    for (auto& v : pts) verts_.push_back({{v.pos.x, v.pos.y}, col, {v.uv.x, v.uv.y}});
    for (int i = 1; i + 1 < int(pts.size()); ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
}

void Renderer::PushClip(const SDL_Rect& r) {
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
    Flush();
    clips_.pop_back();
    if (clips_.empty()) SDL_RenderSetClipRect(renderer_, nullptr);
    else SDL_RenderSetClipRect(renderer_, &clips_.back());
}

// ---- drawing ----

void Renderer::DrawFrame(Engine& e) {
    if (!renderer_) return;
    stats_.frames++;
    stats_.drawCalls = 0;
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
        canvasToScreen_ = {s, 0, 0, -s, off.x, float(h) - off.y};
        DrawTree(root, Affine{}, true, 1.f, s);
    }
    Flush();
    if (!clips_.empty()) SDL_RenderSetClipRect(renderer_, nullptr);
    clips_.clear();
    EndFrame();
}

void Renderer::DrawTree(GameObject* go, const Affine& parentToCanvas, bool isRoot, float alpha, float canvasScale) {
    if (!go->activeSelf() || go->IsPendingDestroy()) return;
    if (auto* cg = go->GetComponent<CanvasGroup>()) alpha = cg->ignoreParentGroups ? cg->alpha : alpha * cg->alpha;
    if (alpha <= 0) return;
    RectTransform* rt = go->transform();
    if (rt->localScale.x == 0 || rt->localScale.y == 0) return;
    Affine local = isRoot ? rt->LocalToCanvas()
                          : parentToCanvas * Affine::TRS(rt->localPosition(), rt->localRotation, {rt->localScale.x, rt->localScale.y});
    Affine m = canvasToScreen_ * local;

    bool clipped = false;
    for (auto& c : go->components()) {
        Component* comp = c.get();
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
            Vec2 pts[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.h}), m.Apply({r.x + r.w, r.y + r.h}), m.Apply({r.x + r.w, r.y})};
            float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
            for (auto& p : pts) {
                x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
            }
            int ix0 = int(std::floor(x0 + 0.5f)), iy0 = int(std::floor(y0 + 0.5f));
            PushClip({ix0, iy0, int(std::floor(x1 + 0.5f)) - ix0, int(std::floor(y1 + 0.5f)) - iy0});
            clipped = true;
        }
    }
    for (auto& child : go->children()) DrawTree(child.get(), local, false, alpha, canvasScale);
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
    AddQuad(nullptr, p, uv, c);
}

void Renderer::DrawImage(const Image& img, const Affine& m, float alpha) {
    Color c = img.color;
    c.a *= alpha;
    if (c.a <= 0) return;
    Rect r = img.transform()->localRect();
    if (r.w == 0 || r.h == 0) return;
    const Sprite* sp = img.sprite.get();
    SDL_Texture* tex = sp ? ImageTexture(sp->image) : nullptr;
    // Texture coordinates of the sprite (its rect counts rows from the image's bottom).
    float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
    float texW = 1, texH = 1;
    // Texel edges get a thousandth of a texel of bias: SDL's software path truncates them to whole
    // texels, and 16/48 in floats can land just below 16.
    auto U = [&](float px) { return std::min(1.f, (px + 0.001f) / texW); };
    auto V = [&](float pxFromBottom) { return std::min(1.f, (texH - pxFromBottom + 0.001f) / texH); };
    if (tex) {
        texW = float(sp->image->width);
        texH = float(sp->image->height);
        u0 = U(sp->rect.x);
        u1 = U(sp->rect.x + sp->rect.w);
        vTop = V(sp->rect.y + sp->rect.h);
        vBottom = V(sp->rect.y);
    }
    if (img.preserveAspect && sp && sp->rect.w > 0 && sp->rect.h > 0 && img.type != Image::Type::Sliced) {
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
    auto uvAt = [&](float nx, float ny) { return Vec2{u0 + (u1 - u0) * nx, vBottom + (vTop - vBottom) * ny}; };

    if (img.type == Image::Type::Filled) {
        auto poly = FillPolygon(img.fillMethod, img.fillOrigin, img.fillAmount, img.fillClockwise);
        fanScratch_.clear();
        for (Vec2 n : poly) fanScratch_.push_back({m.Apply({r.x + n.x * r.w, r.y + n.y * r.h}), uvAt(n.x, n.y)});
        AddFan(tex, fanScratch_, c);
        return;
    }
    if (img.type == Image::Type::Sliced && tex && !sp->border.IsZero()) {
        // Border pixels become canvas units at the reference 100 pixels per unit; a rect too small
        // for its borders shrinks them evenly.
        float unit = sp->pixelsPerUnit > 0 ? 100.f / sp->pixelsPerUnit : 1.f;
        float L = sp->border.left * unit, R = sp->border.right * unit, B = sp->border.bottom * unit, T = sp->border.top * unit;
        float ax = std::fabs(r.w), ay = std::fabs(r.h);
        if (L + R > ax && L + R > 0) { float k = ax / (L + R); L *= k; R *= k; }
        if (B + T > ay && B + T > 0) { float k = ay / (B + T); B *= k; T *= k; }
        float xs[4] = {r.x, r.x + L, r.x + r.w - R, r.x + r.w};
        float ys[4] = {r.y, r.y + B, r.y + r.h - T, r.y + r.h};
        float us[4] = {u0, U(sp->rect.x + sp->border.left), U(sp->rect.x + sp->rect.w - sp->border.right), u1};
        float vs[4] = {vBottom, V(sp->rect.y + sp->border.bottom), V(sp->rect.y + sp->rect.h - sp->border.top), vTop};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
                Vec2 p[4], uv[4] = {{us[i], vs[j + 1]}, {us[i + 1], vs[j + 1]}, {us[i + 1], vs[j]}, {us[i], vs[j]}};
                QuadCorners(m, xs[i], ys[j], xs[i + 1], ys[j + 1], p);
                AddQuad(tex, p, uv, c);
            }
        return;
    }
    Vec2 p[4], uv[4] = {{u0, vTop}, {u1, vTop}, {u1, vBottom}, {u0, vBottom}};
    QuadCorners(m, r.x, r.y, r.x + r.w, r.y + r.h, p);
    AddQuad(tex, p, uv, c);
}

void Renderer::DrawSegment(const TextSegment& seg, Rect r, Vec2 offset, Color c, const Affine& m, float canvasScale) {
    TextTexture* t = TextTextureFor(seg.face, seg.text);
    if (!t) return;
    float s = canvasScale > 0 ? canvasScale : 1.f;
    float x0 = r.x + float(seg.x) / s + offset.x, y1 = r.y + r.h - float(seg.y) / s + offset.y;
    Vec2 p[4];
    static const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (IsPixelAligned(m, s)) {
        Vec2 tl = m.Apply({x0, y1});
        tl = {std::round(tl.x), std::round(tl.y)};
        float w = float(t->w), h = float(t->h);
        p[0] = tl;
        p[1] = {tl.x + w, tl.y};
        p[2] = {tl.x + w, tl.y + h};
        p[3] = {tl.x, tl.y + h};
    } else {
        QuadCorners(m, x0, y1 - float(t->h) / s, x0 + float(t->w) / s, y1, p);
    }
    AddQuad(t->tex, p, uv, c);
}

void Renderer::DrawText(const Text& t, const Affine& m, float alpha, float canvasScale) {
    if (t.text.empty()) return;
    float a = t.color.a * alpha;
    if (a <= 0) return;
    Rect r = t.transform()->localRect();
    const TextLayout& lay = LayoutFor(t, {r.w, r.h}, canvasScale);
    if (lay.segments.empty()) return;

    // Each outline copies everything below it (the text and the outlines before it) to four
    // diagonal offsets, so a second outline wraps the first one.
    auto outlines = t.gameObject()->GetComponents<Outline>();
    struct Layer {
        Color color;
        std::vector<Vec2> offsets;
    };
    std::vector<Layer> layers;
    if (!outlines.empty()) {
        std::vector<Vec2> have{{0, 0}};
        auto addUnique = [](std::vector<Vec2>& v, Vec2 p) {
            for (auto& q : v)
                if (std::fabs(q.x - p.x) < 1e-4f && std::fabs(q.y - p.y) < 1e-4f) return;
            v.push_back(p);
        };
        for (auto* o : outlines) {
            Layer l{o->effectColor, {}};
            Vec2 d = o->effectDistance;
            for (Vec2 base : have)
                for (Vec2 sgn : {Vec2{1, 1}, Vec2{1, -1}, Vec2{-1, 1}, Vec2{-1, -1}}) addUnique(l.offsets, {base.x + sgn.x * d.x, base.y + sgn.y * d.y});
            for (Vec2 p : l.offsets) addUnique(have, p);
            layers.push_back(std::move(l));
        }
    }
    for (size_t k = layers.size(); k-- > 0;) {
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
        c.a = (seg.hasColor ? seg.color.a * t.color.a : t.color.a) * alpha;
        DrawSegment(seg, r, {0, 0}, c, m, canvasScale);
    }
}

void Renderer::DrawParticles(const ParticleSystem& ps, const Affine& m, float alpha) {
    const Sprite* sp = ps.sprite.get();
    SDL_Texture* tex = sp ? ImageTexture(sp->image) : nullptr;
    float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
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
        float hw = p.size * ps.aspect.x / 2, hh = p.size * ps.aspect.y / 2;
        float rad = p.rotation * 3.14159265f / 180.f, cs = std::cos(rad), sn = std::sin(rad);
        auto at = [&](float x, float y) { return m.Apply({p.position.x + cs * x - sn * y, p.position.y + sn * x + cs * y}); };
        Vec2 q[4] = {at(-hw, hh), at(hw, hh), at(hw, -hh), at(-hw, -hh)};
        AddQuad(tex, q, uv, c);
    }
}

void Renderer::Present() {
    if (renderer_ && window_) SDL_RenderPresent(renderer_);
}

SDL_Surface* Renderer::Capture() {
    if (!renderer_) return nullptr;
    if (surface_) return SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ARGB8888, 0);
    int w = 0, h = 0;
    OutputSize(w, h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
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

Color Renderer::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Clear();
    const uint8_t* row = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch);
    uint32_t v;
    std::memcpy(&v, row + size_t(x) * 4, 4);
    return {((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f, ((v >> 24) & 255) / 255.f};
}

}  // namespace qb
