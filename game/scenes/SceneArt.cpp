/*
 * Fills an image from a packed sprite or a flat colour and reports which of the two it used.
 */
#include "game/scenes/SceneArt.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"

namespace qb {

bool PutArt(Image* image, const std::string& resource, Color fallback) {
    Assets* assets = Engine::Get().services().assets;
    SpritePtr sprite = assets ? assets->LoadSprite(resource) : nullptr;
    if (sprite) {
        image->sprite = sprite;
        // White clears a tint left by an earlier fallback.
        image->color = Color::White();
        return true;
    }
    image->sprite = nullptr;
    image->color = fallback;
    return false;
}

}  // namespace qb
