// The widget gallery: one screen with every kind of widget the engine draws, for eyes and for tests.
#pragma once
#include <string>
#include <vector>

namespace qb {

class Engine;

// Registers the scene "Gallery".
void RegisterGallery(Engine& e);
// Loads it (registering it first when needed).
void OpenGallery(Engine& e);

// The sample sentence of each interface language, as "code" and text.
struct LanguageSample {
    const char* code;
    const char* text;
};
const std::vector<LanguageSample>& GalleryLanguageSamples();

}  // namespace qb
