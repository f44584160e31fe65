// The widget gallery headless, and the front end's screenshot hook as the driver uses it.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "RenderFixture.h"
#include "app/App.h"
#include "app/Gallery.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/net/WebClient.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

using namespace qb;
using namespace qb::test;
namespace fs = std::filesystem;

namespace {

// Sets up the widget gallery on an offscreen renderer and checks it by reading pixels, then by
// sending it taps. The fixture steps frames until the scene is up and draws it once. Tests then
// look objects up by name, map a point of an object's rect through its canvas to the screen, and
// compare the color found there. The last test uses no fixture: it fills an app context by hand,
// installs the front end and loads back the image files that the screenshot hook writes.
GameObject* FindIn(GameObject* g, const std::string& name) {
    if (g->name == name) return g;
    for (auto& c : g->children())
        if (auto* f = FindIn(c.get(), name)) return f;
    return nullptr;
}

class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        services.clock = &clock;
        services.random = &random;
        engine = std::make_unique<Engine>(services);
        engine->SetScreenSize(1080, 1920);
        RegisterGallery(*engine);
        OpenGallery(*engine);
        // The scene becomes active only after some frames, and until then there may be no active
        // scene at all, hence the null check. The limit of 30 keeps a gallery that fails to load
        // from hanging the test.
        for (int i = 0; i < 30 && (!engine->GetActiveScene() || engine->GetActiveScene()->name() != "Gallery"); ++i)
            engine->Frame(1.0 / 60);
        ASSERT_EQ(engine->GetActiveScene()->name(), "Gallery");
        // A third of a second more, so that what needs time to appear, such as the confetti
        // counted below, is there.
        for (int i = 0; i < 20; ++i) engine->Frame(1.0 / 60);
        std::string err;
        renderer = Renderer::CreateOffscreen(1080, 1920, &err);
        ASSERT_TRUE(renderer) << err;
        // At reads this one drawing. A test that changes the scene must draw again before the
        // pixels show it.
        renderer->DrawFrame(*engine);
    }
    void TearDown() override {
        // Left to the members' own destruction the renderer would go first, being declared last;
        // the explicit resets drop the engine while the renderer still exists.
        engine.reset();
        renderer.reset();
    }
    // Searches depth first from each root in draw order, so the first match wins if a name occurs
    // twice. Gives null if there is none.
    GameObject* Find(const std::string& name) {
        for (auto* r : RootsInDrawOrder(*engine))
            if (auto* g = FindIn(r, name)) return g;
        return nullptr;
    }
    // The pixel at a point of an object given in its own rect's unit square.
    Color At(const std::string& name, float nx, float ny) {
        GameObject* g = Find(name);
        EXPECT_TRUE(g) << name;
        // EXPECT_TRUE records the failure but does not return, so this keeps a missing object from
        // being dereferenced.
        if (!g) return {};
        Rect r = g->transform()->localRect();
        // The rect's own origin has to be added: on a rect 200 wide starting at x = -100, nx =
        // 0.25 is x = -50.
        Vec2 c = g->transform()->LocalToCanvas().Apply({r.x + nx * r.w, r.y + ny * r.h});
        // The 1920 is the screen height set in SetUp, and the two must change together.
        Vec2 s = RootCanvas(g)->CanvasToScreen(c, 1920);
        return renderer->PixelAt(int(s.x), int(s.y));
    }
    Color ColorOf(const std::string& name) { return Find(name)->GetComponent<Image>()->color; }

    // services holds plain pointers to these two, so they have to outlive the engine.
    ManualClock clock{0};
    Random random{11};
    EngineServices services;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Renderer> renderer;
};

}  // namespace

TEST_F(GalleryTest, ShowsEveryWidgetWhereItStands) {
    EXPECT_TRUE(Near(At("FillHorizontal", 0.25f, 0.5f), ColorOf("FillHorizontal")));
    EXPECT_TRUE(Near(At("FillHorizontal", 0.75f, 0.5f), ColorOf("Track")));
    EXPECT_TRUE(Near(At("Later", 0.1f, 0.9f), ColorOf("Later"))) << "the overlap belongs to the later sibling";
    EXPECT_TRUE(Near(At("HiddenChild", 0.5f, 0.5f), ColorOf("HiddenFrame"))) << Str(At("HiddenChild", 0.5f, 0.5f));
    EXPECT_FALSE(Near(At("HalfChild", 0.5f, 0.5f), ColorOf("HalfFrame")));
    // The corner at (0.25, 0.25) is empty in Radial25 and filled in Radial75, so the pair tells
    // the two fill amounts apart.
    EXPECT_TRUE(Near(At("Radial25", 0.75f, 0.75f), ColorOf("Radial25")));
    EXPECT_FALSE(Near(At("Radial25", 0.25f, 0.25f), ColorOf("Radial25")));
    EXPECT_TRUE(Near(At("Radial75", 0.25f, 0.25f), ColorOf("Radial75")));
    // The divisions turn offsets in a 220 by 140 panel into the unit square At takes. At the same
    // height, 8 units in is still the corner and 30 is already the edge.
    EXPECT_TRUE(Near(At("SlicedPanel", 8 / 220.f, 8 / 140.f), Color::Hex(0xF2B134))) << "corner";
    EXPECT_TRUE(Near(At("SlicedPanel", 30 / 220.f, 8 / 140.f), Color::Hex(0x3C8DBC))) << "edge";
    EXPECT_GT(Find("Confetti")->GetComponent<ParticleSystem>()->particleCount(), 0u);
    EXPECT_EQ(GalleryLanguageSamples().size(), 13u);
    // A language added to the samples needs a new count above and an object named Lang_ plus its
    // code.
    for (auto& s : GalleryLanguageSamples()) EXPECT_TRUE(Find(std::string("Lang_") + s.code)) << s.code;
}

