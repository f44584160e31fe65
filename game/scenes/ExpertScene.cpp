// Layout of the collection scene: background, top bar with the back button and the coin counter,
// the title, the scrolled grid of tiles, the card panel with its skill rows, the mask and the shop.
// Layout only: behaviours get their references here.
#include "game/scenes/ExpertScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/economy/CoinPanel.h"
#include "game/economy/ExpertCard.h"
#include "game/economy/ExpertItem.h"
#include "game/economy/ExpertItemParent.h"
#include "game/economy/SkillItem.h"
#include "game/home/CutAnim.h"
#include "game/scenes/EconomyLayout.h"
#include "game/scenes/LayoutKit.h"
#include "game/scenes/StartScene.h"
#include "game/scenes/SuccessPanelLayout.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelManager.h"

namespace qb {
using namespace layout;

namespace {

constexpr float kGridTop = -190;  // the grid's top edge below the screen's top (the title overlaps it)

void LoadLastScene() {
    if (CutAnim::_instance) CutAnim::_instance->LoadLastScene();
    else Log::Warning("Collection: no curtain to go back through");
}

// A skill row: the category icon and five star slots, each slot's first child the filled star.
SkillItem* SkillRow(GameObject* parent) {
    BuildScope scope;
    auto* go = Node("SkillItem", parent, 0, 0, 300, 100);
    auto* row = go->AddComponent<SkillItem>();
    auto* plate = Node("Plate", go, 0, 0, 300, 100);
    Picture(plate, Sliced("UI/panel_small", 56, 56, 56, 64), kSand);
    auto* icon = Node("icon", go, -106, 0, 80, 80);
    row->icon = Picture(icon, nullptr, kGrey);
    row->icon->preserveAspect = true;
    for (int i = 0; i < SkillItem::kSlots; ++i) {
        auto* slot = Node("Star" + std::to_string(i), go, -42.f + 38.f * i, 0, 38, 38);
        auto* full = Node("Full", slot, 0, 0, 38, 38);
        Picture(full, Art("UI/star_full"), kGold);
        Picture(slot, Art("UI/star_empty"), kGrey);
        row->stars.push_back(slot);
    }
    auto* flash = Node("flash", go, 0, 46, 300, 48);
    auto* streak = Picture(flash, Art("UI/flash_streak"), Color(1, 1, 1, 0.6f));
    streak->raycastTarget = false;
    flash->SetActive(false);  // shown while it runs over a new star
    row->flash = flash;
    return row;
}

Panel* MakeCardPanel(GameObject* panels) {
    auto* go = Node("ExpertCard", panels, 0, 0, 920, 1420);
    auto* panel = go->AddComponent<Panel>();
    auto* card = go->AddComponent<ExpertCard>();
    auto* frame = Node("Frame", go, 0, 0, 920, 1420);
    Picture(frame, Sliced("UI/panel_dialog", 96, 96, 96, 112), kCream, true);
    auto* ribbon = Node("Ribbon", go, 0, 680, 820, 180);
    Picture(ribbon, Sliced("UI/ribbon", 160, 0, 160, 0), kPurple);
    auto* nameObj = Node("name", ribbon, 0, 14, 580, 100);
    card->name = Label(nameObj, "", 56, Color::White());
    card->name->bestFit = true;
    card->name->minSize = 30;
    card->name->maxSize = 56;
    InkOutline(nameObj, 4);

    // The portrait in its quality frame, the level plate over its corner.
    auto* portrait = Node("cardType", go, 0, 290, 300, 380);
    portrait->transform()->localScale = {1.15f, 1.15f, 1};
    card->lowqual = Art("UI/card_frame_low");
    card->midqual = Art("UI/card_frame_mid");
    card->highqual = Art("UI/card_frame_high");
    card->cardType = Picture(portrait, card->lowqual, kSlate);
    auto* head = Node("expertHead", portrait, 0, 25, 236, 246);
    card->expertHead = Picture(head, nullptr, kMist);
    card->expertHead->preserveAspect = true;
    // One star per quality step on the frame's strip, as the reward tiles show them.
    card->starFull = Art("UI/star_full");
    card->starEmpty = Art("UI/star_empty");
    for (int i = 0; i < 3; ++i) {
        auto* star = Node("QualityStar" + std::to_string(i), portrait, -50.f + 50.f * i, -134, 46, 46);
        card->qualityStars.push_back(Picture(star, card->starEmpty, kGold));
    }
    auto* badge = Node("levelPlate", portrait, -92, 166, 136, 62);
    Picture(badge, Sliced("UI/topbar_plate", 48, 0, 48, 0), kNight);
    auto* word = Node("levelWord", badge, -20, 1, 76, 50);
    LocalisedLabel(word, "LevelShort", 26, 0xFFD43B)->alignment = TextAnchor::MiddleRight;
    auto* lv = Node("level", badge, 46, 2, 44, 56);
    card->level = Label(lv, "0", 36, Color::White());
    card->level->alignment = TextAnchor::MiddleLeft;
    InkOutline(lv, 2);

    auto* skills = Node("skillparent", go, 0, -150, 640, 360);
    card->skillparent = skills;
    card->skillPref = [](GameObject* parent) { return SkillRow(parent); };

    // The card bar with its count.
    auto* bar = Node("CardBar", go, 0, -330, 600, 64);
    bar->transform()->localScale = {0.9f, 0.9f, 1};
    Picture(bar, Sliced("UI/progress_frame", 34, 0, 34, 0), kNight);
    auto* fill = Node("Fill", bar, -300 + 14 + 286, 32 - 12 - 20, 572, 40);
    card->fillamoutImg = Picture(fill, Art("UI/progress_fill"), kGold);
    card->fillamoutImg->type = Image::Type::Filled;
    card->fillamoutImg->fillMethod = Image::FillMethod::Horizontal;
    card->fillamoutImg->fillOrigin = 0;
    auto* parts = Node("partText", go, 0, -332, 240, 60);
    card->partText = Label(parts, "0/1", 38, Color::White());
    InkOutline(parts, 3);

    // Upgrade with its price, or the conversion offer at full level.
    auto* up = ColourButton("upgradebtn", go, 0, -510, 560, 170, "green", "", 0, [card] { card->Upgrade(); });
    auto* upLabel = Node("Label", up, -70, 8, 300, 100);
    LocalisedLabel(upLabel, "Upgrade", 54, 0xFFFFFF);
    InkOutline(upLabel, 3);
    auto* price = Node("Price", up, 170, 8, 170, 92);
    Picture(price, Sliced("UI/topbar_plate", 48, 0, 48, 0), kNight);
    auto* coin = Node("Coin", price, -46, 2, 64, 64);
    Picture(coin, Art("UI/coin"), kGold);
    auto* need = Node("needcoinText", price, 24, 2, 90, 70);
    card->needcoinText = Label(need, "0", 44, Color::White());
    InkOutline(need, 3);
    card->upgradebtn = up;

    auto* conv = ColourButton("convert", go, 0, -510, 760, 170, "orange", "", 0, [card] { card->convertToCoin(); });
    auto* convLabel = Node("Label", conv, 0, 8, 680, 110);
    card->convertText = Label(convLabel, "", 44, Color::White());
    card->convertText->bestFit = true;
    card->convertText->minSize = 24;
    card->convertText->maxSize = 44;
    InkOutline(convLabel, 3);
    conv->SetActive(false);
    card->convert = conv;

    auto* close = Node("CloseExpertCard", go, 410, 640, 120, 120);
    Picture(close, Art("UI/btn_close"), kRed, true);
    Tap(close, [card] { card->Close(); });
    go->SetActive(false);
    return panel;
}

}  // namespace

void BuildExpertScene(Scene&) {
    BuildScope scope;  // wire everything before any Awake runs

    GameObject* canvasObject = MakePlayingSceneBase("UI/bg_expert", kViolet);
    auto* root = FullScreen("Collection", canvasObject);
    auto* normalLayers = FullScreen("NormalLayers", canvasObject);
    auto* mask = FullScreen("Mask", canvasObject);
    auto* panels = FullScreen("Panels", canvasObject);
    auto* highLayers = FullScreen("HighLayers", canvasObject);
    auto* hidden = FullScreen("HideLayers", canvasObject);
    hidden->SetActive(false);

    // Top bar: back at the left, the coins at the right, the title under them.
    auto* back = GameObject::Create("Back", root);
    back->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    back->transform()->SetPos(-462, -92).SetSize(130, 130);
    Picture(back, Art("UI/btn_back"), kBlue, true);
    Layers coinL = MakeLayers("CoinLayer", normalLayers, highLayers, hidden);
    MakeCoinCounter(coinL, coinL.normal, 300);
    // The grid scrolls inside the space under the title.
    auto* view = GameObject::Create("ExpertScroll", root);
    view->transform()->Stretch();
    // Stretched, inset kGridTop from the top and 40 from the bottom.
    view->transform()->SetSize(0, kGridTop - 40).SetPos(0, (kGridTop + 40) / 2);
    view->AddComponent<RectMask2D>();
    auto* shade = Picture(view, Art("UI/white"), Color(1, 1, 1, 0.01f), true);
    shade->color = Color(1, 1, 1, 0.01f);
    auto* scroll = view->AddComponent<ScrollRect>();
    auto* content = GameObject::Create("ExpertItemParent", view);
    content->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->transform()->pivot = {0.5f, 1};
    content->transform()->SetPos(0, 0).SetSize(1000, 400);
    scroll->content = content->transform();
    auto* grid = content->AddComponent<ExpertItemParent>();
    grid->itemPrefs = [](GameObject* parent, int i) {
        ExpertItem* item = MakeCard("ExpertItem" + std::to_string(i), parent, 0, 0);
        // Placed from the grid's top edge; the tile with its stars and bar fits a 320 x 380 cell.
        item->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
        item->transform()->localScale = {0.74f, 0.74f, 1};
        if (item->cardBase) item->cardBase->raycastTarget = true;
        Tap(item->gameObject(), [item] { item->OnClick(); });
        return item;
    };
    RectTransform* contentRt = content->transform();
    grid->onBuilt = [contentRt](int rows) { contentRt->SetSize(1000, 380.f * float(rows) + 200.f); };
    grid->loadLastScene = [] { LoadLastScene(); };
    Tap(back, [grid] { grid->Back(); });
    // Drawn over the grid's top edge, so tiles scroll away under it.
    auto* title = GameObject::Create("Title", root);
    title->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    title->transform()->SetPos(0, -250).SetSize(820, 180);
    Picture(title, Sliced("UI/ribbon", 160, 0, 160, 0), kPurple);
    auto* titleText = Node("title", title, 0, 14, 580, 100);
    LocalisedLabel(titleText, "Experts", 60, 0xFFFFFF);
    InkOutline(titleText, 4);

    auto* maskImg = Picture(mask, Art("UI/mask"), Color::Black(), true);
    maskImg->color = Color(0, 0, 0, 0);
    mask->SetActive(false);
    Panel* cardPanel = MakeCardPanel(panels);
    Panel* shopPanel = MakeShopPanel(panels);

    auto* managerObj = GameObject::Create("PanelManager");
    auto* manager = managerObj->AddComponent<PanelManager>();
    manager->mask = maskImg;
    manager->expertCard = cardPanel;
    manager->shopPanel = shopPanel;
    manager->loadLastScene = [] { LoadLastScene(); };

    CreateKeptObjects();
}

}  // namespace qb
