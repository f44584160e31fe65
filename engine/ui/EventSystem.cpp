/*
 * Finds the object under a screen point and turns pointer input into calls on its IPointerHandler
 * components. Raycast finds the topmost graphic, HandlerAt climbs from it to an object that can
 * respond, and Process compares that object with the pressed and hovered ones it remembers between
 * calls. Events therefore have to arrive in the order they happened. Drawing order and hit testing
 * share RootsInDrawOrder, which Raycast walks backwards.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace qb {

Canvas* RootCanvas(const GameObject* go) {
    while (go && go->parent()) go = go->parent();
    return go ? go->GetComponent<Canvas>() : nullptr;
}

std::vector<GameObject*> RootsInDrawOrder(const Engine& e) {
    auto roots = e.AllRoots();
    std::vector<std::pair<int, GameObject*>> keyed;
    keyed.reserve(roots.size());
    for (GameObject* r : roots) {
        auto* c = r->GetComponent<Canvas>();
        keyed.emplace_back(c ? c->sortingOrder : 0, r);
    }
    // The sort must be stable: roots with equal sorting orders keep the order AllRoots gave them,
    // and a root without a canvas counts as order 0.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < roots.size(); ++i) roots[i] = keyed[i].second;
    return roots;
}

bool IsOnScreen(const GameObject* go) {
    if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return false;
    if (GroupAlpha(go) <= 0) return false;
    // A zero x or y scale anywhere up the tree flattens the object to nothing, so the ancestors
    // are checked as well.
    for (const GameObject* g = go; g; g = g->parent()) {
        auto s = g->transform()->localScale;
        if (s.x == 0 || s.y == 0) return false;
    }
    Canvas* c = RootCanvas(go);
    Vec2 size = c ? c->size() : Vec2{float(Engine::Get().screenWidth()), float(Engine::Get().screenHeight())};
    Rect b = go->transform()->CanvasBounds();
    Rect screen{0, 0, size.x, size.y};
    // An object without area is tested as a point, and one with a single zero side also by the
    // middle of its line: x 50, width 100, height 0 is tested at x 100.
    if (b.w <= 0 && b.h <= 0) return screen.Contains({b.x, b.y});
    return b.Overlaps(screen) || (b.w == 0 && screen.Contains({b.x, b.y + b.h / 2})) ||
           (b.h == 0 && screen.Contains({b.x + b.w / 2, b.y}));
}

// A point clipped away by a mask above the object cannot tap it.
static bool InsideMasks(const GameObject* g, Vec2 canvasPt) {
    // Starts at the object itself, so a mask on it clips its own taps too. The point is taken into
    // each mask's local space, which keeps the test right for turned or scaled masks.
    for (const GameObject* p = g; p; p = p->parent()) {
        auto* m = p->GetComponent<RectMask2D>();
        if (!m || !m->isActiveAndEnabled()) continue;
        Vec2 local = p->transform()->LocalToCanvas().Inverse().Apply(canvasPt);
        if (!p->transform()->localRect().Contains(local)) return false;
    }
    return true;
}

static bool HitsGraphic(const GameObject* g, Vec2 canvasPt) {
    bool target = false;
    for (auto& c : g->components()) {
        auto* gr = dynamic_cast<Graphic*>(c.get());
        if (gr && gr->raycastTarget && gr->isActiveAndEnabled()) target = true;
    }
    if (!target) return false;
    // The inverse exists only for a nonzero scale; RaycastTree has already turned back at any zero
    // x or y scale on the way down.
    const Vec2 local = g->transform()->LocalToCanvas().Inverse().Apply(canvasPt);
    return g->transform()->localRect().Contains(local) && InsideMasks(g, canvasPt);
}

// Reverse draw order: later siblings (and their children) first, a parent after its children.
static GameObject* RaycastTree(GameObject* g, Vec2 pt) {
    if (!g->activeInHierarchy()) return nullptr;
    if (auto* cg = g->GetComponent<CanvasGroup>(); cg && !cg->blocksRaycasts) return nullptr;
    auto s = g->transform()->localScale;
    if (s.x == 0 || s.y == 0) return nullptr;
    auto& ch = g->children();
    // Counts down with an unsigned index: three children are visited as 2, 1, 0, and an empty list
    // never enters the loop.
    for (size_t i = ch.size(); i-- > 0;)
        if (auto* hit = RaycastTree(ch[i].get(), pt)) return hit;
    return HitsGraphic(g, pt) ? g : nullptr;
}

GameObject* EventSystem::Raycast(const Engine& e, Vec2 screenPoint) const {
    auto roots = RootsInDrawOrder(e);
    for (size_t i = roots.size(); i-- > 0;) {
        GameObject* r = roots[i];
        auto* canvas = r->GetComponent<Canvas>();
        if (!canvas) continue;
        // Each canvas has its own scale and offset, so the screen point is converted anew for each
        // root.
        Vec2 pt = canvas->ScreenToCanvas(screenPoint, e.screenHeight());
        if (auto* hit = RaycastTree(r, pt)) return hit;
    }
    return nullptr;
}

static bool HasHandler(const GameObject* g) {
    for (auto& c : g->components())
        if (auto* h = dynamic_cast<IPointerHandler*>(c.get())) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            // A handler that is not a Behaviour has no enabled state to check and always counts.
            if (!b || b->isActiveAndEnabled()) return true;
            (void)h;
        }
    return false;
}

// Only the topmost hit is followed upwards. If neither it nor an ancestor has a handler the result
// is null, even when a handler lies beneath it, so a plain graphic with raycastTarget set blocks
// what it covers.
GameObject* EventSystem::HandlerAt(const Engine& e, Vec2 screenPoint) const {
    for (GameObject* g = Raycast(e, screenPoint); g; g = g->parent())
        if (HasHandler(g)) return g;
    return nullptr;
}

// Calls f on each pointer handler of g. The targets are collected as Refs first, since a handler
// may change the component list while it runs; each is looked up and its enabled state checked
// again just before its call, so one disabled by an earlier handler is skipped.
template <class F>
static void SendTo(GameObject* g, F f) {
    if (!g) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : g->components())
        if (dynamic_cast<IPointerHandler*>(c.get())) targets.emplace_back(c.get());
    for (auto& t : targets) {
        auto* c = t.Get();
        if (!c) continue;
        auto* b = dynamic_cast<Behaviour*>(c);
        if (b && !b->isActiveAndEnabled()) continue;
        Engine::Guard("pointer event", [&] { f(*dynamic_cast<IPointerHandler*>(c)); });
    }
}

void EventSystem::Process(Engine& e, const std::vector<Input::PointerInput>& events) {
    for (auto& ev : events) {
        // Tested afresh for each event, because handlers of the previous one may have moved or
        // hidden objects.
        GameObject* under = HandlerAt(e, ev.screen);
        PointerEvent pe{ev.screen.x, ev.screen.y};
        if (auto* rc = under ? RootCanvas(under) : nullptr) {
            Vec2 c = rc->ScreenToCanvas(ev.screen, e.screenHeight());
            pe = {c.x, c.y};
        }
        // Enter and exit are sent only on a press or while a pressed object is held; moves without
        // one change nothing. On a press, this puts OnPointerEnter before OnPointerDown.
        bool tracking = ev.action == Input::PointerAction::Down || pressed_.Get();
        if (tracking && under != hovered_.Get()) {
            SendTo(hovered_.Get(), [&](IPointerHandler& h) { h.OnPointerExit(pe); });
            hovered_ = under;
            SendTo(under, [&](IPointerHandler& h) { h.OnPointerEnter(pe); });
        }
        switch (ev.action) {
            case Input::PointerAction::Down:
                pressed_ = under;
                SendTo(under, [&](IPointerHandler& h) { h.OnPointerDown(pe); });
                break;
            case Input::PointerAction::Up: {
                GameObject* p = pressed_.Get();
                // Cleared before the handlers run, so pressed() already returns null inside
                // OnPointerUp and OnPointerClick.
                pressed_.Reset();
                SendTo(p, [&](IPointerHandler& h) { h.OnPointerUp(pe); });
                // A click needs press and release on the same handler object. Pressing A, sliding
                // to B and releasing gives A exit, B enter, A up, B exit and no click.
                if (p && p == under) SendTo(p, [&](IPointerHandler& h) { h.OnPointerClick(pe); });
                // A finger that lifts leaves nothing hovered.
                SendTo(hovered_.Get(), [&](IPointerHandler& h) { h.OnPointerExit(pe); });
                hovered_.Reset();
                break;
            }
            case Input::PointerAction::Move: break;
        }
    }
}

}  // namespace qb
