// A tiny scene for proving the scenario driver end to end; it lives in the tests, never in the game.
#include "app/App.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

using namespace qb;

namespace {

// Builds one screen of buttons whose taps, together with key, pause and focus callbacks, can be
// followed in the log. main registers the builder under "Demo" before loading that name, and
// BuildDemo then hangs the listener and the buttons under one canvas. "Go" also raises a stored
// count, so its effect can be read back from the store as well. The button callbacks keep raw
// pointers to the store and clock held by the AppContext, so that context must outlive the scene.
struct BackListener : Behaviour {
    void Update() override {
        if (Engine::Get().input().GetKeyDown(KeyCode::Escape)) Log::Info("Back pressed");
        // Independent of the Escape test above, so one press can log both lines.
        if (Engine::Get().input().anyKeyDown()) Log::Info("Some key went down");
    }
    void OnApplicationPause(bool p) override {
        Log::Info(p ? "OnApplicationPause(true)" : "OnApplicationPause(false)");
    }
    void OnApplicationFocus(bool f) override {
        Log::Info(f ? "OnApplicationFocus(true)" : "OnApplicationFocus(false)");
    }
};

GameObject* MakeButton(GameObject* parent, const std::string& name, float x, float y, std::function<void()> fn) {
    auto* g = GameObject::Create(name, parent);
    g->transform()->SetPos(x, y).SetSize(300, 150);
    g->AddComponent<Image>()->color = Color::Hex(0x3A7BD5);
    g->AddComponent<Button>()->onClick.AddListener(std::move(fn));
    auto* label = GameObject::Create("Label", g);
    label->transform()->Stretch();
    label->AddComponent<Text>()->text = name;
    return g;
}

void BuildDemo(Scene&, AppContext& ctx) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<BackListener>();
    KeyValueStore* store = ctx.store.get();
    Clock* clock = ctx.clock.get();
    MakeButton(canvas, "Go", 0, 600, [store] {
        store->SetInt("taps", store->GetInt("taps") + 1);
        Log::Info("Go tapped");
    });
    MakeButton(canvas, "ShowClock", 0, 300, [clock] { Log::Info("Clock " + FormatLocalTime(clock->NowSeconds())); });
    MakeButton(canvas, "Hidden", 0, -300, [] { Log::Info("Hidden tapped"); });
    // Shares the position of "Hidden" and is larger, 600 x 400 against 300 x 150. It is created
    // afterwards, which makes it the later sibling.
    auto* overlay = GameObject::Create("Overlay", canvas);
    overlay->transform()->SetPos(0, -300).SetSize(600, 400);
    overlay->AddComponent<Image>()->color = Color(0, 0, 0, 0.5f);
    // Its x of 3000 is far from the other buttons at 0, and the empty callback means a tap logs
    // nothing.
    MakeButton(canvas, "Offscreen", 3000, 0, [] {});
}

}  // namespace

int main(int argc, char** argv) {
    return RunApp(argc, argv, [](Engine& e, AppContext& ctx) {
        AppContext* c = &ctx;
        e.RegisterScene("Demo", [c](Scene& s) { BuildDemo(s, *c); });
        e.LoadScene("Demo");
    });
}
