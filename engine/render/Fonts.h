// TrueType faces by font name and pixel size, with a fallback face for characters the main font lacks.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>
#include "engine/core/Utf8.h"

struct _TTF_Font;

namespace qb {

struct FontFace {
    _TTF_Font* font = nullptr;
    int px = 0;
    int ascent = 0, height = 0, lineSkip = 0;
    uint32_t id = 0;  // unique per face, for cache keys
    bool isFallback = false;

    bool HasGlyph(char32_t c) const;
    // Width in pixels of UTF-8 text set in this face alone (kerning included).
    int Measure(const std::string& utf8) const;
    // Horizontal advance of one character in pixels.
    int Advance(char32_t c) const;
};

class FontLibrary {
public:
    static constexpr const char* kDefaultFont = "NotoSans-Bold";
    static constexpr const char* kFallbackFont = "DroidSansFallbackFull";

    // The process-wide library (TrueType is process-wide too).
    static FontLibrary& Shared();
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Searched before the data folder's fonts/ and the system font folders.
    void AddSearchDir(const std::string& dir);

    // A face of the font at a pixel size. Bold asks for the font's bold file, else a drawn-bold style.
    // An unknown name gets the default font (one warning); null only when no font can be found at all.
    FontFace* Face(const std::string& name, int px, bool bold = false, bool italic = false);
    FontFace* FallbackFace(int px);
    // The face that should draw c: face itself unless it lacks the glyph and the fallback has it.
    FontFace* FaceFor(FontFace* face, char32_t c);

    size_t faceCount() const { return faces_.size(); }
    // Where a font name was found ("" when nowhere).
    std::string ResolvePath(const std::string& name);

private:
    struct File {
        std::string path;
        std::vector<uint8_t> bytes;
    };
    File* LoadFile(const std::string& name);
    FontFace* Open(File* file, int px, int style, bool fallback);

    std::vector<std::string> dirs_;
    std::map<std::string, std::unique_ptr<File>> files_;  // by font name; null entry: not found
    std::map<std::tuple<const File*, int, int>, std::unique_ptr<FontFace>> faces_;
    std::map<std::string, bool> warned_;
    uint32_t nextId_ = 1;
};

// Next code point of UTF-8 text at i (advanced past it); malformed bytes read as U+FFFD.

}  // namespace qb
