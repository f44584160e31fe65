// Layout code: the flying icon templates of the counters.
#include "game/economy/CounterPrefabs.h"

#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/Theme_CoinAnim.h"
#include "game/economy/coinefect.h"

namespace qb {

namespace {
// Builds the flying currency icons: an image, its spin animation and a hidden landing flash as a
// child. The three public builders differ in name, frame list and fallback colour, and share one
// routine. Sprites come from the current engine's assets; with no engine or no assets the lookup
// gives null and the icon falls back to a flat colour.
SpritePtr Art(const std::string& name) {
    auto* e = Engine::Current();
    Assets* assets = e ? e->services().assets : nullptr;
    return assets ? assets->LoadSprite(name) : nullptr;
}

Theme_CoinAnim* Icon(GameObject* parent, const char* name, const std::vector<std::string>& frames, Color fallback) {
    BuildScope scope;  // wire everything before the icon wakes
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetSize(90, 90);
    auto* img = go->AddComponent<Image>();
    // The icon must not catch taps meant for what lies under it.
    img->raycastTarget = false;
    auto* anim = go->AddComponent<Theme_CoinAnim>();
    for (auto& f : frames)
        if (auto s = Art(f)) anim->coinImgs.push_back(s);
    // The picture is taken before the list may be cleared below. The energy icon, with one frame,
    // keeps its sprite and ends with an empty spin list.
    if (!anim->coinImgs.empty()) img->sprite = anim->coinImgs.front();
    else img->color = fallback;  // art missing: a plain disc of the currency's colour still reads
    if (anim->coinImgs.size() < 2) anim->coinImgs.clear();  // one picture: nothing to spin

    auto* flash = GameObject::Create("effect", go);
    flash->transform()->SetSize(150, 150);
    auto* fimg = flash->AddComponent<Image>();
    fimg->raycastTarget = false;
    fimg->sprite = Art("UI/flash");
    flash->AddComponent<coinefect>();
    // Left inactive and handed over through effect, so the flash does not show while the icon is
    // being built.
    flash->SetActive(false);
    anim->effect = flash;
    return anim;
}
}  // namespace

namespace Prefabs {
Theme_CoinAnim* CoinIcon(GameObject* parent) {
    return Icon(parent, "CoinIcon", {"UI/coin_frame_0", "UI/coin_frame_1", "UI/coin_frame_2", "UI/coin_frame_3"},
                Color::Hex(0xF5C242));
}
Theme_CoinAnim* EnergyIcon(GameObject* parent) {
    return Icon(parent, "EnergyIcon", {"UI/energy"}, Color::Hex(0x3FA9F5));
}
Theme_CoinAnim* FameIcon(GameObject* parent) { return Icon(parent, "FameIcon", {"UI/fame"}, Color::Hex(0xB05CF0)); }
}  // namespace Prefabs

}  // namespace qb
