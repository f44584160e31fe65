// Layout of the failure screens of the quiz scene. Layout only: behaviours get their references here.
#include "game/scenes/FailPanelLayout.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/core/PriceBinders.h"
#include "game/core/multiLangConst.h"
#include "game/home/CutAnim.h"
#include "game/quiz/FailButton.h"
#include "game/quiz/FailPanel.h"
#include "game/quiz/QuizFinish.h"
#include "game/quiz/RelifePanel.h"
#include "game/ui/ButtonAnim.h"
#include "game/ui/Panel.h"

#include "game/scenes/LayoutKit.h"

namespace qb {
using namespace layout;

namespace {

// Nine-slicing keeps the corners in shape on buttons as different as 720 x 200 and 440 x 124.
SpritePtr ButtonFace(const std::string& name) { return Sliced(name, 52, 62, 52, 60); }

// Unlike LocalisedLabel, this takes finished text, so the words stay in the language that was read
// while the layout was built. Long text shrinks to half of size at the least, by integer division:
// a size of 42 gives a floor of 21, which the fail panel's body text then raises to 26.
Text* FitLabel(GameObject* go, const std::string& text, int size, Color color) {
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->bestFit = true;
    t->minSize = size / 2;
    t->maxSize = size;
    return t;
}

// A button whose face (a child) gives the press feedback, so the object itself stays free for
// other animations; the face's taps reach the button on the object.
GameObject* PushButton(const std::string& name, GameObject* parent, float x, float y, float w, float h,
                       const std::string& face, Color fallback, std::function<void()> fn) {
    auto* go = Node(name, parent, x, y, w, h);
    auto* faceObj = Node("Face", go, 0, 0, w, h);
    Picture(faceObj, ButtonFace(face), fallback, true);
    go->AddComponent<Button>()->onClick.AddListener(std::move(fn));
    go->AddComponent<ButtonAnim>()->target = faceObj->transform();
    // Returns the face, not the button: icons and labels added to it follow the press, and a
    // caller that needs the button itself takes parent(), as MakeFailButtons does.
    return faceObj;
}

// x and w leave room for an icon beside the text: on the fail panel's Continue buttons the icon
// ends at -169 and the label runs from -160 to 240.
void ButtonText(GameObject* face, const std::string& text, float x, float w, int size, float h = 110) {
    auto* label = Node("Label", face, x, 6, w, h);
    FitLabel(label, text, size, Color::White());
    InkOutline(label, 3);
}

void Icon(GameObject* parent, const std::string& name, const std::string& art, float x, float y, float size,
          Color fallback) {
    Picture(Node(name, parent, x, y, size, size), Art(art), fallback);
}

// A price beside a currency symbol, drawn over a button face. PriceLabel writes the configured
// price when the screen starts (the configuration may arrive after the scene is built).
template <class PriceLabel>
void PriceTag(GameObject* face, const std::string& art, Color fallback, float x) {
    // x is the centre of the symbol, and the centre of the figure lies 74 to its right. With x =
    // 200 on the try-again button, the coin spans 161 to 239 and the figure 234 to 314, inside the
    // face's right edge at 360.
    Icon(face, "Icon", art, x, 6, 78, fallback);
    auto* num = Node("Price", face, x + 74, 6, 80, 80);
    FitLabel(num, "", 50, Color::White());
    num->AddComponent<PriceLabel>();
    InkOutline(num, 3);
}

// ---- the fail panel ----

FailPanel* MakeFailPanel(GameObject* parent, Panel*& panelOut) {
    // The frame, ribbon, glow and give-up button are shared. The free and the paid offer are two
    // groups of the same size lying over each other, so only one should be active at a time.
    auto* go = Node("FailPanel", parent, 0, 30, 900, 1040);
    auto* panel = go->AddComponent<Panel>();
    // Back must not close it: the player would be left on an answered question with no way on.
    panel->easytoClose = false;
    auto* fail = go->AddComponent<FailPanel>();
    panelOut = panel;

    auto* frame = Node("Frame", go, 0, 0, 900, 1040);
    Picture(frame, Sliced("UI/panel_dialog", 96, 96, 96, 112), kCream, true);

    auto* ribbon = Node("Ribbon", go, 0, 500, 860, 190);
    Picture(ribbon, Sliced("UI/ribbon", 160, 0, 160, 0), kRed);
    auto* title = Node("Title", ribbon, 0, 14, 640, 100);
    FitLabel(title, multiLangConst::GetValue("NotGiveUp"), 60, Color::White());
    InkOutline(title, 4);

    auto* glow = Node("Glow", go, 0, 255, 460, 460);
    // Made before both groups, so it is drawn behind the heart and the energy alike. The fallback
    // colour is fully transparent, so missing art leaves no plain square there.
    Picture(glow, Art("UI/glow"), Color(1, 1, 1, 0));

    // The free offer: the heart, what it costs (nothing now, a 15-minute wait), and the button.
    auto* free = Node("ContinueGroup", go, 0, 0, 900, 1040);
    Icon(free, "Heart", "UI/heart_red", 0, 255, 240, kRed);
    auto* content = Node("ContinueContent", free, 0, 30, 740, 220);
    auto* text = FitLabel(content, multiLangConst::GetValue("ContinueContent"), 42, kInk);
    text->minSize = 26;
    // The tap looks up FailPanel::single when it happens instead of keeping a pointer from build
    // time; with no panel set it does nothing.
    GameObject* relife = PushButton("Relife", free, 0, -175, 620, 170, "UI/btn_green", kGreen, [] {
        if (FailPanel::single) FailPanel::single->Relife();
    });
    Icon(relife, "Icon", "UI/heart_red", -215, 6, 92, kRed);
    ButtonText(relife, multiLangConst::GetValue("Continue"), 40, 400, 56);

    // The paid offer: energy and its price.
    auto* paid = Node("CoinGroup", go, 0, 0, 900, 1040);
    Icon(paid, "Energy", "UI/energy", -70, 255, 240, kSky);
    auto* cost = Node("ContinueCoins", paid, 120, 240, 220, 120);
    FitLabel(cost, "", 84, Color::White());
    // Despite its name, ContinueCoins belongs to the energy offer. The label is empty here, and
    // the component goes on the same object as the Text.
    cost->AddComponent<ContinueCoins>();
    InkOutline(cost, 5);
    auto* ask = Node("EnergyContent", paid, 0, 30, 740, 150);
    auto* askText = FitLabel(ask, multiLangConst::GetValue("Continue") + "?", 52, kInk);
    askText->minSize = 26;
    GameObject* byEnergy =
        PushButton("RelifeByEnergy", paid, 0, -175, 620, 170, "UI/btn_green", kGreen, [] {
            if (FailPanel::single) FailPanel::single->RelifeByEnergy();
        });
    Icon(byEnergy, "Icon", "UI/energy", -215, 6, 92, kSky);
    ButtonText(byEnergy, multiLangConst::GetValue("Continue"), 40, 400, 56);
    // The panel starts on the free offer; FailPanel receives both groups below, so it can swap
    // them.
    paid->SetActive(false);

    // A child of the panel and not of either group, so giving up stays possible under both offers.
    GameObject* giveUp = PushButton("GiveUp", go, 0, -360, 440, 124, "UI/btn_red", kRed, [] {
        if (FailPanel::single) FailPanel::single->GiveUp();
    });
    ButtonText(giveUp, multiLangConst::GetValue("GiveUp"), 0, 380, 46);

    fail->ContinueGroup = free;
    fail->CoinGroup = paid;
    go->SetActive(false);
    return fail;
}

// ---- try again / home ----

FailButton* MakeFailButtons(GameObject* quiz, GameObject* boosterBar) {
    // Where the options stand, anchored to the bottom with them.
    auto* go = GameObject::Create("FailButton", quiz);
    go->transform()->SetAnchors({0.5f, 0}, {0.5f, 0});
    // The y of 585 is the centre, so the 640 high area covers 265 to 905 above the bottom edge,
    // whatever the screen's height.
    go->transform()->SetPos(0, 585).SetSize(900, 640);
    auto* group = go->AddComponent<CanvasGroup>();
    auto* buttons = go->AddComponent<FailButton>();
    buttons->group = group;
    buttons->daoju = boosterBar;
    // A breath: out to full size and back within each beat, so the restart does not jump.
    buttons->ease = AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0}}, AnimationCurve::Tangents::Smooth);
    buttons->loadScene = [](const std::string& scene) { CutAnim::Go(scene); };

    // The taps hold this Ref and test it first, so a tap that finds no FailButton behind it does
    // nothing.
    Ref<FailButton> self(buttons);
    auto* tryAgain = PushButton("TryAgain", go, 0, 110, 720, 200, "UI/btn_green", kGreen, [self] {
        if (self) self->TryAgain();
    });
    // Two lines where a language needs them ("Nochmal versuchen").
    ButtonText(tryAgain, multiLangConst::GetValue("TryAgain"), -80, 460, 62, 176);
    PriceTag<PlayCoins>(tryAgain, "UI/coin", kGold, 200);
    // The breath gets the button object because ButtonAnim already works on the face; on a single
    // transform the two animations would disturb each other.
    buttons->continuebtn = tryAgain->parent()->transform();

    GameObject* home = PushButton("Home", go, 0, -140, 560, 160, "UI/btn_blue", kBlue, [self] {
        if (self) self->Home();
    });
    ButtonText(home, multiLangConst::GetValue("Exit"), 0, 480, 54);

    go->SetActive(false);
    return buttons;
}

