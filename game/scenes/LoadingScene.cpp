/*
 * Builds the loading screen and starts the objects that outlive it. The visible parts hang under
 * one canvas, and the fill and the caption are handed to the Loader, which shows its progress
 * through them. Pictures go through PutArt, whose result also decides between the emblem and the
 * written title. After the screen come the data, the loader and then the kept objects, so those
 * exist before the scene changes.
 */
#include "game/scenes/LoadingScene.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ProgressImg.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/ADController.h"
#include "game/ads/AdManager.h"
#include "game/ads/ConsentManager.h"
#include "game/core/GameData.h"
#include "game/core/Loader.h"
#include "game/economy/ExpertManager.h"
#include "game/scenes/AdOverlayLayout.h"
#include "game/scenes/LayoutKit.h"
#include "game/scenes/SceneArt.h"
#include "game/scenes/StartScene.h"

namespace qb {

using namespace layout;

void BuildLoadingScene(Scene&) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();

    auto* bg = GameObject::Create("Background", canvas);
    bg->transform()->Stretch();
    PutArt(bg->AddComponent<Image>(), "UI/bg_home", kIndigo);
    // The pictures on this screen are decoration, so each is taken out of tap detection.
    bg->GetComponent<Image>()->raycastTarget = false;

    auto* logo = GameObject::Create("Logo", canvas);
    logo->transform()->SetPos(0, 260).SetSize(720, 720);
    auto* logoImage = logo->AddComponent<Image>();
    logoImage->raycastTarget = false;
    // PutArt reports whether the art was found. Logo and title take opposite values of that
    // answer, so one of them shows and never both.
    bool emblem = PutArt(logoImage, "UI/emblem", kHoney);
    logo->SetActive(emblem);

    // The emblem carries the name; without the art the name is written out in its place.
    auto* title = GameObject::Create("Title", canvas);
    title->SetActive(!emblem);
    title->transform()->SetPos(0, 200).SetSize(900, 160);
    auto* titleText = title->AddComponent<Text>();
    titleText->text = "QUIZBOX";
    titleText->fontSize = 120;
    titleText->color = Color::White();
    title->AddComponent<Outline>()->effectColor = Color(0.1f, 0.05f, 0.3f, 0.8f);

    // The frame holds the fill; the fill grows from its left edge.
    auto* frame = GameObject::Create("LoadingBar", canvas);
    frame->transform()->SetPos(0, -560).SetSize(600, 64);
    auto* frameImage = frame->AddComponent<Image>();
    frameImage->raycastTarget = false;
    PutArt(frameImage, "UI/progress_frame", kDeepNavy);
    frame->transform()->SetSize(600, 64);

    auto* fill = GameObject::Create("fillbar", frame);
    // The fill is 28 narrower and 24 lower than its frame, which leaves a rim of 14 at each side
    // and 12 above and below.
    fill->transform()->SetPos(0, 0).SetSize(572, 40);
    auto* fillImage = fill->AddComponent<Image>();
    fillImage->raycastTarget = false;
    PutArt(fillImage, "UI/progress_fill", kLeaf);
    fill->transform()->SetSize(572, 40);
    auto* bar = fill->AddComponent<ProgressImg>();

    auto* caption = GameObject::Create("loadProgress", canvas);
    caption->transform()->SetPos(0, -660).SetSize(900, 90);
    auto* captionText = caption->AddComponent<Text>();
    captionText->fontSize = 48;
    captionText->color = Color::White();
    captionText->text = "";

    auto* data = GameObject::Create("GameData");
    data->AddComponent<GameData>();

    auto* loaderObject = GameObject::Create("Loader");
    auto* loader = loaderObject->AddComponent<Loader>();
    // These two references are the loader's link to the screen; they point into the canvas above,
    // so the bar and caption must be built first.
    loader->fillbar = bar;
    loader->loadProgress = captionText;

    // The long-lived objects start here, so the very first scene change already has its curtain,
    // the ads their controller and the rewards their expert store; each keeps itself across loads.
    CreateKeptObjects();
    // Created without a parent, so these objects do not hang under the loading canvas and are not
    // tied to its lifetime.
    GameObject::Create("ExpertManager")->AddComponent<ExpertManager>();
    GameObject::Create("ADController")->AddComponent<ADController>();
    GameObject::Create("AdManager")->AddComponent<AdManager>();
    GameObject::Create("ConsentManager")->AddComponent<ConsentManager>();
    BuildAdOverlay();
}

}  // namespace qb
