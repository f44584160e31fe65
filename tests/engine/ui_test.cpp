// UI model: layout, canvas fit, hit testing in draw order, pointer events, groups, toggles, scrolling.
#include "EngineFixture.h"

#include <functional>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Widgets.h"

using namespace qb;
using namespace qb::test;

namespace {
// Builds small UI trees under a canvas and checks where rectangles land, which object takes a tap
// and how widgets react. Box and MakeButton make the objects. The fixture's Tap turns a canvas
// point into a screen point and queues a press and a release with a step after each, so a tap goes
// through the input queue before a listener counts it. Geometry tests read the transforms
// directly, and the rich text test needs no fixture. A box is placed from its parent's centre, so
// (0, 0) under the canvas is canvas point (540, 960).
GameObject* Box(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
    auto* g = GameObject::Create(name, parent);
    g->transform()->SetPos(x, y).SetSize(w, h);
    g->AddComponent<Image>();
    return g;
}
// The listener keeps a reference to clicks, so the counter has to live as long as the button can
// be tapped. At (0, 0) the button spans 440 to 640 across and 910 to 1010 up, which is why the
// tests tap (540, 960).
Button* MakeButton(const std::string& name, GameObject* parent, float x, float y, int& clicks) {
    auto* g = Box(name, parent, x, y, 200, 100);
    auto* b = g->AddComponent<Button>();
    b->onClick.AddListener([&clicks] { ++clicks; });
    return b;
}
}  // namespace

class UiTest : public EngineTest {
protected:
    // Canvas y grows upwards and screen y downwards, so the conversion needs the screen height.
    // Press and release each get their own step, so the results can be read as soon as this
    // returns.
    void Tap(Vec2 canvasPt) {
        auto* c = canvas->GetComponent<Canvas>();
        Vec2 s = c->CanvasToScreen(canvasPt, engine->screenHeight());
        engine->input().QueuePointer(Input::PointerAction::Down, s);
        Step();
        engine->input().QueuePointer(Input::PointerAction::Up, s);
        Step();
    }
    void SetUp() override {
        EngineTest::SetUp();
        canvas = MakeCanvas();
    }
    GameObject* canvas = nullptr;
};

TEST_F(UiTest, AnchorsPivotAndSizeGiveTheCanvasRect) {
    auto* panel = GameObject::Create("panel", canvas);
    panel->transform()->SetAnchors({0, 1}, {1, 1});  // stretched across the top
    panel->transform()->pivot = {0.5f, 1};
    // Stretched from 0 to 1 across, the width is 1080 - 100 = 980, while the equal y anchors add
    // nothing to the height of 200. The pivot sits on the anchor point (540, 1920), so x = 540 -
    // 490 = 50 and y = 1920 - 200 = 1720.
    panel->transform()->sizeDelta = {-100, 200};
    Rect r = panel->transform()->CanvasBounds();
    EXPECT_FLOAT_EQ(r.x, 50);
    EXPECT_FLOAT_EQ(r.w, 980);
    EXPECT_FLOAT_EQ(r.y, 1720);
    EXPECT_FLOAT_EQ(r.h, 200);
    auto* child = GameObject::Create("child", panel);
    // The child hangs from the panel's centre (540, 1820), so its own centre is (550, 1800). Scale
    // 2 makes the 40 unit box 80 wide, hence the 40 taken off to reach the corner at (510, 1760).
    child->transform()->SetPos(10, -20).SetSize(40, 40);
    child->transform()->localScale = {2, 2, 1};
    Rect c = child->transform()->CanvasBounds();
    EXPECT_FLOAT_EQ(c.x, 540 + 10 - 40);
    EXPECT_FLOAT_EQ(c.y, 1820 - 20 - 40);
    // World space: canvas / 100 from the centre.
    Vec3 w = child->transform()->position();
    EXPECT_NEAR(w.x, 0.1f, 1e-5);
    EXPECT_NEAR(w.y, (1800 - 960) / 100.f, 1e-5);
    child->transform()->SetPosition({0, 0, 0});
    EXPECT_NEAR(child->transform()->CanvasBounds().Center().x, 540, 1e-3);
    EXPECT_NEAR(child->transform()->CanvasBounds().Center().y, 960, 1e-3);
}

