/*
 * Builds the visual pieces that scenes are assembled from. The path runs from sprite lookup
 * through a placed node to a picture or label, and from there to buttons, top-bar counters and the
 * common base of a playing scene. A missing sprite travels as null until Picture turns it into a
 * flat colour. Components get their references right after AddComponent, so the counters and the
 * scene base belong inside a BuildScope, which holds Awake back until the wiring is done.
 */
#include "game/scenes/LayoutKit.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameCommon.h"
#include "game/core/multiLangConst.h"
#include "game/core/multiLangHandler.h"
#include "game/economy/CoinPanel.h"
#include "game/economy/CounterPrefabs.h"
#include "game/economy/EnergyPanel.h"
#include "game/economy/FamePanel.h"
#include "game/home/CameraScript.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ButtonAnim.h"
#include "game/ui/CanvasScale.h"

namespace qb::layout {

SpritePtr Art(const std::string& name) {
    Assets* assets = Engine::Get().services().assets;
    return assets ? assets->LoadSprite(name) : nullptr;
}

// Arguments run left, top, right, bottom, while the border is stored left, bottom, right, top:
// Button9's 52, 62, 52, 60 becomes {52, 60, 52, 62}. Each call allocates a new sprite, so code
// that needs one in a loop should make it once and share it.
SpritePtr Sliced(const std::string& name, float l, float t, float r, float b) {
    SpritePtr base = Art(name);
    if (!base) return nullptr;
    auto s = std::make_shared<Sprite>(*base);
    s->border = {l, b, r, t};
    return s;
}

GameObject* Node(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetPos(x, y).SetSize(w, h);
    return go;
}

GameObject* FullScreen(const std::string& name, GameObject* parent) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->Stretch();
    return go;
}

// The colour is touched only when there is no sprite. A caller that wants to tint or hide real art
// must set the colour on the returned image afterwards, as the masks and veils do.
Image* Picture(GameObject* go, SpritePtr sprite, Color fallback, bool taps) {
    auto* img = go->AddComponent<Image>();
    img->raycastTarget = taps;
    if (sprite) {
        img->sprite = std::move(sprite);
        // Insets on one axis are enough: the counter plate's 48, 0, 48, 0 keeps its two ends and
        // stretches between them.
        if (!img->sprite->border.IsZero()) img->type = Image::Type::Sliced;
    } else {
        img->color = fallback;
    }
    return img;
}

Text* Label(GameObject* go, const std::string& text, int size, Color color, const std::string& font, TextAnchor align) {
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->font = font;
    t->alignment = align;
    return t;
}

// Sets the text once in the current language, then leaves the key with a handler on the same
// object for later language changes. The lower size limit is an integer half: 60 gives 30, 45
// would give 22.
Text* Localised(GameObject* go, const std::string& key, int size, Color color) {
    Text* t = Label(go, multiLangConst::GetValue(key), size, color);
    t->bestFit = true;
    t->minSize = size / 2;
    t->maxSize = size;
    go->AddComponent<multiLangHandler>()->LangKey = key;
    return t;
}

SpritePtr Button9(const std::string& name) { return Sliced(name, 52, 62, 52, 60); }

// A coloured button with a localised label.
GameObject* TextButton(const std::string& name, GameObject* parent, float x, float y, float w, float h,
                       const std::string& art, Color fallback, const std::string& key, int size,
                       std::function<void()> fn) {
    auto* go = Node(name, parent, x, y, w, h);
    Picture(go, Button9(art), fallback, true);
    Tap(go, std::move(fn));
    if (key.empty()) return go;
    // The box is 70 narrower and 50 lower than the button, so a 700 by 130 button gives its text
    // 630 by 80.
    auto* label = Node("Label", go, 0, 6, w - 70, h - 50);
    Localised(label, key, size, Color::White());
    InkOutline(label, 3);
    return go;
}

void InkOutline(GameObject* go, float d) {
    auto* o = go->AddComponent<Outline>();
    o->effectColor = Color(kInk.r, kInk.g, kInk.b, 0.9f);
    o->effectDistance = {d, -d};
}

Button* Tap(GameObject* go, std::function<void()> fn) {
    auto* b = go->AddComponent<Button>();
    // An empty function is not registered; the button still animates when pressed.
    if (fn) b->onClick.AddListener(std::move(fn));
    go->AddComponent<ButtonAnim>();
    return b;
}

// The containers differ by parent, and the order of those parents in the canvas decides whether a
// counter is drawn under or over the panels.
Layers MakeLayers(const std::string& who, GameObject* normalParent, GameObject* highParent, GameObject* hideParent) {
    Layers l;
    l.normal = FullScreen(who + "Normal", normalParent);
    l.high = FullScreen(who + "High", highParent);
    l.hide = FullScreen(who + "Hide", hideParent);
    return l;
}