// ---- the heart in the top bar ----

RelifePanel* MakeHeart(const FailLayoutParents& p) {
    // Each layer is stretched over its parent, so with parents of equal size the heart's anchored
    // position means the same spot on the screen in all three.
    auto layer = [](const std::string& name, GameObject* parent) {
        auto* go = GameObject::Create(name, parent);
        go->transform()->Stretch();
        return go;
    };
    GameObject* normal = layer("RelifeLayerNormal", p.normalLayers);
    GameObject* high = layer("RelifeLayerHigh", p.highLayers);
    GameObject* hide = layer("RelifeLayerHide", p.hideLayers);

    auto* go = GameObject::Create("RelifePanel", normal);
    go->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    go->transform()->SetPos(400, -92).SetSize(200, 88);
    Picture(go, Sliced("UI/topbar_plate", 48, 0, 48, 0), kNight);
    auto* heart = go->AddComponent<RelifePanel>();
    heart->redHeart = Art("UI/heart_red");
    heart->greyHeart = Art("UI/heart_grey");
    auto* icon = Node("heartImg", go, -82, 2, 104, 104);
    heart->heartImg = Picture(icon, heart->redHeart, kRed);
    auto* time = Node("relifeTime", go, 26, 2, 130, 70);
    heart->relifeTime = FitLabel(time, "1", 44, Color::White());
    heart->relifeTime->minSize = 28;
    InkOutline(time, 2);
    heart->normalSorting = normal;
    heart->highSorting = high;
    heart->hideSorting = hide;
    return heart;
}

