// Layout of the success panel, pass box, golden box, card tiles and rank meter: objects, names,
// sizes, positions, art and the wiring of their references. Layout only.
#include "game/scenes/SuccessPanelLayout.h"

#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/core/PriceBinders.h"
#include "game/core/multiLangConst.h"
#include "game/economy/ExpertItem.h"
#include "game/economy/ExpertManager.h"
#include "game/quiz/GameControl.h"
#include "game/quiz/GoldenBox.h"
#include "game/quiz/NextBtn.h"
#include "game/quiz/PassBox.h"
#include "game/quiz/RankPoint.h"
#include "game/quiz/SuccessPanel.h"
#include "game/ui/ButtonAnim.h"
#include "game/ui/ButtonColor.h"
#include "game/ui/TapCue.h"

#include "game/scenes/LayoutKit.h"

namespace qb {
using namespace layout;

namespace {

// A fill-amount bar: the frame and, 14 in and 12 down (at the art's size), its fill.
Image* Bar(GameObject* parent, const std::string& name, float x, float y, float scale, const std::string& frame,
           const std::string& fill, float fw, float fh, float iw, float ih, float capL, float capR) {
    // The formula insets the fill 14 from the left and 12 from the top. For both sizes used here
    // that centres it: 600 x 100 with 572 x 76 gives x = -300 + 14 + 286 = 0 and y = 50 - 12 - 38
    // = 0. A fill of another size needs iw = fw - 28 and ih = fh - 24 to keep equal margins.
    auto* bar = Node(name, parent, x, y, fw, fh);
    // The scale sits on the bar's object, so frame and fill shrink together and the sizes passed
    // in stay those of the art. The card bar at 0.46 ends up 276 x 46.
    bar->transform()->localScale = {scale, scale, 1};
    Picture(bar, Sliced(frame, capL, 0, capR, 0), kNight);
    auto* f = Node("Fill", bar, -fw / 2 + 14 + iw / 2, fh / 2 - 12 - ih / 2, iw, ih);
    auto* img = Picture(f, Art(fill), kGold);
    // Progress is shown through fillAmount, from 0 to 1, and not by resizing the object. The bar
    // starts empty, and the returned Image is the handle for moving it.
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Horizontal;
    img->fillOrigin = 0;
    img->fillAmount = 0;
    return img;
}

}  // namespace

// ---- card tile ----

ExpertItem* MakeCard(const std::string& name, GameObject* parent, float x, float y) {
    // Only the frame is 300 x 380. Stars, bar and count hang below it: the count reaches -286 - 32
    // = -318, while the frame ends at -190. Callers must leave about 128 free under the frame.
    auto* go = Node(name, parent, x, y, 300, 380);
    auto* item = go->AddComponent<ExpertItem>();
    // The order matters to whoever indexes this list: low, mid, high. The tile starts on entry 0.
    item->qualityBase = {Art("UI/card_frame_low"), Art("UI/card_frame_mid"), Art("UI/card_frame_high")};
    item->cardBase = Picture(go, item->qualityBase[0], kSlate);
    // Portrait window x 30..270, y 40..290 of the frame; name strip y 302..346.
    auto* head = Node("head", go, 0, 25, 236, 246);
    // No portrait is known yet, so the Image is made without art. The 236 x 246 box leaves 2 on
    // each side of the 240 x 250 window, and preserveAspect keeps portraits of other proportions
    // from stretching.
    item->head = Picture(head, nullptr, kMist);
    item->head->preserveAspect = true;
    auto* nameObj = Node("name", go, 0, -134, 250, 44);
    item->nameText = Label(nameObj, "", 30, Color::White());
    item->nameText->bestFit = true;
    item->nameText->minSize = 18;
    item->nameText->maxSize = 30;
    InkOutline(nameObj, 2);
    // The level on a dark plate with its word, as a level reads in the collection; a red dot
    // with a number would read as a notification count.
    auto* badge = Node("level", go, -92, 166, 136, 62);
    Picture(badge, Sliced("UI/topbar_plate", 48, 0, 48, 0), kNight);
    // The word is right-aligned and ends at -20 + 38 = 18; the number is left-aligned and starts
    // at 46 - 22 = 24. They meet with a gap of 6 however long either text is, so move the two
    // together.
    auto* word = Node("levelWord", badge, -20, 1, 76, 50);
    auto* wordText = Label(word, multiLangConst::GetValue("LevelShort"), 26, kGold, "NotoSans-Bold",
                           TextAnchor::MiddleRight);
    wordText->bestFit = true;
    wordText->minSize = 21;
    wordText->maxSize = 26;
    auto* lv = Node("levelText", badge, 46, 2, 44, 56);
    item->levelText = Label(lv, "0", 36, Color::White());
    item->levelText->alignment = TextAnchor::MiddleLeft;
    InkOutline(lv, 2);
    item->starFull = Art("UI/star_full");
    item->starEmpty = Art("UI/star_empty");
    // Stars stand at x = -64, 0 and 64 and are stored left to right, all empty at first. Their top
    // edge is at -192, just under the frame's bottom at -190.
    for (int i = 0; i < 3; ++i) {
        auto* s = Node("Star" + std::to_string(i), go, -64.f + 64.f * i, -222, 60, 60);
        item->stars.push_back(Picture(s, item->starEmpty, kGold));
    }
    // Thick enough to carry its count: the glyphs need their full line, outline included.
    item->fillAmoutImg =
        Bar(go, "CardBar", 0, -284, 0.46f, "UI/progress_frame", "UI/progress_fill", 600, 100, 572, 76, 34, 34);
    // The count is a child of the tile and not of the bar, because the bar's 0.46 scale would
    // shrink the text too.
    auto* parts = Node("partsText", go, 0, -286, 220, 64);
    item->partsText = Label(parts, "0/1", 34, Color::White());
    InkOutline(parts, 3);
    auto* lock = Node("lockImg", go, 0, 0, 300, 380);
    Picture(lock, Art("UI/card_lock"));
    lock->SetActive(false);
    item->lockImg = lock;
    auto* red = Node("redPoint", go, 130, 170, 56, 56);
    Picture(red, Art("UI/red_point"), kRed);
    red->SetActive(false);
    item->redPoint = red;
    return item;
}

namespace {

// A pressing hand beside the thing and the word under it, hidden until its owner waits for a tap.
TapCue* MakeTapCue(GameObject* owner, Vec2 word, Vec2 hand, RectTransform* wobble) {
    // The component goes on the owner and not on the cue it holds, so hiding the cue does not
    // switch the component off. The cue sits at the owner's centre, which makes `word` and `hand`
    // offsets in the owner's own coordinates. `wobble` may be null when something else already
    // moves the object.
    auto* tc = owner->AddComponent<TapCue>();
    auto* cue = Node("tapCue", owner, 0, 0, 10, 10);
    auto* text = Node("Label", cue, word.x, word.y, 700, 90);
    Label(text, multiLangConst::GetValue("TapCue"), 54, Color::White());
    InkOutline(text, 4);
    auto* h = Node("hand", cue, hand.x, hand.y, 150, 178);
    Picture(h, Art("UI/hand"), Color::White());
    cue->SetActive(false);
    tc->cue = cue;
    tc->hand = h->transform();
    tc->wobble = wobble;
    return tc;
}

// ---- pass box ----

PassBox* MakePassBox(GameObject* parent) {
    // Scaled by 1.12, the box covers 560 x 784 on the panel; every offset below is in unscaled
    // units.
    auto* go = Node("PassBox", parent, 0, 70, 500, 700);
    go->transform()->localScale = {1.12f, 1.12f, 1};
    auto* pb = go->AddComponent<PassBox>();
    // The box is hidden twice: by alpha 0 here and by the inactive object at the end. Both have to
    // be undone before it can be seen. With blocksRaycasts off, taps over the box reach the panel
    // behind it.
    pb->canvasGroup = go->AddComponent<CanvasGroup>();
    pb->canvasGroup->alpha = 0;
    pb->canvasGroup->blocksRaycasts = false;

    auto* shadow = Node("shadow", go, 0, -322, 420, 70);
    pb->shadow = Picture(shadow, Art("UI/box_shadow"), Color(0, 0, 0, 0.35f));

    auto* rays = Node("hikari", go, 0, 140, 600, 600);
    pb->hikari = Picture(rays, Art("UI/light_rays"), kPaleGold);
    // Set after Picture so that it replaces whatever colour Picture left on the Image. Alpha 0
    // keeps the rays invisible until they are faded in; the open lid below is handled the same
    // way.
    pb->hikari->color = Color(1, 1, 1, 0);

    // The body and the lid wobble together.
    auto* body = Node("box", go, 0, 0, 400, 400);
    pb->box = body->transform();
    auto* bodyImg = Node("Body", body, 0, -180, 360, 280);
    Picture(bodyImg, Art("UI/passbox_body"), kPurple);
    // Both lid pictures hang under this one object, so moving it moves whichever is visible. Open
    // and closed art share a bottom edge: 0 - 82 = -82 and -10 - 72 = -82. Changing one height
    // means shifting that picture to match, or the lid jumps at the swap.
    auto* hat = Node("hat", body, 0, 20, 400, 164);
    pb->hat = hat->transform();
    auto* open = Node("hat2", hat, 0, 0, 400, 164);
    pb->hat2 = Picture(open, Art("UI/passbox_lid_open"), kViolet);
    pb->hat2->color = Color(1, 1, 1, 0);
    auto* closed = Node("hat1", hat, 0, -10, 400, 144);
    pb->hat1 = Picture(closed, Art("UI/passbox_lid_closed"), kPurple);

    auto* card = Node("card", go, 0, 150, 240, 300);
    Picture(card, Art("UI/multiplier_card"), kCream);
    // The card starts at zero width and height, so it stays unseen, although active, until its
    // scale is raised.
    card->transform()->localScale = {0, 0, 1};
    pb->card = card->transform();
    auto* fig = Node("text", card, 0, 0, 220, 160);
    pb->text = Label(fig, "X2", 104, kGold);
    InkOutline(fig, 6);
    auto* edge = fig->AddComponent<Outline>();
    edge->effectColor = kInk;
    edge->effectDistance = {0, -8};

    auto* hint = Node("tapExp", go, 0, -384, 900, 90);
    auto* hintText = Node("Label", hint, 0, 0, 820, 120);
    auto* hintLabel = Label(hintText, multiLangConst::GetValue("MulReward"), 44, Color::White());
    hintLabel->bestFit = true;  // two lines in the longer languages
    hintLabel->minSize = 36;
    hintLabel->maxSize = 44;
    InkOutline(hintText, 3);
    auto* hand = Node("hand", go, 150, -230, 150, 178);
    // The hand moves under the hint so that it is shown and hidden with it. The position has to be
    // set after the move because it is relative to the new parent: -384 + 150 puts the hand at
    // (170, -234) in the box.
    hand->SetParent(hint);
    hand->transform()->SetPos(170, 150);
    Picture(hand, Art("UI/hand"), Color::White());
    hint->SetActive(false);
    // This hint and the tap cue made next put their words at (0, -384) and their hands at (170,
    // -234). Shown together, they would cover each other.
    pb->tapExp = hint;
    // The panel already rocks the body while it waits.
    pb->tapCue = MakeTapCue(go, {0, -384}, {170, -234}, nullptr);

    go->SetActive(false);
    return pb;
}

// ---- golden box ----

GameObject* ButtonGroup(const std::string& name, GameObject* parent) {
    // The group is as large as the 1080 x 1920 layout and centred, so its buttons can use
    // screen-centred coordinates. It starts inactive, and whoever picks a group switches on the
    // whole set at once.
    auto* g = Node(name, parent, 0, 0, 1080, 1920);
    g->AddComponent<CanvasGroup>();
    g->SetActive(false);
    return g;
}

// Called once for each button group, so there are two separate Next buttons; a change to one at
// run time does not reach the other. The button spans x -220 to 340, which leaves 45 to the home
// button ending at -265.
NextBtn* MakeNext(GameObject* group, float y) {
    auto* next = Node("Next", group, 60, y, 560, 160);
    Picture(next, Sliced("UI/btn_green", 52, 62, 52, 60), kGreen, true);
    auto* btn = next->AddComponent<NextBtn>();
    // The handler captures a component of the very object it is attached to, so the pointer lives
    // as long as the button does.
    Tap(next, [btn] { btn->Next(); });
    auto* label = Node("levelText", next, -40, 8, 400, 100);
    btn->levelText = Label(label, multiLangConst::GetValue("Level"), 56, Color::White());
    btn->levelText->bestFit = true;
    btn->levelText->minSize = 28;
    btn->levelText->maxSize = 56;
    InkOutline(label, 4);
    // The price of the next level.
    auto* coin = Node("Coin", next, 170, 8, 64, 64);
    Picture(coin, Art("UI/coin"), kGold);
    auto* price = Node("Price", next, 230, 8, 70, 60);
    Label(price, "", 40, Color::White());
    price->AddComponent<PlayCoins>();
    InkOutline(price, 3);
    return btn;
}

void MakeHome(GameObject* group, float y, SuccessPanel* panel) {
    auto* home = Node("BackToHome", group, -340, y, 150, 150);
    Picture(home, Art("UI/btn_back"), kBlue, true);
    Tap(home, [panel] { panel->BackToHome(); });
}

// Builds the stages of the golden box on top of each other: progress, the box, the reward cards,
// then two alternative button groups. The root stays active while each stage starts hidden, by
// alpha 0 or by an inactive object, so a stage can be shown without touching the others. `nexts`
// is appended to, not cleared.
GoldenBox* MakeGoldenBox(GameObject* parent, SuccessPanel* panel, std::vector<NextBtn*>& nexts) {
    auto* go = Node("GoldenBox", parent, 0, 0, 1080, 1920);
    auto* gb = go->AddComponent<GoldenBox>();

    // Progress: the box icon over a bar in tenths.
    auto* prog = Node("Progress", go, 0, 70, 700, 520);
    gb->canvasGroup = prog->AddComponent<CanvasGroup>();
    gb->canvasGroup->alpha = 0;
    gb->canvasGroup->blocksRaycasts = false;
    auto* glow = Node("Glow", prog, 0, 90, 560, 560);
    Picture(glow, Art("UI/glow"), Color(1, 0.9f, 0.5f, 0.6f));
    auto* icon = Node("BoxIcon", prog, 0, 90, 340, 340);
    Picture(icon, Art("UI/goldenbox_0"), kGold)->preserveAspect = true;
    gb->progressImg =
        Bar(prog, "progressImg", 0, -150, 1.0f, "UI/progress_frame", "UI/progress_fill", 600, 64, 572, 40, 34, 34);
    for (int i = 1; i < 10; ++i) {
        // Tick marks between the tenths.
        auto* tick = Node("Tick", prog, -300 + 14 + 57.2f * i, -150, 4, 40);
        auto* t = Picture(tick, Art("UI/white"), Color::White());
        t->color = Color(0.1f, 0.06f, 0.25f, 0.5f);
    }

    // The golden box itself; its image steps through the opening frames.
    auto* boxObj = Node("box", go, 0, 70, 560, 560);
    gb->box = Picture(boxObj, Art("UI/goldenbox_0"), kGold);
    gb->box->preserveAspect = true;
    // Six frames, 0 to 5, in opening order. Frame 0 is the picture the box already shows, so
    // stepping from the start causes no jump.
    for (int i = 0; i < 6; ++i) gb->boxSprite.push_back(Art("UI/goldenbox_" + std::to_string(i)));
    boxObj->SetActive(false);
    // The cue hangs on the golden box root and not on the box image, so the image can be hidden or
    // rocked without taking the words and the hand along.
    gb->tapCue = MakeTapCue(go, {0, -290}, {200, -140}, boxObj->transform());

    auto* reward = Node("reward", go, 0, 70, 700, 600);
    gb->reward = reward->AddComponent<CanvasGroup>();
    gb->reward->alpha = 0;
    gb->reward->blocksRaycasts = false;
    auto* rglow = Node("Glow", reward, 0, 0, 900, 900);
    Picture(rglow, Art("UI/light_rays"), kPaleGold);
    // The tiles are 300 wide and centred 175 to either side, which leaves 50 between them. At y 20
    // their counts reach down to -298, just inside the 600 high reward area.
    gb->card1 = MakeCard("card1", reward, -175, 20);
    gb->card2 = MakeCard("card2", reward, 175, 20);

    // Next beside the video offer, and Next alone.
    gb->ADButton = ButtonGroup("ADButton", go);
    auto* video = Node("WatchAds_WithEnergy", gb->ADButton, 60, -645, 560, 150);
    Picture(video, Sliced("UI/btn_orange", 52, 62, 52, 60), kOrange, true);
    Tap(video, [gb] { gb->WatchAds_WithEnergy(); });
    auto* look = video->AddComponent<ButtonColor>();
    // Picture must have run on this object first, since GetComponent looks up the Image it added.
    // The three lists hold one entry each and belong together by position. Both arts use the same
    // slice borders, so swapping them keeps the button's shape.
    look->btnImg = {video->GetComponent<Image>()};
    look->normalbtn = {Sliced("UI/btn_orange", 52, 62, 52, 60)};
    look->greybtn = {Sliced("UI/btn_grey", 52, 62, 52, 60)};
    auto* vicon = Node("VideoIcon", video, -170, 8, 96, 96);
    Picture(vicon, Art("UI/video_icon"), Color::White());
    auto* vtext = Node("Amount", video, 30, 8, 200, 90);
    look->btnText = Label(vtext, "", 56, Color::White());
    vtext->AddComponent<AdCoins>();
    InkOutline(vtext, 4);
    auto* eicon = Node("Energy", video, 180, 8, 90, 90);
    Picture(eicon, Art("UI/energy"), kSky);
    gb->adbtn = video;
    // The Next beside the video offer goes in first and the lone one second, so callers that index
    // the list depend on this order.
    nexts.push_back(MakeNext(gb->ADButton, -805));
    MakeHome(gb->ADButton, -805, panel);

    gb->NoAdButton = ButtonGroup("NoAdButton", go);
    nexts.push_back(MakeNext(gb->NoAdButton, -730));
    MakeHome(gb->NoAdButton, -730, panel);

    // Pulse: out to full size and back within each repetition.
    gb->ease = AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0}}, AnimationCurve::Tangents::Smooth);
    return gb;
}

