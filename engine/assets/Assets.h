// Packed resources by name from the data folder, the read-only asset folder and the private storage folder.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"

namespace qb {

class Assets {
public:
    Assets(std::string dataDir, std::string privateDir);

    const std::string& dataDir() const { return dataDir_; }
    std::string streamingAssetsPath() const { return dataDir_ + "/StreamingAssets"; }
    const std::string& persistentDataPath() const { return privateDir_; }

    // "CategoryDic/en_History" -> data/CategoryDic/en_History, or with one of the known extensions.
    // Names that could leave the data folder ("..", absolute) resolve to nothing.
    std::string Resolve(const std::string& name) const;
    std::optional<std::vector<uint8_t>> LoadBytes(const std::string& name) const;
    std::optional<std::string> LoadText(const std::string& name) const;
    // Cached by name; nothing (and a warning) when missing or not a sound picture file. The sprite
    // knows its size at once; its pixels are decoded from the file when it is first drawn.
    SpritePtr LoadSprite(const std::string& name);
    // The same, not cached: for pictures shown once in a while (the question pictures).
    SpritePtr LoadSpriteUncached(const std::string& name);
    // A lazy sprite over any picture file (a download saved to disk); not cached.
    static SpritePtr SpriteFromFile(const std::string& name, const std::string& path, std::string* error = nullptr);
    // A sprite decoded at once from bytes that came from elsewhere; not cached.
    static SpritePtr SpriteFromBytes(const std::string& name, const std::vector<uint8_t>& bytes,
                                     std::string* error = nullptr);
    // Drops cached sprites nobody uses any more (the engine calls it once a new scene is built).
    void ReleaseUnused();
    size_t CachedSprites() const { return sprites_.size(); }

    static bool IsSafeName(const std::string& name);
    // Nothing when the file cannot be read or is bigger than maxBytes (read no further than that).
    static std::optional<std::vector<uint8_t>> ReadFile(const std::string& path, size_t maxBytes = SIZE_MAX);

private:
    std::string dataDir_, privateDir_;
    std::map<std::string, SpritePtr> sprites_;
};

}  // namespace qb
