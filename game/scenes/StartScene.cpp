// Layout of the home scene: background, top bar with the counters and the settings button, the
// emblem, ribbon and album of the intro, the Play and Expert buttons, the mask and the dialogs.
// Layout only: behaviours get their references here.
#include "game/scenes/StartScene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameCommon.h"
#include "game/core/GameData.h"
#include "game/core/LanguageManager.h"
#include "game/core/Loader.h"
#include "game/core/Settings.h"
#include "game/core/ToggleGroupManager.h"
#include "game/core/multiLangConst.h"
#include "game/core/multiLangHandler.h"
#include "game/economy/CoinPanel.h"
#include "game/economy/CounterPrefabs.h"
#include "game/economy/EnergyPanel.h"
#include "game/economy/ExpertBtn.h"
#include "game/economy/FamePanel.h"
#include "game/home/CameraScript.h"
#include "game/home/CutAnim.h"
#include "game/home/PlayBtn.h"
#include "game/home/StartGame.h"
#include "game/home/donghua.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ButtonAnim.h"
#include "game/ui/CanvasScale.h"
#include "game/ui/LogView.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelManager.h"
#include "game/ui/QuitPanel.h"
#include "game/ui/RatePanel.h"
#include "game/ui/SettingMusicBtn.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/SettingSFXbtn.h"
#include "game/ui/ToggleChange.h"
#include "game/ui/UpdatePanel.h"

#include "game/scenes/EconomyLayout.h"
#include "game/scenes/LayoutKit.h"

