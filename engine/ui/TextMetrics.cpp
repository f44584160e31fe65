/*
 * Measures text through the shared font library. Each query gets a base face for the font, then
 * asks the library which face serves each character; without a base face the answer is 0 or false.
 */
#include "engine/ui/TextMetrics.h"

#include "engine/render/Fonts.h"
#include "engine/ui/RichText.h"

namespace qb {

float MeasureTextWidth(const std::string& font, int size, const std::string& text) {
    auto& lib = FontLibrary::Shared();
    FontFace* face = lib.Face(font, size);
    if (!face) return 0;
    // Size and bold tags go too, so styled parts are measured in the plain face at the given size.
    std::string plain = StripRichText(text);
    // Measure each stretch set in one face, so kerning inside a stretch counts.
    int total = 0;
    std::string run;
    FontFace* runFace = nullptr;
    for (size_t i = 0; i < plain.size();) {
        char32_t c = NextCodePoint(plain, i);
        // Line breaks add no width and do not reset the sum: "ab\ncd" measures like "abcd".
        if (c == '\n' || c == '\r') continue;
        FontFace* f = lib.FaceFor(face, c);
        // The finished stretch must be measured before runFace moves on to the new face.
        if (f != runFace && !run.empty()) {
            total += runFace->Measure(run);
            run.clear();
        }
        runFace = f;
        AppendUtf8(run, c);
    }
    if (!run.empty()) total += runFace->Measure(run);
    return float(total);
}

float CharacterAdvance(const std::string& font, int size, char32_t character, bool bold, bool italic) {
    auto& lib = FontLibrary::Shared();
    FontFace* face = lib.Face(font, size, bold, italic);
    if (!face) return 0;
    return float(lib.FaceFor(face, character)->Advance(character));
}

bool FontHasCharacter(const std::string& font, char32_t character) {
    auto& lib = FontLibrary::Shared();
    FontFace* face = lib.Face(font, 32);
    return face && lib.FaceFor(face, character)->HasGlyph(character);
}

}  // namespace qb
