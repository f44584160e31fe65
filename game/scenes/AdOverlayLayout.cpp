#include "game/scenes/AdOverlayLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdOverlay.h"
#include "game/scenes/LayoutKit.h"

namespace qb {

using namespace layout;

AdOverlay* BuildAdOverlay() {
    auto* root = GameObject::Create("AdCanvas");
    root->AddComponent<CanvasScaler>();
    // Above the curtain (500), below the testers' log view (600).
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 550;
    // It draws the banner in the strip the other canvases leave free.
    canvas->ignoreBottomInset = true;
    auto* overlay = root->AddComponent<AdOverlay>();

    // The banner strip sits at the bottom; taps pass through it to the game.
    auto* banner = GameObject::Create("Banner", root);
    banner->transform()->SetAnchors({0, 0}, {1, 0});
    banner->transform()->pivot = {0.5f, 0};
    banner->transform()->SetPos(0, 0).SetSize(0, 150);
    Picture(banner, nullptr, Color(0.96f, 0.96f, 0.98f, 0.96f));
    auto* bannerLabel = FullScreen("BannerText", banner);
    overlay->bannerText = Label(bannerLabel, "Test ad", 44, kInk);
    overlay->banner = banner;

    // The full-screen ad: a dark blocker that takes every tap, and a plate in its middle.
    auto* panel = FullScreen("AdOverlay", root);
    Picture(panel, nullptr, Color(0.04f, 0.03f, 0.12f, 0.97f), true);
    overlay->panel = panel;

    auto* plate = Node("AdPlate", panel, 0, 80, 860, 760);
    Picture(plate, nullptr, kIndigo);
    overlay->title = Label(Node("AdTitle", plate, 0, 250, 800, 140), "Test ad", 96, Color::White());
    InkOutline(overlay->title->gameObject(), 4);
    overlay->source = Label(Node("AdSource", plate, 0, 110, 800, 90), "", 52, kLemon);
    overlay->countdown = Label(Node("AdCountdown", plate, 0, -110, 300, 220), "", 150, kGold);
    InkOutline(overlay->countdown->gameObject(), 5);
    overlay->note = Label(Node("AdNote", plate, 0, -290, 800, 80), "", 40, kMist);

    // The close control at the top right of the screen, as full-screen ads place it.
    auto* close = GameObject::Create("AdClose", panel);
    close->transform()->SetAnchors({1, 1}, {1, 1});
    close->transform()->SetPos(-110, -150).SetSize(150, 150);
    Picture(close, nullptr, Color(1, 1, 1, 0.92f), true);
    Label(FullScreen("AdCloseMark", close), "\xC3\x97", 110, kInk);
    Tap(close, [overlay] { overlay->AdClose(); });
    overlay->closeBtn = close;
    return overlay;
}

}  // namespace qb