GameObject* CounterPlate(const std::string& name, GameObject* parent, float x, const std::string& icon,
                         RectTransform*& endPoint, Text*& number) {
    auto* plate = GameObject::Create(name, parent);
    // Anchored to the top centre, so the plate stays 92 below the upper edge at any screen height.
    plate->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    plate->transform()->SetPos(x, -92).SetSize(250, 88);
    Picture(plate, Sliced("UI/topbar_plate", 48, 0, 48, 0), kNight, true);
    auto* sym = Node("Icon", plate, -112, 2, 104, 104);
    Picture(sym, Art(icon), kGold);
    endPoint = sym->transform();
    auto* num = Node("Number", plate, 22, 2, 180, 70);
    number = Label(num, "0", 44, Color::White());
    InkOutline(num);
    return plate;
}

// The plate comes first because it yields the end point and the number the counter needs. The icon
// is passed as a function, so CoinPanel can make one under a parent of its choice.
CoinPanel* MakeCoinCounter(const Layers& layers, GameObject* parent, float x) {
    RectTransform* end = nullptr;
    Text* number = nullptr;
    auto* plate = CounterPlate("CoinPanel", parent, x, "UI/coin", end, number);
    auto* coin = plate->AddComponent<CoinPanel>();
    coin->cointext = number;
    coin->endPoint = end;
    coin->coinimg = [](GameObject* p) { return Prefabs::CoinIcon(p); };
    coin->normalSorting = layers.normal;
    coin->highSorting = layers.high;
    coin->hideSorting = layers.hide;
    // The instance is looked up when tapped, not captured, so the tap does nothing if there is
    // none by then.
    Tap(plate, [] {
        if (CoinPanel::single) CoinPanel::single->OpenShopPanel();
    });
    return coin;
}

EnergyPanel* MakeEnergyCounter(const Layers& layers, GameObject* parent, float x) {
    RectTransform* end = nullptr;
    Text* number = nullptr;
    auto* plate = CounterPlate("EnergyPanel", parent, x, "UI/energy", end, number);
    auto* energy = plate->AddComponent<EnergyPanel>();
    energy->engText = number;
    energy->endPoint = end;
    energy->energyImg = [](GameObject* p) { return Prefabs::EnergyIcon(p); };
    energy->normalSorting = layers.normal;
    energy->highSorting = layers.high;
    energy->hideSorting = layers.hide;
    Tap(plate, [] {
        if (EnergyPanel::single) EnergyPanel::single->OpenShopPanel();
    });
    return energy;
}

// Unlike the other two counters this one gets no Tap: the plate still stops touches, since
// CounterPlate makes it a raycast target, but it opens nothing.
FamePanel* MakeFameCounter(const Layers& layers, GameObject* parent, float x) {
    RectTransform* end = nullptr;
    Text* number = nullptr;
    auto* plate = CounterPlate("FamePanel", parent, x, "UI/fame", end, number);
    auto* fame = plate->AddComponent<FamePanel>();
    fame->fameText = number;
    fame->endPoint = end;
    fame->fameimg = [](GameObject* p) { return Prefabs::FameIcon(p); };
    fame->normalSorting = layers.normal;
    fame->highSorting = layers.high;
    fame->hideSorting = layers.hide;
    return fame;
}

GameObject* MakePlayingSceneBase(const std::string& backgroundArt, Color fallback) {
    Engine& e = Engine::Get();
    GameObject::Create("GameCommon")->AddComponent<GameCommon>();
    auto* sound = GameObject::Create("AudioManager");
    auto* music = GameObject::Create("bgm", sound);
    auto* bgm = music->AddComponent<AudioSource>();
    bgm->loop = true;
    // Without an audio service the clip stays null and the rest of the scene is still built.
    bgm->clip = e.services().audio ? e.services().audio->GetClip("bgm") : nullptr;
    // This source belongs to the manager's own object, apart from the looping music source on the
    // child.
    sound->AddComponent<AudioSource>();
    sound->AddComponent<AudioManager>()->bgm = bgm;

    auto* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>();
    cam->AddComponent<CameraScript>();

    auto* canvasObject = GameObject::Create("Canvas");
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    auto* fit = canvasObject->AddComponent<CanvasScale>();
    fit->canvasScaler = scaler;
    fit->camera = cam->GetComponent<Camera>();
    canvasObject->AddComponent<Canvas>()->Fit(e.screenWidth(), e.screenHeight());

    // Made first under the canvas, so whatever the caller adds later is drawn over it.
    Picture(FullScreen("Background", canvasObject), Art(backgroundArt), fallback);
    return canvasObject;
}

}  // namespace qb::layout