// ---- quiz finished ----

QuizFinish* MakeFinish(GameObject* parent) {
    auto* go = GameObject::Create("QuizFinish", parent);
    go->transform()->Stretch();
    auto* finish = go->AddComponent<QuizFinish>();
    // The dimmer is made before the window, so the window is drawn over it. It starts fully
    // transparent, and zheim is the handle for darkening it.
    auto* dim = GameObject::Create("zheim", go);
    dim->transform()->Stretch();
    finish->zheim = Picture(dim, Art("UI/mask"), Color::Black(), true);
    finish->zheim->color = Color(0, 0, 0, 0);
    auto* box = Node("panel", go, 0, 0, 600, 400);
    Picture(box, Sliced("UI/panel_small", 56, 56, 56, 64), kCream, true);
    Icon(box, "Star", "UI/star_full", 0, 30, 180, kGold);
    auto* close = Node("QuizFinishClose", box, 260, 160, 110, 110);
    Picture(close, Art("UI/btn_close"), kRed, true);
    close->AddComponent<Button>()->onClick.AddListener([] {
        if (QuizFinish::_instance) QuizFinish::_instance->Close();
    });
    // Scaled to nothing, so activating the object shows no window until finish->panel is scaled
    // up; the star and the close button are its children and grow with it.
    box->transform()->localScale = {0, 0, 0};
    finish->panel = box->transform();
    go->SetActive(false);
    return finish;
}

}  // namespace

// The buttons must exist before they are handed to the fail panel, and MakeFailPanel fills
// failPanel through its reference argument. The finish screen shares the panels parent and is made
// after the fail panel, so it is drawn above it.
FailLayout BuildFailLayout(const FailLayoutParents& p) {
    FailLayout out;
    out.relife = MakeHeart(p);
    out.buttons = MakeFailButtons(p.quiz, p.boosterBar);
    out.fail = MakeFailPanel(p.panels, out.failPanel);
    out.fail->Buttons = out.buttons;
    out.finish = MakeFinish(p.panels);
    return out;
}

}  // namespace qb