TEST_F(GalleryTest, TheButtonAndToggleAnswerTaps) {
    auto tap = [&](const std::string& name) {
        GameObject* g = Find(name);
        Vec2 s = RootCanvas(g)->CanvasToScreen(g->transform()->CanvasBounds().Center(), 1920);
        // Press and release each get a frame of their own, so the input sees them one after the
        // other.
        engine->input().QueuePointer(Input::PointerAction::Down, s);
        engine->Frame(1.0 / 60);
        engine->input().QueuePointer(Input::PointerAction::Up, s);
        engine->Frame(1.0 / 60);
    };
    tap("Button");
    tap("Button");
    EXPECT_EQ(Find("TapCount")->GetComponent<Text>()->text, "Taps: 2");
    tap("Toggle");
    EXPECT_EQ(Find("ToggleState")->GetComponent<Text>()->text, "Off");
    EXPECT_FALSE(Find("Checkmark")->activeSelf());
}

TEST(FrontEnd, HeadlessDrawsOnlyForScreenshotsAtTheScreenSize) {
    AppContext ctx;
    ctx.options.headless = true;
    ctx.options.screenW = 360;
    ctx.options.screenH = 640;
    ctx.clock = std::make_unique<ManualClock>(0);
    ctx.random = std::make_unique<Random>(5);
    fs::path home = fs::path(::testing::TempDir()) / ("qb_fe_home_" + std::to_string(::getpid()));
    ctx.assets = std::make_unique<Assets>("/nonexistent-data", home.string());
    ctx.platform = std::make_unique<Platform>(true);
    // The context owns these objects and the engine gets plain pointers, so they are made first.
    // Audio is not set here: InstallFrontEnd supplies it, as checked below.
    EngineServices s;
    s.clock = ctx.clock.get();
    s.random = ctx.random.get();
    s.assets = ctx.assets.get();
    s.platform = ctx.platform.get();
    ctx.engine = std::make_unique<Engine>(s);
    ctx.engine->SetScreenSize(360, 640);
    InstallFrontEnd(ctx, false);
    EXPECT_FALSE(ctx.engine->onRender) << "headless frames draw nothing";
    ASSERT_TRUE(ctx.audio);
    EXPECT_TRUE(ctx.audio->silent());
    EXPECT_EQ(ctx.engine->services().audio, ctx.audio.get());
    ASSERT_TRUE(ctx.screenshot);

    OpenGallery(*ctx.engine);
    for (int i = 0; i < 10; ++i) ctx.StepFrame();
    std::string file =
        (fs::path(::testing::TempDir()) / ("qb_gallery_" + std::to_string(::getpid()) + ".png")).string();
    std::string err;
    ASSERT_TRUE(ctx.screenshot(file, err)) << err;
    SDL_Surface* img = IMG_Load(file.c_str());
    ASSERT_TRUE(img) << IMG_GetError();
    EXPECT_EQ(img->w, 360);
    EXPECT_EQ(img->h, 640);
    SDL_FreeSurface(img);

    ctx.engine->SetScreenSize(300, 500);  // a later shot follows the screen
    // Writes over the first file, so the new size also proves that the old picture was replaced.
    ASSERT_TRUE(ctx.screenshot(file, err)) << err;
    img = IMG_Load(file.c_str());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->w, 300);
    EXPECT_EQ(img->h, 500);
    SDL_FreeSurface(img);
    EXPECT_FALSE(ctx.screenshot("/nonexistent-dir/x.png", err));
    EXPECT_FALSE(err.empty());
    fs::remove(file);
    // The engine goes before the clock, assets and platform it was given, and before the home
    // folder is deleted.
    ctx.engine.reset();
    fs::remove_all(home);
}