// The canvas transform of a deep chain, level by level as its definition reads: the parent's
// transform after this level's, placed by the parent's rect. Past 32 levels the long way is taken.
TEST_F(UiTest, CanvasTransformOfADeepChainMatchesItsDefinition) {
    std::vector<RectTransform*> chain;
    GameObject* parent = canvas;
    // The remainders have different periods, so neighbouring levels differ in anchors, pivot,
    // size, rotation and scale, and no scale comes near zero. Forty levels cover both sides of the
    // 32 level limit.
    for (int i = 0; i < 40; ++i) {
        std::string name = "level";
        name += std::to_string(i);
        auto* go = GameObject::Create(name, parent);
        RectTransform* t = go->transform();
        t->anchorMin = {0.1f * float(i % 3), 0.2f * float(i % 4)};
        t->anchorMax = {t->anchorMin.x + 0.5f, t->anchorMin.y + 0.25f};
        t->pivot = {0.25f * float(i % 5), 1 - 0.2f * float(i % 6)};
        t->sizeDelta = {float(10 * (i % 7)) - 30, float(8 * (i % 5))};
        t->anchoredPosition = {float(i % 9) - 4, 3 - float(i % 4)};
        t->localRotation = float(i % 3) * 7.5f;
        t->localScale = {1 + 0.01f * float(i % 4), 1 - 0.01f * float(i % 3), 1};
        chain.push_back(t);
        parent = go;
    }
    // Recurses up to the object without a parent, which starts from a default Affine. The parent's
    // transform stands on the left, so a point is moved by this level first and then by its
    // ancestors.
    std::function<Affine(const RectTransform*)> byDefinition = [&](const RectTransform* t) {
        GameObject* p = t->gameObject()->parent();
        const Affine above = p ? byDefinition(p->transform()) : Affine{};
        return above * Affine::TRS(t->localPosition(), t->localRotation, {t->localScale.x, t->localScale.y});
    };
    for (size_t i = 0; i < chain.size(); ++i) {
        const Affine got = chain[i]->LocalToCanvas(), want = byDefinition(chain[i]);
        // Compared exactly, without a tolerance: both ways must round alike, so a change in the
        // order of the multiplications can fail here although the maths is the same.
        EXPECT_TRUE(got.a == want.a && got.b == want.b && got.c == want.c && got.d == want.d && got.tx == want.tx &&
                    got.ty == want.ty)
            << "level " << i;
    }
}

// One screen size with its fit setting and the canvas size expected from a 1080 by 1920 reference.
// Match 0 keeps the reference width and match 1 its height: 1080 by 2400 with match 1 gives scale
// 2400 / 1920 = 1.25 and a canvas 1080 / 1.25 = 864 wide. Letterbox keeps the whole reference,
// even on a square screen.
struct FitCase {
    int w, h;
    float match;
    CanvasScaler::Mode mode;
    float canvasW, canvasH;
};

TEST_F(UiTest, CanvasScalerFitsTheReferenceToTheScreen) {
    const FitCase cases[] = {
        {1080, 1920, 0, CanvasScaler::Mode::MatchWidthOrHeight, 1080, 1920},
        {540, 960, 0, CanvasScaler::Mode::MatchWidthOrHeight, 1080, 1920},
        {1080, 2400, 0, CanvasScaler::Mode::MatchWidthOrHeight, 1080, 2400},
        {1080, 2400, 1, CanvasScaler::Mode::MatchWidthOrHeight, 864, 1920},
        {1536, 2048, 1, CanvasScaler::Mode::MatchWidthOrHeight, 1440, 1920},
        {1000, 1000, 0, CanvasScaler::Mode::Letterbox, 1080, 1920},
    };
    auto* c = canvas->GetComponent<Canvas>();
    auto* s = canvas->GetComponent<CanvasScaler>();
    for (auto& k : cases) {
        s->matchWidthOrHeight = k.match;
        s->mode = k.mode;
        c->Fit(k.w, k.h);
        EXPECT_NEAR(c->size().x, k.canvasW, 0.5f) << k.w << "x" << k.h;
        EXPECT_NEAR(c->size().y, k.canvasH, 0.5f) << k.w << "x" << k.h;
        // A corner maps back onto itself.
        Vec2 back = c->ScreenToCanvas(c->CanvasToScreen({0, 0}, k.h), k.h);
        EXPECT_NEAR(back.x, 0, 1e-3);
        EXPECT_NEAR(back.y, 0, 1e-3);
    }
}

