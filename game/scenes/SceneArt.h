// Small layout helpers shared by the scene builders.
#pragma once
#include <string>

#include "engine/core/Types.h"

namespace qb {

class Image;

// Puts the packed picture on the image; without it, a flat colour so the screen still reads.
bool PutArt(Image* image, const std::string& resource, Color fallback);

}  // namespace qb
