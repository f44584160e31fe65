/*
 * Loads a WebP file below the streaming asset path and makes a sprite of it, or tells whether such
 * a file has content. Both public methods read through ReadStreaming, so they share its name check
 * and get nothing when no engine or asset service is present.
 */
#include "game/core/WebPResources.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/ImageDecode.h"

namespace qb {

namespace {
// Bytes of a file under the read-only asset folder; names that could leave it read as nothing.
std::optional<std::vector<uint8_t>> ReadStreaming(const std::string& path) {
    Engine* e = Engine::Current();
    Assets* assets = e ? e->services().assets : nullptr;
    if (!assets) return std::nullopt;
    std::string rel = path;
    while (!rel.empty() && rel.front() == '/') rel.erase(rel.begin());
    // Checked after the leading slashes are gone and before the folder is joined on, so "/test1"
    // is judged as "test1".
    if (!Assets::IsSafeName(rel)) return std::nullopt;
    return Assets::ReadFile(assets->streamingAssetsPath() + "/" + rel);
}
}  // namespace

SpritePtr WebPResources::GetSprite(const std::string& textureID) {
    const std::string path = "Picture/" + textureID + ".webp";
    auto bytes = ReadStreaming(path);
    if (!bytes) {
        Log::Error("Webp Load Error : file not found " + path);
        return nullptr;
    }
    std::string error;
    auto image = DecodeWebP(*bytes, &error);
    if (!image) {
        Log::Error("Webp Load Error : " + error);
        return nullptr;
    }
    return Sprite::FromImage(textureID, image, Vec2{0.f, 0.f});
}

bool WebPResources::isStreamingFileExist(const std::string& path) {
    auto bytes = ReadStreaming(path);
    // The whole file is read to answer this, and an empty one counts as absent.
    return bytes && !bytes->empty();
}

}  // namespace qb
