#include "game/scenes/GameScenes.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/SceneArt.h"
#include "game/scenes/StartScene.h"

namespace qb {

namespace {

void BuildBareScene(const std::string& name, const std::string& art, Color fallback) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();
    auto* bg = GameObject::Create("Background", canvas);
    bg->transform()->Stretch();
    auto* image = bg->AddComponent<Image>();
    image->raycastTarget = false;
    PutArt(image, art, fallback);
    auto* label = GameObject::Create(name + "Title", canvas);
    label->transform()->SetPos(0, 0).SetSize(900, 160);
    auto* text = label->AddComponent<Text>();
    text->text = name;
    text->fontSize = 80;
}

}  // namespace

void RegisterGameScenes(Engine& engine) {
    engine.RegisterScene("Loading", [](Scene& s) { BuildLoadingScene(s); });
    engine.RegisterScene("Game", [](Scene& s) { BuildGameScene(s); });
    engine.RegisterScene("Start", [](Scene& s) { BuildStartScene(s); });
}

}  // namespace qb
