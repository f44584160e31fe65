// Art from files: a sprite knows its size from the header and is decoded on its first draw only,
// its pixels go once it is a texture, and a scene's art is let go when the scene is left.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "RenderFixture.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SpriteLru.h"
#include "engine/core/Log.h"

using namespace qb;
using namespace qb::test;
namespace fs = std::filesystem;

namespace {

// Draws sprites loaded from small image files and watches when their pixels are decoded and let
// go. SetUp writes three pictures into a folder of its own with the convert program, points the
// asset loader at that folder and then runs the base setup; a log listener gathers messages for
// the test that expects complaints. The tests load art by its path without the extension and
// compare decode counts, screen pixels, the number of cached sprites, and weak pointers that
// expire once nothing holds a picture.
class LazyArtTest : public RenderTest {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time out of each
        // other's folders.
        dir = fs::path(::testing::TempDir()) / ("qb_lazy_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "UI");
        Convert("-size 40x30 xc:red", "UI/red.png");
        Convert("-size 20x10 xc:blue", "UI/blue.png");
        Convert("-size 16x8 xc:lime", "UI/lime.webp");
        assets = std::make_unique<Assets>(dir.string(), "");
        // Filled in before the base SetUp, so that the loader is there for whatever is built from
        // services.
        services.assets = assets.get();
        RenderTest::SetUp();
        listener = Log::AddListener([this](LogLevel, const std::string& s) { logs += s + "\n"; });
    }
    void TearDown() override {
        // The listener captures this fixture, so it is removed before anything it could write to
        // goes away.
        Log::RemoveListener(listener);
        RenderTest::TearDown();
        assets.reset();
        fs::remove_all(dir);
    }
    void Convert(const std::string& args, const std::string& out) {
        // Any status but 0 fails the test, for instance when the convert program is not installed.
        ASSERT_EQ(std::system(("convert " + args + " " + (dir / out).string()).c_str()), 0);
    }
    Image* Show(const std::string& art, Rect r, GameObject* parent = nullptr) {
        // The white tint leaves the picture's own colors unchanged, so tests can compare them
        // directly.
        Image* img = Box(art, r, Color::White(), parent);
        img->sprite = assets->LoadSprite(art);
        return img;
    }
    fs::path dir;
    std::unique_ptr<Assets> assets;
    std::string logs;
    int listener = 0;
};

TEST_F(LazyArtTest, SizeFromTheHeaderPixelsOnlyOnTheFirstDraw) {
    // The counter is shared by the whole process, so only the difference from this starting value
    // means anything.
    const uint64_t before = PixelImage::Decodes();
    Image* red = Show("UI/red", {10, 10, 40, 30});
    Image* lime = Show("UI/lime", {100, 10, 16, 8});
    ASSERT_TRUE(red->sprite && lime->sprite);
    EXPECT_EQ(red->sprite->size(), (Vec2{40, 30}));
    EXPECT_EQ(lime->sprite->size(), (Vec2{16, 8})) << "WebP header";
    EXPECT_FALSE(red->sprite->image->HasPixels());
    engine->Frame(1.0 / 60);
    EXPECT_EQ(PixelImage::Decodes(), before) << "frames without drawing decode nothing";

    Draw();
    EXPECT_EQ(PixelImage::Decodes(), before + 2);
    // Red covers x 10 to 50 and y 10 to 40, lime x 100 to 116 and y 10 to 18, so both points lie
    // well inside.
    EXPECT_TRUE(Near(At(20, 20), {1, 0, 0, 1})) << Str(At(20, 20));
    EXPECT_TRUE(Near(At(105, 12), {0, 1, 0, 1})) << Str(At(105, 12));
    EXPECT_FALSE(red->sprite->image->HasPixels()) << "the texture is the one copy";
    Draw();
    EXPECT_EQ(PixelImage::Decodes(), before + 2) << "drawn again from the texture";

    // A new surface loses its textures: the pixels come back from the file.
    ASSERT_TRUE(renderer->ResizeOffscreen(W, H + 1));
    // Going back to the old size keeps the coordinates used by At valid.
    ASSERT_TRUE(renderer->ResizeOffscreen(W, H));
    Draw();
    // Two resizes but one draw: each of the two pictures is decoded once more, giving 2 + 2.
    EXPECT_EQ(PixelImage::Decodes(), before + 4);
    EXPECT_TRUE(Near(At(20, 20), {1, 0, 0, 1}));
}

TEST_F(LazyArtTest, BrokenFilesAreRefusedOrReportedOnce) {
    auto bytes = Assets::ReadFile((dir / "UI/red.png").string());
    ASSERT_TRUE(bytes);
    // Twenty bytes cover the PNG signature, the first chunk's length and type, and the width, but
    // end before the height, so no size can be read.
    std::vector<uint8_t> cut(bytes->begin(), bytes->begin() + 20);  // not even a whole header
    std::vector<uint8_t> badBody = *bytes;
    badBody[badBody.size() - 20] ^= 0xFF;  // the header reads, the pixel data fails its CRC
    for (auto& [name, data] : {std::pair{"cut", cut}, std::pair{"bad_body", badBody}}) {
        // These files appear after the loader was made, so it has to find them when they are asked
        // for.
        std::ofstream out(dir / "UI" / (std::string(name) + ".png"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    }
    EXPECT_FALSE(assets->LoadSprite("UI/cut"));
    EXPECT_NE(logs.find("Sprite could not be decoded: UI/cut"), std::string::npos) << logs;

    Image* bad = Show("UI/bad_body", {10, 10, 40, 30});
    ASSERT_TRUE(bad->sprite) << "its size is known from the header";
    // The first draw tries to decode and logs the failure; the second must stay quiet.
    Draw();
    Draw();
    EXPECT_TRUE(Near(At(20, 20), kBack)) << "nothing drawn: " << Str(At(20, 20));
    size_t first = logs.find("Sprite could not be decoded: UI/bad_body");
    ASSERT_NE(first, std::string::npos) << logs;
    EXPECT_EQ(logs.find("Sprite could not be decoded: UI/bad_body", first + 1), std::string::npos)
        << "once, not per frame";
}

TEST_F(LazyArtTest, LeavingASceneReleasesItsArtButNotWhatAKeptObjectHolds) {
    engine->RegisterScene("A", [this](Scene&) {
        auto* root = GameObject::Create("RootA");
        root->AddComponent<Image>()->sprite = assets->LoadSprite("UI/red");
        root->AddComponent<Canvas>();
        auto* kept = GameObject::Create("Kept");
        kept->AddComponent<Image>()->sprite = assets->LoadSprite("UI/lime");
        DontDestroyOnLoad(kept);
    });
    engine->RegisterScene("B", [this](Scene&) {
        GameObject::Create("RootB")->AddComponent<Image>()->sprite = assets->LoadSprite("UI/blue");
    });
    engine->LoadScene("A");
    // Several draws, so that the scene change and the release of old art are over before the cache
    // is counted.
    for (int i = 0; i < 3; ++i) Draw();
    ASSERT_EQ(assets->CachedSprites(), 2u);
    SpritePtr red = assets->LoadSprite("UI/red");
    // The weak pointer watches the picture without holding it. The local sprite must be reset too,
    // or it would keep the picture alive and the check below would fail.
    std::weak_ptr<PixelImage> redImage = red->image;
    red.reset();
    engine->LoadScene("B");
    for (int i = 0; i < 3; ++i) Draw();
    EXPECT_EQ(assets->CachedSprites(), 2u) << "blue for B, lime for the kept object";
    EXPECT_TRUE(redImage.expired()) << "A's art is gone with A";
    // A copy of a sprite (a nine-slice cut) keeps its picture alive, so it stays cached.
    auto sliced = std::make_shared<Sprite>(*assets->LoadSprite("UI/blue"));
    engine->LoadScene("A");
    for (int i = 0; i < 3; ++i) Draw();
    // Comparing pointers shows that loading finds the very picture the copy holds and does not
    // make a second one.
    EXPECT_EQ(assets->LoadSprite("UI/blue")->image, sliced->image);
}

TEST_F(LazyArtTest, PictureCacheKeepsTheMostRecentFew) {
    SpriteLru lru(2);
    auto a = assets->LoadSpriteUncached("UI/red"), b = assets->LoadSpriteUncached("UI/blue"),
         c = assets->LoadSpriteUncached("UI/lime");
    std::weak_ptr<Sprite> weakA = a;
    // Moved in, so the cache is the only owner and weakA can expire; b and c stay alive in their
    // locals.
    lru.Put("a", std::move(a));
    lru.Put("b", b);
    EXPECT_TRUE(lru.Get("a")) << "a is now the most recent";
    // There is room for two. The Get above put a ahead of b, so adding c pushes b out.
    lru.Put("c", c);
    EXPECT_EQ(lru.size(), 2u);
    EXPECT_FALSE(lru.Get("b")) << "b was the least recently used";
    EXPECT_TRUE(lru.Get("a"));
    // Putting a key that is already there makes it the most recent again. That leaves a as the
    // oldest, and adding b drops it.
    lru.Put("c", c);
    lru.Put("b", b);
    EXPECT_FALSE(lru.Get("a"));
    EXPECT_TRUE(weakA.expired()) << "a dropped picture is freed";
    EXPECT_EQ(assets->CachedSprites(), 0u) << "question pictures stay out of the art cache";
}

}  // namespace
