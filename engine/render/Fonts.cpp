/*
 * Finds font files by name, keeps their bytes in memory and opens one face per file, pixel size
 * and style. A request goes from Face through LoadFile and ResolvePath to Open, and both files and
 * faces are cached, so a repeated request returns the same pointer. The library owns the faces it
 * hands out; callers only borrow them. FaceFor picks between a face and the fallback one character
 * at a time.
 */
#include "engine/render/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SdlSupport.h"

namespace qb {

namespace fs = std::filesystem;

bool FontFace::HasGlyph(char32_t c) const { return font && TTF_GlyphIsProvided32(font, Uint32(c)) != 0; }

int FontFace::Measure(const std::string& utf8) const {
    int w = 0, h = 0;
    // A measuring failure gives 0, the same as a missing font or empty text.
    if (!font || utf8.empty() || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

int FontFace::Advance(char32_t c) const {
    int minx, maxx, miny, maxy, adv = 0;
    if (!font || TTF_GlyphMetrics32(font, Uint32(c), &minx, &maxx, &miny, &maxy, &adv) != 0) return 0;
    return adv;
}

FontLibrary& FontLibrary::Shared() {
    static FontLibrary lib;
    return lib;
}

FontLibrary::FontLibrary() { sdl::InitTtf(); }

FontLibrary::~FontLibrary() {
    // Fonts are closed here, while files_ still holds the bytes they read from; the members are
    // destroyed only after this body.
    for (auto& [k, f] : faces_)
        if (f->font) TTF_CloseFont(f->font);
}

void FontLibrary::AddSearchDir(const std::string& dir) {
    if (std::find(dirs_.begin(), dirs_.end(), dir) == dirs_.end()) dirs_.push_back(dir);
}

std::string FontLibrary::ResolvePath(const std::string& name) {
    if (!Assets::IsSafeName(name) || name.find('/') != std::string::npos) return "";
    // Works on a copy, so the current engine's data folder takes part in this lookup without being
    // added to dirs_ for good.
    std::vector<std::string> dirs = dirs_;
    if (auto* e = Engine::Current(); e && e->services().assets)
        dirs.push_back(e->services().assets->dataDir() + "/fonts");
    // The same files the data build copies, for runs and tests without a built data folder.
    dirs.push_back("/usr/share/fonts/truetype/noto");
    dirs.push_back("/usr/share/fonts/truetype/droid");
    // With an error code, is_regular_file answers false for an unreadable path instead of
    // throwing.
    std::error_code ec;
    for (auto& d : dirs)
        for (const char* ext : {".ttf", ".otf"}) {
            std::string p = d + "/" + name + ext;
            if (fs::is_regular_file(p, ec)) return p;
        }
    return "";
}

FontLibrary::File* FontLibrary::LoadFile(const std::string& name) {
    // A null entry is a hit as well: a name that was not found is not searched for again, even if
    // a directory is added later.
    if (auto it = files_.find(name); it != files_.end()) return it->second.get();
    std::unique_ptr<File> file;
    std::string path = ResolvePath(name);
    if (!path.empty()) {
        if (auto bytes = Assets::ReadFile(path); bytes && !bytes->empty()) {
            file = std::make_unique<File>();
            file->path = path;
            file->bytes = std::move(*bytes);
        }
    }
    return (files_[name] = std::move(file)).get();
}

FontFace* FontLibrary::Open(File* file, int px, int style, bool fallback) {
    // Clamped before the key is built, so sizes 0 and 1 share one face.
    px = std::clamp(px, 1, 1000);
    auto key = std::make_tuple(static_cast<const File*>(file), px, style);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
    auto face = std::make_unique<FontFace>();
    face->px = px;
    face->id = nextId_++;
    face->isFallback = fallback;
    if (sdl::InitTtf()) {
        // The bytes stay alive in the library for as long as the face.
        SDL_RWops* rw = SDL_RWFromConstMem(file->bytes.data(), int(file->bytes.size()));
        // The 1 makes SDL_ttf close the stream along with the font. The stream does not own the
        // bytes, which stay with the File.
        face->font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
        if (!face->font) Log::Error("Fonts: cannot open " + file->path + ": " + TTF_GetError());
    }
    // A face that failed to open is cached too, with a null font and zero metrics. The error is
    // then logged once per key, and users of a face must test its font.
    if (face->font) {
        TTF_SetFontStyle(face->font, style);
        face->ascent = TTF_FontAscent(face->font);
        face->height = TTF_FontHeight(face->font);
        face->lineSkip = TTF_FontLineSkip(face->font);
    }
    return (faces_[key] = std::move(face)).get();
}

FontFace* FontLibrary::Face(const std::string& name, int px, bool bold, bool italic) {
    int style = italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL;
    File* file = nullptr;
    if (bold) {
        // "NotoSans-Regular" -> "NotoSans-Bold"; a font with no bold file gets a drawn-bold style.
        std::string base = name;
        if (size_t dash = base.rfind('-'); dash != std::string::npos) base = base.substr(0, dash);
        // A name that already contains "Bold" is used unchanged.
        std::string boldName = name.find("Bold") != std::string::npos ? name : base + "-Bold";
        file = LoadFile(boldName);
        if (!file && name.find("Bold") == std::string::npos) style |= TTF_STYLE_BOLD;
    }
    if (!file) file = LoadFile(name);
    if (!file) {
        if (!warned_[name]) {
            warned_[name] = true;
            Log::Warning("Font not found: " + name + ", using " + kDefaultFont);
        }
        file = LoadFile(kDefaultFont);
        if (!file) return nullptr;
    }
    return Open(file, px, style, false);
}

FontFace* FontLibrary::FallbackFace(int px) {
    File* file = LoadFile(kFallbackFont);
    if (!file) {
        if (!warned_[kFallbackFont]) {
            warned_[kFallbackFont] = true;
            Log::Warning(std::string("Font not found: ") + kFallbackFont +
                         ", characters outside the main font show as boxes");
        }
        return nullptr;
    }
    // The fallback is opened in the normal style, whatever the style of the face it stands in for.
    return Open(file, px, TTF_STYLE_NORMAL, true);
}

FontFace* FontLibrary::FaceFor(FontFace* face, char32_t c) {
    // ASCII stays with the given face even when the glyph is missing, which spares the lookup for
    // common text.
    if (!face || c < 0x80 || face->HasGlyph(c)) return face;
    FontFace* fb = FallbackFace(face->px);
    return fb && fb->HasGlyph(c) ? fb : face;
}

}  // namespace qb
