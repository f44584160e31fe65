// WebP pictures from the read-only asset folder. Nothing in the game flow uses it; kept for content
// that ships pictures there.
#pragma once
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"

namespace qb {

class WebPResources {
public:
    static inline const std::vector<std::string> respath = {"/wordpics", "/test1", "/test2"};

    // "Picture/<id>.webp"; a sprite over the whole image, pivot at the bottom-left, or null.
    static SpritePtr GetSprite(const std::string& textureID);
    // path is relative to the read-only asset folder.
    static bool isStreamingFileExist(const std::string& path);
};

}  // namespace qb
