// Layout of the quiz scene: background, top bar with the three counters and their layers, the
// clock row, the question board, the four options, the booster bar, the captions, the mask, the
// category wheel and the pause panel. Layout only: behaviours get their references here.
#include "game/scenes/GameScene.h"
#include "game/scenes/FailPanelLayout.h"
#include "game/scenes/GuideLayout.h"
#include "game/scenes/SuccessPanelLayout.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameCommon.h"
#include "game/core/Loader.h"
#include "game/core/PriceBinders.h"
#include "game/core/multiLangConst.h"
#include "game/economy/CoinPanel.h"
#include "game/economy/CounterPrefabs.h"
#include "game/economy/EnergyPanel.h"
#include "game/economy/FamePanel.h"
#include "game/home/CameraScript.h"
#include "game/home/CutAnim.h"
#include "game/home/RollingItem.h"
#include "game/home/RollingPanel.h"
#include "game/quiz/AnswerKeys.h"
#include "game/quiz/BoosterBar.h"
#include "game/quiz/Clock.h"
#include "game/quiz/ExpertCaller.h"
#include "game/quiz/FailTextAnim.h"
#include "game/quiz/GameControl.h"
#include "game/quiz/GameLayout.h"
#include "game/quiz/Option.h"
#include "game/quiz/QuestionCard.h"
#include "game/quiz/bravo.h"
#include "game/scenes/StartScene.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ButtonAnim.h"
#include "game/ui/ButtonColor.h"
#include "game/ui/CanvasScale.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PausePanel.h"

#include "game/scenes/EconomyLayout.h"
#include "game/scenes/LayoutKit.h"