// ---- the panel ----

SuccessPanel* MakePanel(GameObject* parent, GoldenBox*& goldenBox, std::vector<NextBtn*>& nexts) {
    // The order of creation is the order of the children: page, glow, confetti, stars, ribbon,
    // content, golden box. The golden box comes last so that it lies over the rest.
    auto* go = GameObject::Create("SuccessPanel", parent);
    go->transform()->Stretch();
    // The whole screen is the tap area; the dim keeps the quiz behind it quiet.
    auto* dim = Picture(go, Art("UI/mask"), Color::Black(), true);
    dim->color = Color(0.04f, 0.02f, 0.12f, 0.9f);
    auto* panel = go->AddComponent<SuccessPanel>();
    go->AddComponent<Button>()->onClick.AddListener([panel] { panel->OnClick(); });
    // The dialog page behind the box, the cards and the rewards, as the other dialogs have; the
    // ribbon crosses its top edge. It lets taps through to the panel.
    auto* frame = Node("Frame", go, 0, -40, 960, 1240);
    Picture(frame, Sliced("UI/panel_dialog", 96, 96, 96, 112), kCream);

    auto* glow = Node("hikari", go, 0, 590, 760, 760);
    panel->hikari = Picture(glow, Art("UI/glow"), Color(1, 0.95f, 0.6f, 1));

    auto* confetti = Node("salute", go, 0, 560, 10, 10);
    auto* ps = confetti->AddComponent<ParticleSystem>();
    // The confetti waits for an explicit start. One run gives 120 pieces at once and about 30 x 4
    // = 120 more; the last ones fade up to 3.2 seconds after the emission ends.
    ps->playOnAwake = false;
    ps->burstCount = 120;
    ps->rateOverTime = 30;
    ps->duration = 4;
    ps->lifetime = {2.0f, 3.2f};
    ps->startSpeed = {700, 1500};
    ps->startAngle = {20, 160};
    ps->startSize = {16, 28};
    ps->gravity = 1200;
    ps->drag = 0.9f;
    ps->spawnArea = {300, 40};
    ps->startColors = {kGold, kRed, kGreen, kBlue,
                       kPink, kPurple, Color::White()};
    // White leaves each piece in its own start colour for the first 80 percent of its life, then
    // alpha falls to 0. A piece living 2 seconds begins to fade at 1.6.
    ps->colorOverLifetime = {{0, Color::White()}, {0.8f, Color::White()}, {1, Color(1, 1, 1, 0)}};
    panel->salute = ps;

    // Stars over the ribbon: the middle one bigger and higher.
    const float sx[] = {-200, 0, 200}, sy[] = {640, 690, 640}, ss[] = {170, 220, 170}, sr[] = {14, 0, -14};
    // The arrays are read in parallel, one column per star. The outer stars tilt 14 degrees in
    // opposite directions, and the list is filled left, middle, right.
    for (int i = 0; i < 3; ++i) {
        auto* s = Node("star" + std::to_string(i), go, sx[i], sy[i], ss[i], ss[i]);
        s->transform()->localRotation = sr[i];
        Picture(s, Art("UI/star_full"), kGold);
        panel->star.push_back(s);
    }

    auto* ribbon = Node("flagImg", go, 0, 480, 940, 210);
    panel->flagImg = Picture(ribbon, Art("UI/ribbon"), kRed);
    // Filled horizontally so that the ribbon can be unrolled through fillAmount. Unlike the bars,
    // no starting amount is set here.
    panel->flagImg->type = Image::Type::Filled;
    panel->flagImg->fillMethod = Image::FillMethod::Horizontal;
    auto* title = Node("title", ribbon, 0, 22, 640, 110);
    Label(title, multiLangConst::GetValue("YouWin"), 72, Color::White());
    InkOutline(title, 5);

    auto* content = Node("Content", go, 0, 0, 1080, 1920);
    // This group fades the pass box and the coin and fame row as one. The pass box has its own
    // group inside, so it is visible only when both alphas are above 0 and its object is active.
    panel->canvaGroup = content->AddComponent<CanvasGroup>();
    panel->canvaGroup->alpha = 0;
    panel->box = MakePassBox(content);

    // Coins and fame of the level.
    auto* coinPlate = Node("CoinReward", content, -195, -495, 300, 110);
    Picture(coinPlate, Sliced("UI/topbar_plate", 48, 0, 48, 0), kNight);
    auto* coinIcon = Node("coinimg", coinPlate, -118, 4, 120, 120);
    panel->coinimg = Picture(coinIcon, Art("UI/coin"), kGold);
    auto* coinNum = Node("cointext", coinPlate, 30, 4, 220, 90);
    panel->cointext = Label(coinNum, "X 10", 54, Color::White());
    InkOutline(coinNum, 3);
    auto* famePlate = Node("FameReward", content, 165, -495, 300, 110);
    Picture(famePlate, Sliced("UI/topbar_plate", 48, 0, 48, 0), kNight);
    auto* fameIcon = Node("fameimg", famePlate, -118, 4, 120, 120);
    panel->fameimg = Picture(fameIcon, Art("UI/fame"), kPurple);
    auto* fameNum = Node("fameText", famePlate, 30, 4, 220, 90);
    panel->fameText = Label(fameNum, "X 0", 54, Color::White());
    InkOutline(fameNum, 3);
    auto* watch = Node("WacthAds", content, 420, -495, 140, 140);
    Picture(watch, Art("UI/booster_video"), kGreen, true);
    Tap(watch, [panel] { panel->WacthAds(); });

    // Parented to the panel and not to the content, so fading the content out does not fade the
    // golden box. The panel component must exist by now, because the home buttons capture it.
    goldenBox = MakeGoldenBox(go, panel, nexts);
    panel->goldenBox = goldenBox;
    // Box wobble: out to the angle, back, to the other side and home within each repetition.
    panel->ease =
        AnimationCurve({{0, 0}, {0.25f, 1}, {0.5f, 0}, {0.75f, -1}, {1, 0}}, AnimationCurve::Tangents::Smooth);

    // Only the root is switched off. The children keep their own state, so activating the panel
    // shows page, stars and title at once, while the content and the golden box stages still wait
    // for their turn.
    go->SetActive(false);
    return panel;
}

