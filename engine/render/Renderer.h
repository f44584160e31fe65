// The one renderer: draws every canvas tree through SDL2 into a window, or onto an off-screen
// surface for headless screenshots. Caches image textures (by picture) and text textures (by face
// and text), so steady frames upload and rasterise nothing.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace qb {

class Engine;
class GameObject;
class Image;
class Text;
class Graphic;
class ParticleSystem;
struct FontFace;

class Renderer {
public:
    struct Stats {
        uint64_t frames = 0;
        uint64_t textRasterized = 0;  // text textures made (a warm cache makes none)
        uint64_t imagesUploaded = 0;
        uint64_t layouts = 0;    // text layouts computed
        uint64_t drawCalls = 0;  // geometry batches sent in the last frame
        size_t textTextures = 0, textBytes = 0, imageTextures = 0;
    };

    // A resizable window with an accelerated, vsynced renderer (software when that fails).
    static std::unique_ptr<Renderer> CreateWindowed(const std::string& title, int w, int h,
                                                    std::string* error = nullptr);
    // An off-screen software renderer of w x h pixels; needs no display.
    static std::unique_ptr<Renderer> CreateOffscreen(int w, int h, std::string* error = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool windowed() const { return window_ != nullptr; }
    SDL_Window* window() const { return window_; }
    void OutputSize(int& w, int& h) const;
    // Off-screen: a new surface of that size (textures are made again as needed).
    bool ResizeOffscreen(int w, int h);

    // Clears and draws every root canvas of the engine in draw order.
    void DrawFrame(Engine& e);
    void Present();
    // The frame just drawn, as an ARGB8888 surface the caller frees; null on failure.
    SDL_Surface* Capture();
    bool SavePNG(const std::string& file, std::string& error);
    // Off-screen: one pixel of the frame just drawn (top-left origin); transparent black outside.
    Color PixelAt(int x, int y) const;

    const Stats& stats() const { return stats_; }
    void SetTextCacheBudget(size_t bytes) { textBudget_ = bytes; }
    // Drops cached text textures and layouts (for measuring cold frames).
    void ClearTextCache();
    Color clearColor = Color::Black();

private:
    Renderer() = default;
    bool MakeSoftware(int w, int h, std::string* error);

    struct Vertex2 {
        Vec2 pos, uv;
    };
    void DrawTree(GameObject* go, const Affine& parentToCanvas, bool isRoot, float alpha, float canvasScale);
    void DrawImage(const Image& img, const Affine& m, float alpha);
    void DrawSolid(const Graphic& g, const Affine& m, float alpha);
    void DrawText(const Text& t, const Affine& m, float alpha, float canvasScale);
    void DrawParticles(const ParticleSystem& ps, const Affine& m, float alpha);
    void DrawSegment(const TextSegment& seg, Rect r, Vec2 offset, Color c, const Affine& m, float canvasScale);

    // Batching: consecutive triangles with one texture go to SDL in one call.
    void AddQuad(SDL_Texture* tex, const Vec2 screen[4], const Vec2 uv[4], Color c);
    void AddFan(SDL_Texture* tex, const std::vector<Vertex2>& pts, Color c);
    // Textured geometry for the software rasteriser, split into pieces small enough for it.
    void AddSoftwarePatch(SDL_Texture* tex, const Vertex2 corner[4], bool triangle, SDL_Color col);
    void Flush();
    void PushClip(const SDL_Rect& r);
    void PopClip();

    SDL_Texture* ImageTexture(const std::shared_ptr<PixelImage>& img);
    void SweepImages();
    // White glyphs of one piece of text. Off-screen keeps only their coverage and blends it
    // straight into the surface; a texture is made when the text is rotated or scaled.
    struct TextTexture {
        SDL_Texture* tex = nullptr;
        std::vector<uint8_t> coverage;
        int w = 0, h = 0;
        size_t bytes = 0;
        std::list<std::string>::iterator lru;
    };
    TextTexture* TextTextureFor(FontFace* face, const std::string& text);
    SDL_Texture* EnsureTexture(TextTexture& t);

    // Off-screen fast paths, writing the surface directly (after what SDL has queued).
    void BeginDirect();
    void DirectFill(float x0, float y0, float x1, float y1, Color c);
    void DirectCoverage(const TextTexture& t, int x, int y, Color c);
    bool DirectClip(int& x0, int& y0, int& x1, int& y1) const;
    bool FillQuad(const Vec2 p[4], Color c);  // true when the fast path drew it
    const TextLayout& LayoutFor(const Text& t, Vec2 rectSize, float canvasScale);
    void EndFrame();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // off-screen target
    bool software_ = false;           // SDL's software rasteriser draws the geometry
    Affine canvasToScreen_;
    int screenH_ = 0;

    struct ImageEntry {
        std::weak_ptr<PixelImage> image;
        SDL_Texture* tex = nullptr;
    };
    std::unordered_map<uint64_t, ImageEntry> images_;
    size_t imagesAliveSeen_ = 0;

    std::unordered_map<std::string, TextTexture> texts_;
    std::list<std::string> lru_;  // most recently used first
    size_t textBytes_ = 0, textBudget_ = size_t(48) << 20;
    std::string keyScratch_;

    struct LayoutEntry {
        std::weak_ptr<char> owner;
        TextLayoutParams params;
        TextLayout layout;
        uint64_t usedFrame = 0;
    };
    std::unordered_map<const Text*, LayoutEntry> layouts_;

    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    SDL_Texture* batchTex_ = nullptr;
    std::vector<SDL_Rect> clips_;
    std::vector<Vertex2> fanScratch_, fanCopy_;
    std::vector<Vec2> polyScratch_, offsetsSeen_;
    struct OutlineLayer {
        Color color;
        std::vector<Vec2> offsets;
    };
    std::vector<OutlineLayer> layers_;
    Stats stats_;
};

}  // namespace qb
