/*
 * Ties four scene names to the functions that lay the scenes out, each through a lambda that
 * passes the scene on; the strings are the keys, so renaming one also means changing the code that
 * loads it by name.
 */
#include "game/scenes/GameScenes.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/ExpertScene.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/SceneArt.h"
#include "game/scenes/StartScene.h"

namespace qb {

void RegisterGameScenes(Engine& engine) {
    engine.RegisterScene("Loading", [](Scene& s) { BuildLoadingScene(s); });
    engine.RegisterScene("Game", [](Scene& s) { BuildGameScene(s); });
    engine.RegisterScene("Start", [](Scene& s) { BuildStartScene(s); });
    engine.RegisterScene("Expert", [](Scene& s) { BuildExpertScene(s); });
}

}  // namespace qb