// ---- rank meter ----

GameObject* MakeRank(GameObject* parent, RankPoint*& rank) {
    // Hands back two things: the object as the return value, for switching the meter on and off,
    // and the component through `rank`. At scale 0.85 the meter covers 442 x 61.2.
    auto* go = Node("rankPoint", parent, 30, 738, 520, 72);
    go->transform()->localScale = {0.85f, 0.85f, 1};
    rank = go->AddComponent<RankPoint>();
    rank->canvasGroup = go->AddComponent<CanvasGroup>();
    rank->canvasGroup->alpha = 0;
    rank->canvasGroup->blocksRaycasts = false;
    auto* frame = Node("Frame", go, 0, 0, 520, 72);
    Picture(frame, Sliced("UI/rank_frame", 38, 0, 38, 0), kNight);
    // The same 14 and 12 margins as the other bars: 520 - 28 = 492 and 72 - 24 = 48, so both
    // offsets come to 0 and the fill is centred.
    auto* fill = Node("rankProgress", frame, -260 + 14 + 246, 36 - 12 - 24, 492, 48);
    rank->rankProgress = Picture(fill, Art("UI/rank_fill"), kGreen);
    rank->rankProgress->type = Image::Type::Filled;
    rank->rankProgress->fillMethod = Image::FillMethod::Horizontal;
    rank->rankProgress->fillAmount = 0;
    auto* icon = Node("categoryIcon", go, -300, 0, 104, 104);
    // The icon has no art until a category is known. It spans x -352 to -248 and so overlaps the
    // frame's left end at -260 by 12.
    rank->categoryIcon = Picture(icon, nullptr, kGrey);
    rank->categoryIcon->preserveAspect = true;
    go->SetActive(false);
    return go;
}

}  // namespace

SuccessPanelParts BuildSuccessPanel(GameObject* panelParent, GameObject* rankParent) {
    SuccessPanelParts parts;
    // The golden box draws from the expert store; a copy made here gives way to one kept from an
    // earlier scene.
    GameObject::Create("ExpertManager")->AddComponent<ExpertManager>();
    // MakePanel fills the golden box pointer and the Next list through its reference arguments.
    // The list is empty at this point, so entry 0 is the button beside the video offer and entry 1
    // the lone one.
    parts.panel = MakePanel(panelParent, parts.goldenBox, parts.next);
    parts.rankPoint = MakeRank(rankParent, parts.rank);

    return parts;
}

}  // namespace qb