TEST_F(UiTest, ABottomInsetLiftsTheCanvasAboveItWhileAnOptedOutCanvasKeepsTheWholeScreen) {
    auto* c = canvas->GetComponent<Canvas>();
    auto* full = MakeCanvas("Banner")->GetComponent<Canvas>();
    full->ignoreBottomInset = true;
    engine->SetBottomInset(100);
    c->Fit(720, 1280);
    full->Fit(720, 1280);
    // 720 screen pixels hold 1080 canvas units, so one pixel is 1.5 units, and 1280 - 100 = 1180
    // usable pixels give a height of 1770. The opted-out canvas keeps 1280 * 1.5 = 1920.
    EXPECT_NEAR(c->size().y, 1180 * 1.5f, 0.5f);
    // The canvas's bottom edge sits on the inset's top edge, in screen pixels from the top.
    EXPECT_NEAR(c->CanvasToScreen({0, 0}, 1280).y, 1180, 1e-3);
    EXPECT_NEAR(c->ScreenToCanvas({0, 1180}, 1280).y, 0, 1e-3);
    EXPECT_NEAR(full->size().y, 1920, 0.5f);
    EXPECT_NEAR(full->CanvasToScreen({0, 0}, 1280).y, 1280, 1e-3);
    // An inset larger than a quarter of the screen is cut there, so the game stays usable.
    engine->SetBottomInset(5000);
    c->Fit(720, 1280);
    EXPECT_NEAR(c->CanvasToScreen({0, 0}, 1280).y, 960, 1e-3);
    engine->SetBottomInset(0);
}

TEST_F(UiTest, TopmostDrawnTargetReceivesTheTap) {
    int under = 0, over = 0;
    MakeButton("under", canvas, 0, 0, under);
    auto* overlay = Box("overlay", canvas, 0, 0, 1080, 1920);  // a full-screen mask drawn later
    // The overlay has an Image and no Button, yet it takes the tap from the button below it, so
    // under stays at 0.
    Tap({540, 960});
    EXPECT_EQ(under, 0);
    overlay->SetActive(false);
    Tap({540, 960});
    EXPECT_EQ(under, 1);
    overlay->SetActive(true);
    overlay->GetComponent<Image>()->raycastTarget = false;
    Tap({540, 960});
    EXPECT_EQ(under, 2);
    // Bringing a button to the front makes it the one that gets the tap.
    auto* b2 = MakeButton("over", canvas, 0, 0, over);
    overlay->GetComponent<Image>()->raycastTarget = true;
    // As first sibling it is drawn before the overlay, which takes taps again, so over stays at 0
    // until the button is moved to the end.
    b2->gameObject()->SetAsFirstSibling();
    Tap({540, 960});
    EXPECT_EQ(over, 0);
    b2->gameObject()->SetAsLastSibling();
    Tap({540, 960});
    EXPECT_EQ(over, 1);
}

TEST_F(UiTest, HigherSortingCanvasIsOnTop) {
    int low = 0, high = 0;
    MakeButton("low", canvas, 0, 0, low);
    auto* top = MakeCanvas("Top", 10);
    MakeButton("high", top, 0, 0, high);
    Tap({540, 960});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
}

TEST_F(UiTest, CanvasGroupAlphaAndInputRules) {
    int clicks = 0;
    auto* group = GameObject::Create("group", canvas);
    group->transform()->Stretch();
    auto* cg = group->AddComponent<CanvasGroup>();
    auto* b = MakeButton("b", group, 0, 0, clicks);
    cg->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    cg->interactable = true;
    // Half transparent still takes taps, and nested groups multiply: 0.5 * 0.5 = 0.25.
    cg->alpha = 0.5f;
    auto* inner = GameObject::Create("inner", b->gameObject());
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    EXPECT_FLOAT_EQ(GroupAlpha(inner), 0.25f);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    cg->blocksRaycasts = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    cg->blocksRaycasts = true;
    cg->alpha = 0;
    EXPECT_FALSE(IsOnScreen(b->gameObject()));
}

