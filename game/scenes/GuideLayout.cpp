/*
 * Builds the expert list, the hint panel and the tutorial overlay from small helpers that each
 * make one piece, such as a portrait, a star row or a cut-out. The panels are made once with the
 * scene, while list rows are made on demand by a factory handed to ExpertPanel. The overlay makes
 * its own mask and speech bubble but merely points at the scene objects in GuideTargets, so those
 * must exist before BuildGuide is called. Apart from the row factory, nothing here opens a
 * BuildScope, so the caller has to hold one.
 */
#include "game/scenes/GuideLayout.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/economy/SkillItem.h"
#include "game/home/GuideManager.h"
#include "game/home/Tips.h"
#include "game/quiz/ExpertPanel.h"
#include "game/quiz/HelpPanel.h"
#include "game/scenes/LayoutKit.h"
#include "game/ui/Panel.h"

namespace qb {
using namespace layout;

namespace {

std::vector<SpritePtr> QualityFrames() {
    return {Art("UI/card_frame_low"), Art("UI/card_frame_mid"), Art("UI/card_frame_high")};
}

// A portrait inside its quality frame; returns {frame, portrait}.
std::pair<Image*, Image*> Portrait(GameObject* parent, float x, float y, float size) {
    // The parts scale with size: 130 gives a frame of 130 x 162.5 with a 104 wide head raised by
    // 10.4.
    auto* frameObj = Node("qulityImg", parent, x, y, size, size * 1.25f);
    auto* frame = Picture(frameObj, Art("UI/card_frame_low"), kGrey);
    auto* headObj = Node("expertHead", frameObj, 0, size * 0.08f, size * 0.8f, size * 0.8f);
    auto* head = Picture(headObj, nullptr, kMist);
    head->preserveAspect = true;
    // Neither image takes taps, so a tap on the portrait reaches the row behind it.
    frame->raycastTarget = head->raycastTarget = false;
    return {frame, head};
}

SkillItem* Stars(GameObject* parent, float x, float y) {
    auto* go = Node("SkillItem", parent, x, y, 5 * 60.f, 60);
    auto* item = go->AddComponent<SkillItem>();
    // Places run from -120 in steps of 60, which centres exactly five stars in the 300 wide strip;
    // another kSlots would need a new start and width.
    for (int i = 0; i < SkillItem::kSlots; ++i) {
        auto* slot = Node("Star" + std::to_string(i), go, -120.f + 60.f * i, 0, 56, 56);
        Picture(slot, Art("UI/star_empty"), kGrey);
        auto* full = Node("Full", slot, 0, 0, 56, 56);
        Picture(full, Art("UI/star_full"), kGold);
        // The list holds the empty stars; each full star is a child named "Full" lying over its
        // slot.
        item->stars.push_back(slot);
    }
    return item;
}

SkillOption* Row(GameObject* parent) {
    // Rows are made when the panel asks for them, after the scene's own scope may have ended, so
    // each needs a scope to be fully wired before its Awake runs.
    BuildScope scope;
    auto* go = Node("SkillOption", parent, 0, 0, 820, 190);
    go->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    Picture(go, Sliced("UI/panel_small", 56, 56, 56, 64), kSand, true);
    auto* row = go->AddComponent<SkillOption>();
    auto [frame, head] = Portrait(go, -320, 0, 130);
    row->qulityImg = frame;
    row->expertHead = head;
    row->qulaitySpr = QualityFrames();
    auto* name = Node("name", go, 20, 36, 480, 64);
    row->name = Label(name, "", 40, kInk, "NotoSans-Bold", TextAnchor::MiddleLeft);
    row->name->bestFit = true;
    row->name->minSize = 24;
    row->name->maxSize = 40;
    row->skillItem = Stars(go, -60, -38);
    auto* type = Node("type", go, 330, 0, 96, 96);
    row->usedSpr = Art("UI/light_off");
    row->unusedSpr = Art("UI/light_on");
    row->type = Picture(type, row->unusedSpr, kGreen);
    // Created last so that it draws over the whole row, with the lock at the same place as the
    // type icon. It starts hidden, which leaves the row looking available.
    auto* cover = Node("mask", go, 0, 0, 820, 190);
    auto* shade = Picture(cover, Sliced("UI/panel_small", 56, 56, 56, 64), kInk);
    shade->color = Color(0.16f, 0.1f, 0.36f, 0.6f);
    auto* lock = Node("Lock", cover, 330, 0, 96, 96);
    Picture(lock, Art("UI/lock"), Color::White());
    row->mask = cover;
    cover->SetActive(false);
    return row;
}

// A black cut-out: a rounded hole of w x h, the rest of the screen shaded.
Image* Cutout(const std::string& name, GameObject* parent, float w, float h) {
    auto* go = Node(name, parent, 0, 0, w, h);
    auto* hole = Picture(go, Sliced("UI/guide_hole", 110, 110, 110, 110), Color::Black());
    hole->color = Color(0, 0, 0, 0.5f);
    hole->raycastTarget = false;
    const float far = 4000;
    // Four shades surround the hole without overlapping, as overlaps of half-transparent black
    // would look darker. For a 360x230 hole the right shade is centred at x (360 + 4000) / 2 =
    // 2180 and begins at 180, the hole's edge. The side shades take the full height, so the upper
    // and lower ones are just as wide as the hole.
    struct Fill {
        float x, y, w, h;
    } fills[] = {{-(w + far) / 2, 0, far, h + 2 * far},
                 {(w + far) / 2, 0, far, h + 2 * far},
                 {0, (h + far) / 2, w, far},
                 {0, -(h + far) / 2, w, far}};
    for (const Fill& f : fills) {
        auto* node = Node("Shade", go, f.x, f.y, f.w, f.h);
        auto* img = Picture(node, Art("UI/white"), Color::Black());
        img->color = Color(0, 0, 0, 0.5f);
        img->raycastTarget = false;
    }
    go->SetActive(false);
    return hole;
}

}  // namespace

ExpertPanelsLayout BuildExpertPanels(GameObject* panels) {
    ExpertPanelsLayout out;

    // The expert list.
    auto* go = Node("ExpertPanel", panels, 0, 20, 940, 1320);
    out.expertPanel = go->AddComponent<Panel>();
    auto* frame = Node("Frame", go, 0, 0, 940, 1320);
    Picture(frame, Sliced("UI/panel_dialog", 96, 96, 96, 112), kCream, true);
    auto* ribbon = Node("Ribbon", go, 0, 640, 560, 170);
    Picture(ribbon, Sliced("UI/ribbon", 160, 0, 160, 0), kPurple);
    auto* icon = Node("Icon", ribbon, 0, 16, 130, 130);
    Picture(icon, Art("UI/booster_expert"), kPurple);
    auto* view = Node("list", go, 0, -40, 860, 1140);
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    auto* content = GameObject::Create("Content", view);
    content->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    // With anchor and pivot at the top, the content grows downwards when its height is raised, and
    // the first row stays at the top of the view.
    content->transform()->pivot = {0.5f, 1};
    content->transform()->SetPos(0, 0).SetSize(860, 1140);
    scroll->content = content->transform();
    auto* panel = go->AddComponent<ExpertPanel>();
    panel->list = content;
    // Each call builds a new row under the parent it is given, so the panel can make as many as it
    // needs.
    panel->optionpref = [](GameObject* parent) { return Row(parent); };
    auto* close = Node("CloseExpertPanel", go, 410, 600, 120, 120);
    Picture(close, Art("UI/btn_close"), kRed, true);
    Tap(close, [] {
        if (ExpertPanel::single) ExpertPanel::single->Close();
    });

    // The hint.
    auto* hp = Node("HelpPanel", panels, 0, 60, 900, 760);
    out.helpPanel = hp->AddComponent<Panel>();
    auto* hframe = Node("Frame", hp, 0, 0, 900, 760);
    Picture(hframe, Sliced("UI/panel_dialog", 96, 96, 96, 112), kCream, true);
    auto* help = hp->AddComponent<HelpPanel>();
    auto [qframe, head] = Portrait(hp, 0, 190, 220);
    help->qulityImg = qframe;
    help->expertHead = head;
    help->qulitySpr = QualityFrames();
    auto* bubble = Node("Bubble", hp, 0, -170, 800, 300);
    Picture(bubble, Sliced("UI/panel_small", 56, 56, 56, 64), kSand);
    auto* hint = Node("hintText", bubble, 0, 0, 740, 260);
    help->hintText = Label(hint, "", 46, kInk);
    help->hintText->bestFit = true;
    help->hintText->minSize = 26;
    help->hintText->maxSize = 46;
    auto* hclose = Node("CloseHelpPanel", hp, 380, 320, 120, 120);
    Picture(hclose, Art("UI/btn_close"), kRed, true);
    Tap(hclose, [] {
        if (HelpPanel::single) HelpPanel::single->Close();
    });
    return out;
}

GuideManager* BuildGuide(GameObject* parent, const GuideTargets& t) {
    auto* root = FullScreen("GuideManager", parent);
    auto* maskObj = FullScreen("guidemask", root);
    auto* mask = Picture(maskObj, Art("UI/white"), Color::Black(), true);
    mask->color = Color(0, 0, 0, 0.5f);

    auto* gm = root->AddComponent<GuideManager>();
    gm->guidemask = mask;
    // The cut-outs are children of the mask object, so deactivating that object hides them too.
    gm->mask13 = Cutout("mask13", maskObj, 360, 230);
    gm->maskbtn = Cutout("maskbtn", maskObj, 300, 300);

    // The bubble: the speaker at the left with the bubble's tail towards it; mirroring swaps sides.
    auto* container = Node("guideObject", root, 0, 0, 1000, 460);
    auto* tipsObj = Node("guideTips", container, 0, 0, 1000, 460);
    auto* tips = tipsObj->AddComponent<Tips>();
    // Pivots outside their own rects, so a mirrored scale swaps the sides around the middle.
    auto* headObj = Node("head", tipsObj, -400, -40, 300, 350);
    // A pivot is a fraction of the rect's size, so adding 340/300 puts it 340 units right of the
    // head's centre. The frame's 140/720 is likewise 140 units left of its own centre; a new width
    // has to be changed in the divisor as well.
    headObj->transform()->pivot = {0.5f + 340.f / 300.f, 0.5f};
    tips->head = Picture(headObj, Art("UI/speaker"), kIce);
    auto* frameObj = Node("frame", tipsObj, 400, 40, 720, 300);
    frameObj->transform()->pivot = {0.5f - 140.f / 720.f, 0.5f};
    tips->frame = Picture(frameObj, Sliced("UI/speech_bubble", 200, 60, 60, 130), Color::White());
    auto* textObj = Node("guideText", frameObj, 40, 40, 600, 190);
    tips->tipsText = Label(textObj, "", 42, kInk);
    tips->tipsText->bestFit = true;
    tips->tipsText->minSize = 24;
    tips->tipsText->maxSize = 42;
    // The bubble is drawn over the mask, so its parts must ignore taps for them to reach what lies
    // below.
    for (Graphic* g :
         {static_cast<Graphic*>(tips->head), static_cast<Graphic*>(tips->frame), static_cast<Graphic*>(tips->tipsText)})
        g->raycastTarget = false;
    gm->guideTips = tips;
    gm->guideText = tips->tipsText;
    gm->guideObject = container;

    // These are plain references: the targets keep their parents in the scene, and nothing is
    // moved or copied here.
    gm->jindu = t.jindu;
    gm->rollingpanel = t.rollingpanel;
    gm->rollItems = t.rollItems;
    gm->rerollBtn = t.rerollBtn;
    gm->trashBtn = t.trashBtn;
    gm->resetBtn = t.resetBtn;
    gm->expertBtn = t.expertBtn;
    gm->buttonParent = t.buttonParent;
    gm->adBtn = t.adBtn;
    return gm;
}

}  // namespace qb