namespace qb {
using namespace layout;

namespace {

// ---- top bar ----

// ---- quiz body ----

Option* MakeOption(int k, GameObject* parent, float y, const SpritePtr& blue, const SpritePtr& green,
                   const SpritePtr& red) {
    // The caller stores the result in OptionsList[k], so the number in Option0 and its child Mark0
    // up to Option3 and Mark3 is also the list index.
    auto* go = Node("Option" + std::to_string(k), parent, 0, y, 900, 150);
    auto* img = Picture(go, blue, kBlue, true);
    auto* opt = go->AddComponent<Option>();
    go->AddComponent<ButtonAnim>();
    // The Option keeps pointers to its sprites and children because it has to change them during
    // play; nothing here decides when it turns green or red.
    opt->optionBtn = img;
    opt->blue = blue;
    opt->green = green;
    opt->red = red;
    // The text keeps clear of the marks at both ends.
    auto* label = Node("OptionText", go, 0, 4, 720, 124);
    opt->optionText = Label(label, "", 46, Color::White());
    // Best fit picks a size from 26 to 46, so a long answer shrinks into the 720x124 box instead
    // of spilling over the button's ends.
    opt->optionText->bestFit = true;
    opt->optionText->minSize = 26;
    opt->optionText->maxSize = 46;
    // Two outlines are stacked on one label, so code that later looks up a single Outline on it
    // reaches just one of the pair.
    for (int i = 0; i < 2; ++i) {
        auto* o = label->AddComponent<Outline>();
        o->effectDistance = i == 0 ? Vec2{3, -3} : Vec2{-2, 2};
    }
    auto* mark = Node("Mark" + std::to_string(k), go, 395, 8, 84, 84);
    Picture(mark, Art("UI/hint_mark"), kAlarm);
    mark->SetActive(false);
    opt->hintMark = mark;
    // Both answer marks are built at the same spot, x -436 to -360, which ends exactly where the
    // 720 wide label begins. They would cover each other, so at most one should be active; both
    // start hidden.
    auto answerMark = [&](const std::string& name, const std::string& art) {
        auto* m = Node(name, go, -398, 6, 76, 76);
        Picture(m, Art(art), Color::White());
        m->SetActive(false);
        return m;
    };
    opt->rightMark = answerMark("rightMark", "UI/mark_right");
    opt->wrongMark = answerMark("wrongMark", "UI/mark_wrong");
    return opt;
}

// PriceLabel: the binder that shows the configured price on its tag (none for the video button).
template <class PriceLabel = void>
GameObject* Booster(const std::string& name, GameObject* parent, float x, const std::string& art) {
    auto* go = Node(name, parent, x, 0, 176, 176);
    Picture(go, Art(art), kPurple, true);
    go->AddComponent<ButtonAnim>();
    // The tag needs a real component type: AddComponent<void>() would not compile, so if constexpr
    // drops the whole block when Booster is used without a template argument, as the video button
    // does.
    if constexpr (!std::is_void_v<PriceLabel>) {
        auto* tag = Node("Price", go, 0, -92, 150, 56);
        Picture(tag, Sliced("UI/topbar_plate", 48, 0, 48, 0), kNight);
        auto* icon = Node("Icon", tag, -46, 2, 52, 52);
        Picture(icon, Art("UI/energy"), kSky);
        auto* num = Node("Number", tag, 18, 2, 80, 50);
        Label(num, "", 32, Color::White());
        // The binder goes on the same object as the empty label, since that label is the text it
        // has to fill in.
        num->AddComponent<PriceLabel>();
        InkOutline(num, 2);
    }
    return go;
}

// Reads the Image already on the button, so it must run after the Picture call in Booster. The
// image and its two sprites are stored as one-entry lists, entry 0 of each belonging together.
ButtonColor* Greyable(GameObject* btn, const std::string& normal, const std::string& grey) {
    auto* c = btn->AddComponent<ButtonColor>();
    c->btnImg = {btn->GetComponent<Image>()};
    c->normalbtn = {Art(normal)};
    c->greybtn = {Art(grey)};
    return c;
}

// ---- wheel ----

RollingItem* MakeSlot(int k, GameObject* parent, float x) {
    auto* go = Node("RollingItem" + std::to_string(k), parent, x, 40, 285, 342);
    Picture(go, Art("UI/wheel_slot"), kCream, true);
    auto* item = go->AddComponent<RollingItem>();
    // Icon area x 50..250, y 44..244 and name strip y 262..318 of the 300x360 picture.
    const float s = 285.f / 300.f;
    // Picture coordinates count down from the top of the 360 high art, node positions up from its
    // centre at 180. The icon area's middle is (44 + 244) / 2 = 144, so y = (180 - 144) * 0.95 =
    // 34.2, and its 200 units become 190. The name strip's middle is 290, which gives -104.5.
    auto* icon = Node("Icon", go, 0, (180 - 144) * s, 190, 190);
    // There is no sprite yet because the category is chosen at run time; preserveAspect keeps art
    // that isn't square from being stretched into the 190x190 box.
    item->categoryIcon = Picture(icon, nullptr, kGrey);
    icon->GetComponent<Image>()->preserveAspect = true;
    auto* name = Node("Name", go, 0, (180 - 290) * s, 250, 50);
    item->name = Label(name, "", 34, Color::White());
    item->name->bestFit = true;
    item->name->minSize = 20;
    item->name->maxSize = 34;
    InkOutline(name, 2);
    auto* rank = Node("Rank", go, 104, 138, 86, 86);
    Picture(rank, Art("UI/star_full"), kGold);
    auto* rankNum = Node("rankText", rank, 0, -4, 70, 50);
    item->rankText = Label(rankNum, "0", 32, Color::White());
    InkOutline(rankNum, 2);
    auto* badge = Node("newTap", go, -100, 136, 118, 118);
    item->newTap = Picture(badge, Art("UI/badge_new"), kRed);
    auto* badgeText = Node("NewText", badge, 0, 0, 116, 50);
    auto* newText = Label(badgeText, multiLangConst::GetValue("New"), 30, Color::White());
    newText->bestFit = true;  // "NOUVEAU", "NOWOŚĆ" are wider than the badge at 30
    newText->minSize = 24;
    newText->maxSize = 30;
    InkOutline(badgeText, 2);
    // Hiding the badge object also hides its text, which is a child of it, so showing the badge
    // later takes a single switch.
    badge->SetActive(false);
    return item;
}

// A strip of bulbs above and one below the slots, for one of the two blink phases.
GameObject* LightStrips(const std::string& name, GameObject* parent, const std::string& art) {
    auto* go = FullScreen(name, parent);
    // The strips lie 222 above and below y 40, the centre line of the slots. A slot is 342 high
    // and so reaches from -131 to 211; a 67 high strip at 262 starts at 228.5, leaving a gap of
    // 17.5 at both edges. Moving the slots means moving these two values as well.
    for (float y : {262.f, -182.f}) {
        auto* strip = Node("Strip", go, 0, y, 930, 67);
        Picture(strip, Art(art), kGold);
    }
    return go;
}

// Panel and RollingPanel are put on the same object, which lets BuildGameScene get the Panel back
// from the returned RollingPanel. The object names "rollItems" and "Rerolling" are looked up there
// too, so renaming either breaks the tutorial's references.
RollingPanel* MakeWheel(GameObject* parent) {
    auto* go = Node("RollingPanel", parent, 0, 0, 1000, 1400);
    auto* panel = go->AddComponent<Panel>();
    panel->easytoClose = false;  // the wheel is how a level starts; Back opens the pause panel instead
    auto* frame = Node("Frame", go, 0, -30, 980, 1240);
    Picture(frame, Sliced("UI/panel_dialog", 96, 96, 96, 112), kCream, true);

    auto* ribbon = Node("Ribbon", go, 0, 585, 860, 190);
    Picture(ribbon, Sliced("UI/ribbon", 160, 0, 160, 0), kRed);
    auto* title = Node("title", ribbon, 0, 14, 700, 110);
    auto* wheel = go->AddComponent<RollingPanel>();
    wheel->title = Label(title, "", 64, Color::White());
    InkOutline(title, 4);

    auto* tap = Node("tapCategoryText", go, 0, 390, 860, 110);
    wheel->tapCategoryText = Label(tap, "", 44, kInk);
    wheel->tapCategoryText->bestFit = true;
    wheel->tapCategoryText->minSize = 26;
    wheel->tapCategoryText->maxSize = 44;

    wheel->light1 = LightStrips("light1", go, "UI/wheel_lights_a");
    wheel->light2 = LightStrips("light2", go, "UI/wheel_lights_b");
    // Both light sets lie at the same coordinates, so one has to be off while the other is on; the
    // wheel starts with light1 lit.
    wheel->light2->SetActive(false);

    // The slots share a container so the tutorial can lift them above its overlay together.
    auto* slots = Node("rollItems", go, 0, 0, 1000, 1400);
    // The slots stand at x -300, 0 and 300, each 285 wide with 15 between them, and are pushed
    // from left to right, so items[0] is the leftmost.
    for (int k = 0; k < 3; ++k) wheel->items.push_back(MakeSlot(k, slots, -300.f + 300.f * k));

    auto* next = Node("nextCategory", go, 0, -300, 860, 120);
    wheel->nextCategory = Label(next, "", 38, kInk);
    wheel->nextCategory->bestFit = true;
    wheel->nextCategory->minSize = 24;
    wheel->nextCategory->maxSize = 38;

    auto* reroll = Node("Rerolling", go, 0, -470, 580, 160);
    Picture(reroll, Sliced("UI/btn_green", 52, 62, 52, 60), kGreen, true);
    // The handler captures nothing and looks the wheel up when tapped, so a tap that comes while
    // no RollingPanel is registered does nothing. The other handlers in this scene follow the same
    // pattern.
    Tap(reroll, [] {
        if (RollingPanel::single) RollingPanel::single->Rerolling();
    });
    // Room for two lines: "Yeniden çevir", "Opnieuw draaien" keep their size.
    auto* rerollLabel = Node("rerollText", reroll, -75, 6, 350, 124);
    // The label covers x -250 to 100 of the 580 wide button; the coin and price take 125 to 265.
    // Widening the text box by more than 25 to the right would run into the coin.
    wheel->rerollText = Label(rerollLabel, "", 48, Color::White());
    wheel->rerollText->bestFit = true;
    wheel->rerollText->minSize = 26;
    wheel->rerollText->maxSize = 48;
    InkOutline(rerollLabel, 3);
    auto* coin = Node("Coin", reroll, 160, 6, 70, 70);
    Picture(coin, Art("UI/coin"), kGold);
    auto* price = Node("RollCoins", reroll, 225, 6, 80, 70);
    Label(price, "", 44, Color::White());
    price->AddComponent<RollCoins>();
    InkOutline(price, 3);

    auto* close = Node("RollingClose", go, 440, 560, 120, 120);
    Picture(close, Art("UI/btn_close"), kRed, true);
    Tap(close, [] {
        if (RollingPanel::single) RollingPanel::single->Close();
    });
    return wheel;
}

// ---- pause ----

Panel* MakePause(GameObject* parent) {
    auto* go = Node("PausePanel", parent, 0, 60, 760, 880);
    auto* panel = go->AddComponent<Panel>();
    auto* pause = go->AddComponent<PausePanel>();
    // PausePanel gets its scene change as a callback, so the choice to leave through CutAnim is
    // made here and not in the panel.
    pause->loadScene = [](const std::string& scene) { CutAnim::Go(scene); };
    auto* frame = Node("Frame", go, 0, 0, 760, 880);
    Picture(frame, Sliced("UI/panel_dialog", 96, 96, 96, 112), kCream, true);
    // The pause sign: two bars.
    for (float x : {-40.f, 40.f}) {
        auto* bar = Node("PauseBar", go, x, 235, 50, 170);
        auto* img = Picture(bar, Art("UI/white"), Color::White());
        // The art is plain white and the purple comes from the image's own colour, so the same
        // sprite can serve shapes of other colours.
        img->color = kPurple;
    }
    auto* btns = Node("btns", go, 0, -110, 600, 400);
    // The panel is given the container of both buttons rather than each one, so it can treat them
    // as a unit.
    pause->btns = btns;
    auto* resume = Node("PauseResume", btns, 0, 90, 480, 160);
    Picture(resume, Sliced("UI/btn_green", 52, 62, 52, 60), kGreen, true);
    // Tap returns the button it sets up, and that becomes the panel's default. Resume is the
    // choice with nothing to lose; making the home button the default would have it leave the
    // quiz.
    panel->defaultButton = Tap(resume, [] {
        if (PausePanel::single) PausePanel::single->Close();
    });
    auto* resumeText = Node("Label", resume, 0, 6, 420, 100);
    Label(resumeText, multiLangConst::GetValue("Continue"), 50, Color::White());
    InkOutline(resumeText, 3);
    auto* home = Node("PauseHome", btns, 0, -100, 480, 160);
    Picture(home, Sliced("UI/btn_blue", 52, 62, 52, 60), kBlue, true);
    Tap(home, [] {
        if (PausePanel::single) PausePanel::single->Back();
    });
    auto* homeText = Node("Label", home, 0, 6, 420, 100);
    Label(homeText, multiLangConst::GetValue("Exit"), 50, Color::White());
    InkOutline(homeText, 3);
    return panel;
}

}  // namespace

// The result is empty in two cases: no GameControl is registered, or ShownAnswer itself has
// nothing to give. A caller can't tell the two apart.
std::optional<std::string> QuizRightAnswer() {
    return GameControl::single ? GameControl::single->ShownAnswer() : std::nullopt;
}

// The order follows the references: containers first, then the quiz body that fills GameControl,
// then the panels, then the guide that points at objects from both, and last the PanelManager that
// collects the panels. Moving a step up means using a pointer that doesn't exist yet.
void BuildGameScene(Scene&) {
    BuildScope scope;  // wire everything before any Awake runs

    GameObject* canvasObject = MakePlayingSceneBase("UI/bg_quiz", kBlue);

    // Containers in draw order: the quiz, its normal layers, then mask and panels, then the high layers.
    auto* quiz = FullScreen("Quiz", canvasObject);
    auto* normalLayers = FullScreen("NormalLayers", canvasObject);
    auto* mask = FullScreen("Mask", canvasObject);
    auto* panels = FullScreen("Panels", canvasObject);
    auto* guideLayer = FullScreen("GuideLayer", canvasObject);
    auto* highLayers = FullScreen("HighLayers", canvasObject);
    auto* hidden = FullScreen("HideLayers", canvasObject);
    // An inactive parent hides everything beneath it, so a counter is put out of sight by placing
    // it under its hide layer, with no need to touch its own active flag.
    hidden->SetActive(false);

    auto* gc = quiz->AddComponent<GameControl>();
    quiz->AddComponent<AnswerKeys>();
    // Must be set before the question board is built, because the board's Picture starts with this
    // sprite.
    gc->placeholder = Art("UI/question_placeholder");

    // Top bar.
    auto* back = GameObject::Create("BackButton", quiz);
    // The anchor is the middle of the top edge, so y -92 is measured down from the top of the
    // screen and the button stays in its corner on taller screens.
    back->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    back->transform()->SetPos(-462, -92).SetSize(130, 130);
    Picture(back, Art("UI/btn_back"), kBlue, true);
    Tap(back, [] {
        if (GameControl::single) GameControl::single->Back();
    });

    // Each counter gets its own container in the normal, high and hidden groups. Moving it from
    // normal to high lifts it over the mask and the panels, because the high group is created
    // after them.
    Layers coinL = MakeLayers("CoinLayer", normalLayers, highLayers, hidden);
    Layers energyL = MakeLayers("EnergyLayer", normalLayers, highLayers, hidden);
    Layers fameL = MakeLayers("FameLayer", normalLayers, highLayers, hidden);
    Layers clockL = MakeLayers("ClockLayer", normalLayers, highLayers, hidden);

    MakeCoinCounter(coinL, coinL.normal, -172);
    MakeEnergyCounter(energyL, energyL.normal, 112);
    // Fame shows only with the success panel.
    MakeFameCounter(fameL, fameL.hide, 396);

    // Clock row: the clock, the rank meter's place and the question counter.
    auto* clockObj = Node("Clock", clockL.normal, -360, 738, 176, 176);
    Picture(clockObj, Art("UI/clock"), kOrange);
    auto* clock = clockObj->AddComponent<quiz::Clock>();
    auto* clockNum = Node("ClockText", clockObj, 0, -10, 110, 90);
    clock->text = Label(clockNum, "", 56, Color(1, 0.9f, 0.8f, 1));
    InkOutline(clockNum, 2);
    // The clock receives all three of its parents, so it can change layer during play without
    // searching the scene for them.
    clock->hideSorting = clockL.hide;
    clock->normalSorting = clockL.normal;
    clock->highSorting = clockL.high;
    gc->clockTime = clockObj;

    auto* progress = Node("questionJinduPlate", quiz, 380, 738, 230, 92);
    Picture(progress, Sliced("UI/topbar_plate", 48, 0, 48, 0), kNight);
    auto* jindu = Node("questionJindu", progress, 0, 2, 200, 80);
    gc->questionJindu = Label(jindu, "", 46, Color::White());
    InkOutline(jindu, 2);

    // Question board.
    auto* board = Node("QuestionBoard", quiz, 0, 305, 990, 690);
    Picture(board, Sliced("UI/question_board", 60, 60, 60, 70), Color::White());
    auto* pic = Node("Picture", board, 0, 112, 880, 410);
    gc->Picture = Picture(pic, gc->placeholder, kMist);
    gc->Picture->preserveAspect = true;
    // A picture on its way: a quiet plate with a turning spinner where it will appear.
    auto* loading = Node("PictureLoading", board, 0, 112, 880, 410);
    Picture(loading, nullptr, kMist);
    auto* spinner = Node("PictureSpinner", loading, 0, 0, 112, 112);
    Picture(spinner, Art("UI/spinner"), kInk);
    loading->SetActive(false);
    auto* qtext = Node("QuestionText", board, 0, -222, 900, 210);
    gc->QuestionText = Label(qtext, "", 50, kInk);
    gc->QuestionText->bestFit = true;
    gc->QuestionText->minSize = 28;
    gc->QuestionText->maxSize = 50;
    auto* card = board->AddComponent<QuestionCard>();
    card->picture = gc->Picture;
    card->loading = loading;
    card->spinner = spinner;
    card->text = gc->QuestionText;
    // These figures repeat the position, size and largest and smallest font size given to
    // QuestionText above. Keep the two in step, or the text will jump when the card goes back to
    // this arrangement.
    card->withPicture = {{0, -222}, {900, 210}, 50, 28};
    // Alone on the card the question is larger and centred in it.
    card->alone = {{0, 10}, {880, 560}, 68, 36};
    gc->card = card;

    // Praise banner and failure caption, over the board.
    auto* praise = Node("Praise", quiz, 0, 290, 10, 10);
    auto* banner = Node("bravo", praise, 0, 0, 800, 200);
    auto* group = banner->AddComponent<CanvasGroup>();
    // The banner lies over the question board, so it has to let taps through to what is below.
    group->blocksRaycasts = false;
    auto* grade = banner->AddComponent<bravo>();
    auto* gradeImg = Node("title", banner, 0, 0, 800, 200);
    grade->excellent = Art("UI/praise/excellent");
    grade->great = Art("UI/praise/great");
    grade->good = Art("UI/praise/good");
    grade->title = Picture(gradeImg, grade->great, kGold);
    banner->SetActive(false);
    // GameControl's field of this name holds the banner's CanvasGroup, not its bravo component.
    gc->bravo = group;

    auto* captionAnchor = Node("FailCaption", quiz, 0, 400, 10, 10);
    auto* caption = Node("failText", captionAnchor, 0, 325, 800, 200);
    auto* fail = caption->AddComponent<FailTextAnim>();
    // With no sprite and an alpha of 0 the caption stays invisible, although its object is active,
    // until it is given an image and a colour.
    fail->textImg = Picture(caption, nullptr, Color(1, 1, 1, 0));
    fail->textImg->color = Color(1, 1, 1, 0);
    // Both lists are filled in one pass over the language codes, so entry i of timeout and of
    // incorrect belongs to the language at place i in Codes(). Every code needs both pictures.
    for (const std::string& code : multiLangConst::Codes()) {
        fail->timeout.push_back(Art("UI/caption/timeout_" + code));
        fail->incorrect.push_back(Art("UI/caption/incorrect_" + code));
    }
    gc->failText = fail;

    // Options, anchored to the bottom so a taller screen opens room above the booster bar.
    auto* options = GameObject::Create("Options", quiz);
    options->transform()->SetAnchors({0.5f, 0}, {0.5f, 0});
    // The centre is 585 above the bottom edge and the height 640, so the block covers 265 to 905.
    // The booster bar below covers 40 to 240, which leaves 25 between them before GameLayout has a
    // say.
    options->transform()->SetPos(0, 585).SetSize(900, 640);
    SpritePtr blue = Sliced("UI/btn_option_blue", 56, 66, 56, 64);
    SpritePtr green = Sliced("UI/btn_option_green", 56, 66, 56, 64);
    SpritePtr red = Sliced("UI/btn_option_red", 56, 66, 56, 64);
    // The rows land at y 240, 80, -80 and -240; at 150 high they have 10 between them. The three
    // sprites are loaded once and shared by the four options.
    for (int k = 0; k < 4; ++k) gc->OptionsList[k] = MakeOption(k, options, 240.f - 160.f * k, blue, green, red);

    // Booster bar.
    auto* buttons = GameObject::Create("Buttons", quiz);
    buttons->transform()->SetAnchors({0.5f, 0}, {0.5f, 0});
    buttons->transform()->SetPos(0, 140).SetSize(1000, 200);
    auto* del = Booster<RemoveCoins>("deleteBtn", buttons, -280, "UI/booster_remove");
    Greyable(del, "UI/booster_remove", "UI/booster_remove_grey");
    auto* reset = Booster<ChangeCoins>("resetBtn", buttons, 0, "UI/booster_change");
    Greyable(reset, "UI/booster_change", "UI/booster_change_grey");
    // The prices are copied when the scene is built and captured by value, so a later change in
    // Loader doesn't reach these two handlers until the scene is built again.
    const int removePrice = Loader::remove_coins, changePrice = Loader::change_coins;
    Tap(del, [removePrice] {
        Log::Info("Click Button");
        if (GameControl::single) GameControl::single->RemoveTwoOption(removePrice);
    });
    Tap(reset, [changePrice] {
        Log::Info("Click Button");
        if (GameControl::single) GameControl::single->ChangeQuestion(changePrice);
    });
    // This booster gets neither Tap nor Greyable here: ExpertCaller receives the image and both
    // sprites instead.
    auto* expert = Booster<ExpertCoins>("ExpertCaller", buttons, 280, "UI/booster_expert");
    auto* caller = expert->AddComponent<ExpertCaller>();
    caller->btn = expert->GetComponent<Image>();
    caller->normal = Art("UI/booster_expert");
    caller->grey = Art("UI/booster_expert_grey");
    // The video bonus sits apart at the edge, smaller: it comes and goes with the ad fill.
    auto* ad = Booster("adbtn", buttons, 452, "UI/booster_video");
    // At 150 wide the button starts at x 377, just clear of the expert booster, which ends at 368.
    // At the usual 176 it would start at 364 and overlap it.
    ad->transform()->SetSize(150, 150);
    Tap(ad, [] {
        if (GameControl::single) GameControl::single->WacthAds();
    });
    auto* bar = buttons->AddComponent<BoosterBar>();
    // The video button is left out of the bar's items, as it is shown and hidden on its own; it
    // starts hidden below.
    bar->items = {del, reset, expert};
    gc->deleteBtn = del;
    gc->resetbtn = reset;
    gc->adbtn = ad->GetComponent<Image>();
    ad->SetActive(false);

    auto* layout = quiz->AddComponent<GameLayout>();
    layout->Buttons = buttons->transform();
    layout->Options = options->transform();

    // Modal mask and panels.
    auto* maskImg = Picture(mask, Art("UI/mask"), Color::Black(), true);
    // The mask starts transparent and also inactive. Transparency alone would not do, since a
    // clear full-screen image that accepts taps would still block the quiz beneath it.
    maskImg->color = Color(0, 0, 0, 0);
    mask->SetActive(false);
    RollingPanel* wheel = MakeWheel(panels);
    Panel* pausePanel = MakePause(panels);
    // The braces fill FailLayoutParents by position and its members share one type, so swapping
    // two arguments still compiles and shows up only as objects under the wrong parent.
    FailLayout failUi = BuildFailLayout({quiz, panels, normalLayers, highLayers, hidden, buttons});
    gc->rankPoint = BuildSuccessPanel(panels, quiz).rankPoint;
    Panel* ratePanel = MakeRatePanel(panels);
    ExpertPanelsLayout expertUi = BuildExpertPanels(panels);
    Panel* shopPanel = MakeShopPanel(panels);
    // The targets are matched by position here as well: the counter plate, the wheel, its slots
    // and reroll button, then the boosters, their bar and the video button. The slots and the
    // reroll button are found by the names given in MakeWheel.
    BuildGuide(guideLayer, {progress, wheel->gameObject(), wheel->gameObject()->Find("rollItems"),
                            wheel->gameObject()->Find("Rerolling"), del, reset, expert, buttons, ad});

    // Created without a parent, so the manager stands outside the canvas and isn't affected when
    // containers in it are hidden.
    auto* managerObj = GameObject::Create("PanelManager");
    auto* manager = managerObj->AddComponent<PanelManager>();
    manager->mask = maskImg;
    manager->rollingPanel = wheel->GetComponent<Panel>();
    manager->pausePanel = pausePanel;
    manager->failPanel = failUi.failPanel;
    manager->ratePanel = ratePanel;
    manager->expertPanel = expertUi.expertPanel;
    manager->helpPanel = expertUi.helpPanel;
    manager->shopPanel = shopPanel;
    // The tutorial flag is read each time the callback runs, not copied now, so the manager sees
    // it change; with no GameControl the answer is false.
    manager->isGuide = [] { return GameControl::single && GameControl::single->others_isGuide; };
}

}  // namespace qb