namespace qb {
using namespace layout;

namespace {

// The dialog body every panel shares: cream page, red ribbon with the title, optional close cross.
GameObject* DialogFrame(GameObject* go, float w, float h, const std::string& titleKey) {
    // The page is a tap target, so a touch on an empty part of the dialog stops here instead of
    // reaching what lies behind it.
    auto* frame = Node("Frame", go, 0, 0, w, h);
    Picture(frame, Sliced("UI/panel_dialog", 96, 96, 96, 112), kCream, true);
    // The ribbon straddles the page's top edge: on a 640 high dialog its centre is at 310, so it
    // covers 220 to 400 while the page ends at 320. Its width is capped at 820, which leaves the
    // title 600; a 700 wide dialog would get a 680 ribbon and a 460 title.
    auto* ribbon = Node("Ribbon", go, 0, h / 2 - 10, std::min(w - 20, 820.f), 180);
    Picture(ribbon, Sliced("UI/ribbon", 160, 0, 160, 0), kRed);
    // Between the ribbon's folded ends, which take about 110 a side.
    auto* title = Node("title", ribbon, 0, 14, std::min(w - 20, 820.f) - 220, 100);
    Localised(title, titleKey, 60, Color::White());
    InkOutline(title, 4);
    return frame;
}

// Returns the object because a dialog may need to reach its cross later, as UpdatePanel does.
GameObject* CloseCross(const std::string& name, GameObject* parent, float x, float y, std::function<void()> fn) {
    auto* go = Node(name, parent, x, y, 120, 120);
    Picture(go, Art("UI/btn_close"), kRed, true);
    Tap(go, std::move(fn));
    return go;
}

// ---- top bar ----

void MakeTopBar(GameObject* home, GameObject* normal, GameObject* high, GameObject* hidden) {
    // The plates are 280 apart and 250 wide, which leaves 30 between them. Each plate starts out
    // in its own normal container, and the counter also receives the high and hidden ones.
    Layers coinL = MakeLayers("CoinLayer", normal, high, hidden);
    MakeCoinCounter(coinL, coinL.normal, -345);
    Layers energyL = MakeLayers("EnergyLayer", normal, high, hidden);
    MakeEnergyCounter(energyL, energyL.normal, -65);
    Layers fameL = MakeLayers("FameLayer", normal, high, hidden);
    MakeFameCounter(fameL, fameL.normal, 215);

    // The settings button hangs under the home object and not in a counter layer, so the mask and
    // the panels are drawn over it. It shares the counters' anchor and height to stay in line with
    // them.
    auto* settings = GameObject::Create("SettingsButton", home);
    settings->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    settings->transform()->SetPos(460, -92).SetSize(130, 130);
    Picture(settings, Art("UI/btn_settings"), kBlue, true);
    Tap(settings, [] {
        if (PanelManager::single) PanelManager::single->OpenSettingPanel();
    });
}

// ---- home body ----

StartGame* MakeHomeBody(GameObject* home) {
    // Added first because the pieces below are handed to it as they are made: emblem, ribbon,
    // album and the two buttons.
    auto* start = home->AddComponent<StartGame>();

    auto* emblem = Node("round", home, 0, 430, 700, 700);
    Picture(emblem, Art("UI/emblem"), kHoney);
    start->round = emblem->transform();

    auto* ribbon = Node("ribbon", home, 0, 60, 960, 234);
    start->ribbon = Picture(ribbon, Art("UI/home_ribbon"), kRed);
    // Set after Picture, which may choose a type of its own. With a horizontal fill the ribbon can
    // be revealed from one side to the other.
    start->ribbon->type = Image::Type::Filled;
    start->ribbon->fillMethod = Image::FillMethod::Horizontal;
    auto* name = Node("GameName", ribbon, 0, 22, 720, 130);
    Label(name, "TRIVIA", 104, kLemon);
    InkOutline(name, 5);

    auto* book = Node("book", home, 0, -255, 520, 420);
    start->book = Picture(book, Art("UI/album"), kCream);
    auto* breathe = book->AddComponent<donghua>();
    breathe->Type = 2;

    // Play: the level label and the price pill side by side, never overlapping, with room for
    // "Уровень 1234" at full size.
    auto* play = Node("playbtn", home, 0, -600, 720, 200);
    Picture(play, Button9("UI/btn_green"), kGreen, true);
    auto* playBtn = play->AddComponent<PlayBtn>();
    // The captured component sits on the same object as the button, so the pointer lives as long
    // as the tap that uses it.
    Tap(play, [playBtn] { playBtn->OnClick(); });
    // The label spans -330 to 106 and the price pill 121 to 291, so 15 stays free between them.
    // Widening either means moving the other.
    auto* level = Node("levelText", play, -112, 8, 436, 120);
    playBtn->levelText = Label(level, "", 70, Color::White());
    playBtn->levelText->bestFit = true;
    playBtn->levelText->minSize = 36;
    playBtn->levelText->maxSize = 70;
    InkOutline(level, 4);
    auto* pricePlate = Node("Price", play, 206, 8, 170, 92);
    Picture(pricePlate, Sliced("UI/topbar_plate", 48, 0, 48, 0), kNight);
    auto* coin = Node("Coin", pricePlate, -46, 2, 72, 72);
    Picture(coin, Art("UI/coin"), kGold);
    auto* price = Node("PlayCoins", pricePlate, 26, 2, 90, 70);
    // The price is read from the loader when the scene is built; PlayBtn keeps the text for any
    // later change.
    playBtn->priceText = Label(price, std::to_string(Loader::play_coins), 48, Color::White());
    InkOutline(price, 3);
    start->playbtn = play;

    // The collection, through the curtain; the arrow bobs over it while an expert can be raised.
    auto* expert = Node("expertbtn", home, 0, -800, 500, 160);
    Picture(expert, Button9("UI/btn_purple"), kPurple, true);
    auto* expertBtn = expert->AddComponent<ExpertBtn>();
    expertBtn->loadScene = [](const std::string& scene) { CutAnim::Go(scene); };
    Tap(expert, [expertBtn] { expertBtn->OnClick(); });
    auto* expertIcon = Node("Icon", expert, -150, 8, 120, 120);
    Picture(expertIcon, Art("UI/booster_expert"), kLilac);
    for (int i = 0; i < 3; ++i) {
        // The stars stand at 10, 95 and 180; being 80 wide, they leave gaps of 5 and end at 220,
        // inside the button's half width of 250.
        auto* star = Node("Star", expert, 10.f + 85.f * i, 8, 80, 80);
        Picture(star, Art("UI/star_full"), kGold);
    }
    auto* arrow = Node("arrow", expert, 150, 35, 72, 84);
    // The art points down, so half a turn makes it point up. The arrow is created after the stars
    // and is therefore drawn over them.
    arrow->transform()->localRotation = 180;
    expertBtn->arrow = Picture(arrow, Art("UI/arrow_down"), kGreen);
    // Hidden from the start; ExpertBtn holds the image and with it the way to show the arrow.
    arrow->SetActive(false);
    start->expertbtn = expert;

    MakePush(home, -450, -600);
    MakeTestPanel(home, 370, 700);
    return start;
}

// ---- settings ----

template <class T>
T* Switch(const std::string& name, GameObject* parent, float x, const std::string& on, const std::string& off) {
    // Works for a type T that has the fields icon, normal, grey and gou and an OnClick method. The
    // switch is built with the "on" picture and the off mark both in place, and no saved state is
    // read here: showing the right one is left to T, which receives both sprites and the mark.
    auto* go = Node(name, parent, x, 0, 200, 200);
    auto* img = Picture(go, Art(on), kGreen, true);
    auto* sw = go->AddComponent<T>();
    sw->icon = img;
    sw->normal = Art(on);
    sw->grey = Art(off);
    auto* mark = Node("gou", go, 0, 0, 200, 200);
    Picture(mark, Art("UI/off_mark"), Color(0.2f, 0.2f, 0.2f, 0.6f));
    sw->gou = mark;
    Tap(go, [sw] { sw->OnClick(); });
    return sw;
}

}  // namespace

// Builds the dialog from top to bottom: two switches, the language list, then the privacy and
// contact buttons. SettingPanel is created early because the buttons capture it, and it collects
// the transforms of the rows as they are made.
Panel* MakeSettingPanel(GameObject* parent) {
    auto* go = Node("SettingPanel", parent, 0, -20, 900, 1360);
    auto* panel = go->AddComponent<Panel>();
    auto* sp = go->AddComponent<SettingPanel>();
    // An entry missing from the settings gives an empty string here and for the mail below.
    sp->privacy = Settings::Get().raw.value("privacy_url", std::string());
    sp->supportMail = Settings::Get().raw.value("support_mail", std::string());
    DialogFrame(go, 900, 1360, "Settings");
    CloseCross("SettingClose", go, 390, 620, [sp] { sp->Close(); });

    auto* switches = Node("Switches", go, 0, 390, 600, 220);
    auto* sfx = Switch<SettingSFXbtn>("SettingSFXbtn", switches, -150, "UI/btn_sound_on", "UI/btn_sound_off");
    auto* music = Switch<SettingMusicBtn>("SettingMusicBtn", switches, 150, "UI/btn_music_on", "UI/btn_music_off");
    sp->soundbtn = sfx->transform();
    sp->musicbtn = music->transform();

    // The language list: one toggle per code, two columns, scrolled inside a clipped view.
    auto* langHeader = Node("LanguageTitle", go, 0, 230, 700, 70);
    Localised(langHeader, "Language", 46, kInk);
    auto* view = Node("langbtn", go, 0, -40, 800, 460);
    Picture(view, Sliced("UI/panel_small", 56, 56, 56, 64), kSand, true);
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    auto* content = GameObject::Create("Content", view);
    content->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    // Anchor and pivot are both at the top, so the content hangs from the view's upper edge and
    // extra rows make it grow downward only.
    content->transform()->pivot = {0.5f, 1};
    const auto& codes = multiLangConst::Codes();
    // Adding one before halving rounds up, so an odd last language still gets a row: 7 codes give
    // 4 rows and a height of 380. From 5 rows on the height is 470, more than the 460 of the view,
    // and the list has to scroll.
    const int rows = int(codes.size() + 1) / 2;
    content->transform()->SetPos(0, -10).SetSize(760, 20.f + rows * 90.f);
    scroll->content = content->transform();
    auto* groupObj = Node("ToggleGroup", content, 0, 0, 760, 20.f + rows * 90.f);
    // Same anchor, pivot and size as the content, so the toggles' offsets count from the content's
    // top edge.
    groupObj->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    groupObj->transform()->pivot = {0.5f, 1};
    auto* group = groupObj->AddComponent<ToggleGroup>();
    auto* lm = go->AddComponent<LanguageManager>();
    auto* tgm = go->AddComponent<ToggleGroupManager>();
    tgm->group = group;
    tgm->content = content->transform();
    tgm->scroll = scroll;
    // Made once, since Sliced copies the sprite on each call; the toggles all share this one.
    SpritePtr bg = Sliced("UI/toggle_bg", 52, 48, 52, 58);
    for (size_t i = 0; i < codes.size(); ++i) {
        // A copy per pass, so each listener below keeps its own code after the loop has moved on.
        const std::string code = codes[i];
        const float x = (i % 2 == 0) ? -190.f : 190.f;
        // Integer division gives the row. Index 3 lands in the right column of the second row, at
        // x 190 and y -145; a cell is 80 high, so 10 stays free between rows.
        const float y = -55.f - 90.f * float(i / 2);
        auto* t = Node(code, groupObj, x, y, 360, 80);
        t->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
        // Almost transparent, yet a tap target: the whole 360 by 80 cell reacts, not just the
        // letters.
        auto* face = Picture(t, nullptr, Color(1, 1, 1, 0.01f), true);
        face->color = Color(1, 1, 1, 0.01f);
        auto* on = Node("Background", t, 0, 0, 360, 80);
        auto* onImg = Picture(on, bg, kGreen);
        auto* toggle = t->AddComponent<Toggle>();
        toggle->SetGroup(group);
        auto* change = t->AddComponent<ToggleChange>();
        change->bg = onImg;
        auto* label = Node("Label", t, 0, 2, 330, 64);
        Text* text = Label(label, multiLangConst::NativeName(code), 38, kInk);
        text->bestFit = true;
        text->minSize = 22;
        text->maxSize = 38;
        toggle->onValueChanged.AddListener([lm, tgm, code](bool isOn) {
            // A toggle that is switched off reports too. Without this check, moving the choice
            // would also apply the language being left.
            if (!isOn) return;
            tgm->OnClickToggle(code);
            lm->OnClickLangChange(code);
        });
        // Filled in the order of the code list, so position i in langs belongs to code i.
        tgm->langs.push_back(toggle);
    }
    sp->langbtn = view->transform();
    // The list scrolls: a veil with an arrow at each edge that has rows beyond it.
    auto edgeCue = [&](const std::string& name, float y, float turn) {
        // A child of the view and not of the content, so the cue stays at the edge while the rows
        // scroll beneath it. It is created after the content to be drawn on top.
        auto* cue = Node(name, view, 0, y, 760, 64);
        auto* veil = Picture(cue, Art("UI/white"), kSand);
        // Set after Picture, which leaves real art untinted; the veil has to let the rows shine
        // through.
        veil->color = Color(0.99f, 0.92f, 0.81f, 0.85f);
        auto* arrow = Node("Arrow", cue, 0, 0, 44, 52);
        arrow->transform()->localRotation = turn;
        Picture(arrow, Art("UI/arrow_down"), kViolet);
        cue->SetActive(false);
        return cue;
    };
    // The view reaches 230 above and below its centre. Moving the cue in by 40 puts its 64 height
    // between 158 and 222, inside the clipped area. Both cues start hidden and are handed to the
    // toggle manager.
    tgm->moreAbove = edgeCue("MoreAbove", 230 - 40, 180);
    tgm->moreBelow = edgeCue("MoreBelow", -230 + 40, 0);

    // Wide enough for the longest language on one line ("Политика конфиденциальности").
    auto* privacy = TextButton("ShowPrivacyPolicy", go, 0, -350, 700, 130, "UI/btn_blue", kBlue, "privacy", 42,
                               [sp] { sp->ShowPrivacyPolicy(); });
    (void)privacy;
    // Built by hand instead of with TextButton because SettingPanel needs the text itself. The
    // label has no language handler: it is filled once here, and a later change has to go through
    // contactText.
    auto* contact = Node("Contact", go, 0, -490, 700, 130);
    Picture(contact, Button9("UI/btn_orange"), kOrange, true);
    Tap(contact, [sp] { sp->Contact(); });
    auto* contactLabel = Node("Label", contact, 0, 6, 490, 80);
    sp->contactText = Label(contactLabel, multiLangConst::GetValue("Contact"), 44, Color::White());
    sp->contactText->bestFit = true;
    sp->contactText->minSize = 22;
    sp->contactText->maxSize = 44;
    InkOutline(contactLabel, 3);
    sp->cntcbtn = contact->transform();
    // Hidden at the end; the returned Panel is what BuildStartScene passes to PanelManager. The
    // quit and update dialogs follow the same pattern.
    go->SetActive(false);
    return panel;
}

Panel* MakeQuitPanel(GameObject* parent) {
    auto* go = Node("QuitPanel", parent, 0, 0, 840, 640);
    auto* panel = go->AddComponent<Panel>();
    auto* quit = go->AddComponent<QuitPanel>();
    DialogFrame(go, 840, 640, "QuitGame");
    auto* body = Node("Content", go, 0, 60, 700, 200);
    Localised(body, "Doyouquit", 50, kInk);
    // The two buttons are 320 wide and centred 185 from the middle, which leaves 50 between them.
    auto* yes =
        TextButton("yesbtn", go, -185, -170, 320, 140, "UI/btn_green", kGreen, "Yes", 50, [quit] { quit->QuitGame(); });
    auto* no = TextButton("nobtn", go, 185, -170, 320, 140, "UI/btn_red", kRed, "No", 50, [quit] { quit->Close(); });
    quit->yesbtn = yes->transform();
    quit->nobtn = no->transform();
    // Enter keeps the player in the game: quitting takes a deliberate tap.
    panel->defaultButton = no->GetComponent<Button>();
    go->SetActive(false);
    return panel;
}

Panel* MakeUpdatePanel(GameObject* parent) {
    auto* go = Node("UpdatePanel", parent, 0, 0, 860, 760);
    auto* panel = go->AddComponent<Panel>();
    auto* up = go->AddComponent<UpdatePanel>();
    DialogFrame(go, 860, 760, "update_title");
    auto* body = Node("Content", go, 0, 60, 700, 300);
    Text* t = Localised(body, "update_content", 44, kInk);
    // Raises the lower limit that Localised set to 22, half of 44, so a long text does not shrink
    // below 26.
    t->minSize = 26;
    auto* yes = TextButton("yesbtn", go, 0, -230, 460, 150, "UI/btn_green", kGreen, "update_button", 50,
                           [up] { up->QuitGame(); });
    up->yesbtn = yes->transform();
    // Here the default is the confirming button, the opposite of the quit dialog.
    panel->defaultButton = yes->GetComponent<Button>();
    // The cross is kept in UpdatePanel, which BuildStartScene can also switch to a forced update.
    up->closebtn = CloseCross("closebtn", go, 370, 340, [up] { up->Close(); });
    go->SetActive(false);
    return panel;
}

Panel* MakeRatePanel(GameObject* parent) {
    auto* go = Node("RatePanel", parent, 0, 0, 880, 820);
    auto* panel = go->AddComponent<Panel>();
    auto* body = Node("Body", go, 0, 0, 880, 820);
    auto* rate = go->AddComponent<RatePanel>();
    // The visible parts hang under a body of their own, so RatePanel can treat them apart from the
    // object that carries the components.
    rate->panel = body->transform();
    DialogFrame(body, 880, 820, "RateTitle");
    auto* text = Node("Content", body, 0, 150, 720, 160);
    Localised(text, "RateContent", 46, kInk);
    for (int i = 0; i < 5; ++i) {
        // Five slots 150 apart, from -300 to 300; at 140 wide they leave gaps of 10.
        auto* slot = Node("Star" + std::to_string(i + 1), body, -300.f + 150.f * i, -30, 140, 140);
        Picture(slot, Art("UI/star_rate_empty"), kGrey, true);
        // Taps count stars from 1 while the array counts from 0: the third star reports 3 and its
        // picture is stars[2]. The copy also fixes the number for the listener, as i goes on
        // changing.
        const int n = i + 1;
        Tap(slot, [rate, n] { rate->OnClickStar(n); });
        auto* full = Node("Full", slot, 0, 0, 140, 140);
        rate->stars[i] = Picture(full, Art("UI/star_rate_full"), kGold);
        // The full star lies exactly over the empty one with zero alpha, so raising the alpha is
        // enough to light it.
        rate->stars[i]->color = Color(1, 1, 1, 0);
    }
    auto* rateBtn = TextButton("Rate", body, 0, -240, 460, 150, "UI/btn_green", kGreen, "Rate", 54,
                               [rate] { rate->OnRateBtnClick(); });
    panel->defaultButton = rateBtn->GetComponent<Button>();
    CloseCross("CloseRatePanel", body, 380, 370, [rate] { rate->CloseRatePanel(); });
    // RatePanel hides itself when created.
    return panel;
}

// Called by the loading scene and by the home scene, so it runs whenever either is built. Anything
// added here has to cope with being created more than once.
void CreateKeptObjects() {
    // The curtain: two side drapes and a valance, resting off screen, closing onto the centre.
    auto* cut = GameObject::Create("CutAnim");
    cut->AddComponent<CanvasScaler>();
    auto* cutCanvas = cut->AddComponent<Canvas>();
    cutCanvas->sortingOrder = 500;
    auto* curtain = cut->AddComponent<CutAnim>();
    curtain->canvas = cutCanvas;
    auto* mask = FullScreen("CurtainMask", cut);
    // Fully transparent but a tap target: while the mask is active it keeps touches from the scene
    // below.
    auto* maskImg = Picture(mask, nullptr, Color(0, 0, 0, 0), true);
    maskImg->color = Color(0, 0, 0, 0);
    curtain->mask = mask;
    // The closed position goes to a holder and the rest position is the piece's offset inside it,
    // so a piece at offset zero is closed. The left drape rests at -380 - 1060 = -1440 and closes
    // at -380, where its 760 width spans -760 to 0 and meets the right one at the centre.
    struct PieceSpec {
        const char* art;
        Vec2 closed, rest, size;
        float rot;
        bool top;
    };
    const PieceSpec pieces[] = {
        {"UI/curtain_left", {-380, 0}, {-1060, 0}, {760, 2700}, 8, false},
        {"UI/curtain_right", {380, 0}, {1060, 0}, {760, 2700}, -8, false},
        {"UI/curtain_top", {0, -160}, {0, 520}, {1700, 360}, 0, true},
    };
    for (const auto& p : pieces) {
        // Skipping three characters drops the "UI/" prefix: "UI/curtain_left" gives
        // "curtain_left_holder".
        auto* holder = GameObject::Create(std::string(p.art + 3) + "_holder", cut);
        // The valance counts from the top edge, so it hangs from there at any screen height. The
        // drapes keep the default anchors.
        if (p.top) holder->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
        holder->transform()->SetPos(p.closed.x, p.closed.y).SetSize(0, 0);
        auto* piece = Node(p.art + 3, holder, p.rest.x, p.rest.y, p.size.x, p.size.y);
        piece->transform()->localRotation = p.rot;
        // The order is left, right, top, as in the table above; CutAnim receives the pictures in
        // that order.
        curtain->pics.push_back(Picture(piece, Art(p.art), kCrimson));
    }

    // The testers' log: a small toggle button and the scrolled panel under it.
    auto* lv = GameObject::Create("LogView");
    lv->AddComponent<CanvasScaler>();
    auto* lvCanvas = lv->AddComponent<Canvas>();
    // A higher order than the curtain's 500 keeps the log readable while a scene changes.
    lvCanvas->sortingOrder = 600;
    auto* view = lv->AddComponent<LogView>();
    view->canvas = lvCanvas;
    auto* show = GameObject::Create("showButton", lv);
    show->transform()->SetAnchors({0, 1}, {0, 1});
    show->transform()->SetPos(100, -200).SetSize(150, 72);
    auto* showImg = Picture(show, Art("UI/white"), Color::White(), true);
    showImg->color = Color(0.1f, 0.06f, 0.25f, 0.8f);
    // A plain Button instead of Tap, so there is no press animation on it.
    show->AddComponent<Button>()->onClick.AddListener([view] { view->OnShowButtonClick(); });
    auto* showLabel = Node("Label", show, 0, 0, 140, 64);
    Label(showLabel, LogView::kHiddenLabel, 34, Color::White());
    view->showButton = show;
    view->button = show;
    auto* logPanel = GameObject::Create("panel", lv);
    logPanel->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    logPanel->transform()->SetPos(0, -490).SetSize(1000, 420);
    auto* panelImg = Picture(logPanel, Art("UI/white"), Color::White(), true);
    panelImg->color = Color(0.05f, 0.03f, 0.12f, 0.85f);
    logPanel->AddComponent<RectMask2D>();
    auto* logScroll = logPanel->AddComponent<ScrollRect>();
    logScroll->horizontal = true;
    auto* content = GameObject::Create("Content", logPanel);
    content->transform()->SetAnchors({0, 1}, {0, 1});
    // Pinned at the upper left, so longer text extends to the right and down. Offset and size
    // leave margins of 22 at the sides and 15 above and below in the 1000 by 420 panel.
    content->transform()->pivot = {0, 1};
    content->transform()->SetPos(22, -15).SetSize(956, 390);
    logScroll->content = content->transform();
    auto* message = GameObject::Create("Message", content);
    message->transform()->Stretch();
    Text* msg = Label(message, "", 26, kMint);
    msg->alignment = TextAnchor::UpperLeft;
    // Lines are not broken, which is why the panel also scrolls sideways.
    msg->wrap = false;
    // Logged text may contain tags; they should appear as written and not be applied.
    msg->richText = false;
    msg->font = "NotoSans-Regular";
    view->panel = logPanel;
    view->Content = content->transform();
    view->Message = msg;
    logPanel->SetActive(false);
    // Outside test mode the whole object is inactive, its button included.
    lv->SetActive(GameData::TestMode);
}

void BuildStartScene(Scene&) {
    BuildScope scope;  // wire everything before any Awake runs

    GameObject* canvasObject = MakePlayingSceneBase("UI/bg_home", kAzure);

    // The order of these siblings is the drawing order. The mask covers the home body and the
    // normal counters, the panels lie over the mask, and the high layers come after the panels so
    // that a counter placed there stays visible above an open dialog. Reordering them changes what
    // can be seen and tapped.
    auto* home = FullScreen("StartGame", canvasObject);
    auto* normalLayers = FullScreen("NormalLayers", canvasObject);
    auto* mask = FullScreen("Mask", canvasObject);
    auto* panels = FullScreen("Panels", canvasObject);
    auto* daily = FullScreen("DailyLayer", canvasObject);
    auto* highLayers = FullScreen("HighLayers", canvasObject);
    auto* hidden = FullScreen("HideLayers", canvasObject);
    // The parent is inactive, so a counter placed in its hidden container disappears without a
    // change to its own active flag.
    hidden->SetActive(false);

    MakeHomeBody(home);
    MakeDailyBox(daily);
    MakeTopBar(home, normalLayers, highLayers, hidden);

    auto* maskImg = Picture(mask, Art("UI/mask"), Color::Black(), true);
    // Starts transparent as well as inactive. The colour is set here because Picture does not tint
    // when the art is found.
    maskImg->color = Color(0, 0, 0, 0);
    mask->SetActive(false);
    Panel* settingPanel = MakeSettingPanel(panels);
    Panel* quitPanel = MakeQuitPanel(panels);
    Panel* updatePanel = MakeUpdatePanel(panels);
    Panel* shopPanel = MakeShopPanel(panels);

    auto* managerObj = GameObject::Create("PanelManager");
    // The manager gets the mask and the four dialogs after they are built. The scope opened at the
    // top delays Awake, so none of them runs with a missing reference.
    auto* manager = managerObj->AddComponent<PanelManager>();
    manager->mask = maskImg;
    manager->settingPanel = settingPanel;
    manager->quitPanel = quitPanel;
    manager->updatePanel = updatePanel;
    manager->shopPanel = shopPanel;
    // The panel is looked up when the hook is called, so a call without an existing UpdatePanel
    // has no effect.
    manager->onForceUpdate = [] {
        if (UpdatePanel::single) UpdatePanel::single->SetForceUpdate(true);
    };

    // These objects have no parent, so they stay separate from the canvas of this scene.
    CreateKeptObjects();
}

}  // namespace qb