TEST_F(UiTest, PointerEventsDownUpClickEnterExit) {
    struct Recorder : Behaviour, IPointerHandler {
        std::vector<std::string> ev;
        void OnPointerDown(const PointerEvent&) override { ev.push_back("down"); }
        void OnPointerUp(const PointerEvent&) override { ev.push_back("up"); }
        void OnPointerClick(const PointerEvent&) override { ev.push_back("click"); }
        void OnPointerEnter(const PointerEvent&) override { ev.push_back("enter"); }
        void OnPointerExit(const PointerEvent&) override { ev.push_back("exit"); }
    };
    auto* g = Box("r", canvas, 0, 0, 200, 200);
    auto* r = g->AddComponent<Recorder>();
    Tap({540, 960});
    EXPECT_EQ(r->ev, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
    r->ev.clear();
    // Press, slide off, lift: no click.
    auto* c = canvas->GetComponent<Canvas>();
    engine->input().QueuePointer(Input::PointerAction::Down, c->CanvasToScreen({540, 960}, 1920));
    Step();
    // (100, 100) lies outside the box, which spans 440 to 640 across, so the exit comes before the
    // lift. The up still goes to the object that was pressed, but without a click.
    engine->input().QueuePointer(Input::PointerAction::Move, c->CanvasToScreen({100, 100}, 1920));
    Step();
    engine->input().QueuePointer(Input::PointerAction::Up, c->CanvasToScreen({100, 100}, 1920));
    Step();
    EXPECT_EQ(r->ev, (std::vector<std::string>{"enter", "down", "exit", "up"}));
}

TEST_F(UiTest, ClickReachesTheHandlerOnAnAncestor) {
    int clicks = 0;
    auto* b = MakeButton("b", canvas, 0, 0, clicks);
    // The label's Image lies over the button and has no pointer handler of its own, so the tap has
    // to climb to the parent to be counted.
    auto* label = Box("label", b->gameObject(), 0, 0, 100, 50);
    (void)label;
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ToggleGroupKeepsOneOn) {
    auto* gg = GameObject::Create("group", canvas);
    auto* group = gg->AddComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    for (int i = 0; i < 3; ++i) {
        std::string name = "t";  // not "t" + to_string(i): GCC 12 -O2 warns falsely (-Wrestrict)
        name += std::to_string(i);
        auto* tg = Box(name, canvas, float(i * 300 - 300), 0, 200, 200)->AddComponent<Toggle>();
        tg->SetGroup(group);
        t.push_back(tg);
    }
    int changes = 0;
    // Only t1's switch to on may notify: turning t0 on leaves t1 as it was, and the second tap on
    // t1 changes nothing, so the count ends at 1.
    t[1]->onValueChanged.AddListener([&](bool) { ++changes; });
    t[0]->SetIsOn(true);
    Tap({540, 960});  // t1
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_TRUE(t[1]->isOn());
    Tap({540, 960});  // tapping the one that is on leaves it on
    EXPECT_TRUE(t[1]->isOn());
    EXPECT_EQ(changes, 1);
}

TEST_F(UiTest, ScrollRectNormalizedPosition) {
    auto* view = Box("view", canvas, 0, 0, 500, 1000);
    auto* content = GameObject::Create("content", view);
    content->transform()->SetAnchors({0, 1}, {1, 1});
    content->transform()->pivot = {0.5f, 1};
    content->transform()->sizeDelta = {0, 3000};
    auto* sr = view->AddComponent<ScrollRect>();
    sr->content = content->transform();
    EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 1);
    // 1 is the top and 0 the bottom. The content is 3000 - 1000 = 2000 taller than the view, so
    // 0.25 moves it up by (1 - 0.25) * 2000 = 1500.
    sr->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(content->transform()->anchoredPosition.y, 1500);
    EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 0.25f);
}

TEST_F(UiTest, OnScreenRule) {
    auto* a = Box("a", canvas, 0, 0, 100, 100);
    EXPECT_TRUE(IsOnScreen(a));
    a->transform()->localScale = {0, 1, 1};
    EXPECT_FALSE(IsOnScreen(a));
    a->transform()->localScale = {1, 1, 1};
    a->transform()->SetPos(5000, 0);
    EXPECT_FALSE(IsOnScreen(a));
}

TEST(RichText, SpansAndMalformedTags) {
    auto runs = ParseRichText("<color=#3a3733>Get </color><color=#bd2800>15</color>");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "Get ");
    EXPECT_NEAR(runs[1].color.r, 0xbd / 255.f, 1e-6);
    EXPECT_TRUE(runs[1].hasColor);
    // Styles nest: b and c both carry 60, the colour applies to c alone with alpha 0x80 = 128, and
    // d falls back to 0, meaning no size given.
    auto sized = ParseRichText("a<size=60>b<color=#FF000080>c</color></size>d");
    ASSERT_EQ(sized.size(), 4u);
    EXPECT_EQ(sized[1].size, 60);
    EXPECT_EQ(sized[2].size, 60);
    EXPECT_NEAR(sized[2].color.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(sized[3].size, 0);
    // A colour that can't be read leaves its tags in the text, closing tag included, and a lone <
    // is kept as well, while the b tags are dropped.
    EXPECT_EQ(StripRichText("<color=#zz>x</color> <b>y</b>"), "<color=#zz>x</color> y");
    EXPECT_EQ(StripRichText("{0} < {1}"), "{0} < {1}");
}

TEST_F(UiTest, MaskedContentTakesNoTapOutsideItsMask) {
    int clicks = 0;
    auto* view = Box("view", canvas, 0, 0, 400, 200);
    view->AddComponent<RectMask2D>();
    // The mask covers canvas y 860 to 1060 and the button sits at 1210 to 1310, so a tap at 1260
    // is over the button but outside the mask.
    MakeButton("inside", view, 0, 0, clicks)->transform()->SetPos(0, 300);  // scrolled out of the viewport
    Tap({540, 960 + 300});
    EXPECT_EQ(clicks, 0);
    view->GetComponent<RectMask2D>()->SetEnabled(false);
    Tap({540, 960 + 300});
    EXPECT_EQ(clicks, 1);
}
