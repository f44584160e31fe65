// Tall-screen lift of the booster row and the options.
#include "game/quiz/GameLayout.h"
#include "quiz_fixture.h"

namespace qb::quiztest {
namespace {

// Checks how far a screen taller than 9:16 lifts the booster row and the options, first as plain
// numbers from GameLayout::Offsets, then on a live canvas with two blocks anchored to the bottom.
// Offsets returns the boosters' lift in x and the options' lift in y.
TEST(GameLayoutTest, LiftByScreenShape) {
    struct Case {
        int w, h;
        float buttons, options;
    } cases[] = {
        {1080, 1920, 0, 0},              // the design shape
        {1080, 2400, 137.14f, 102.86f},  // k = (1080 / 0.45 - 1920) / 420
        {1080, 2160, 68.57f, 51.43f},    // 18:9
        {720, 1280, 0, 0},               // 9:16, not above 1920 pixels
        {1440, 2560, 0, 0},              // 9:16 at a higher resolution
        {1080, 1946, 0, 0},              // taller than 1920 but within 0.01 of 9:16
        {1600, 2560, 0, 0},              // wider than 9:16
    };
    for (auto& c : cases) {
        // The expected lifts are 120k and 90k: for 18:9, k = (2160 - 1920) / 420 = 0.571, which
        // gives 68.57 and 51.43.
        Vec2 lift = GameLayout::Offsets(c.w, c.h);
        EXPECT_NEAR(lift.x, c.buttons, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(lift.y, c.options, 0.01f) << c.w << "x" << c.h;
    }
}

TEST_F(QuizTest, LayoutMovesBothBlocksOnATallScreen) {
    engine->SetScreenSize(1080, 2400);
    GameObject* buttons = nullptr;
    GameObject* options = nullptr;
    {
        BuildScope scope;
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>();
        buttons = GameObject::Create("Buttons", canvas);
        buttons->transform()->SetAnchors({0.5f, 0}, {0.5f, 0}).SetPos(0, 140);
        options = GameObject::Create("Options", canvas);
        options->transform()->SetAnchors({0.5f, 0}, {0.5f, 0}).SetPos(0, 585);
        auto* layout = canvas->AddComponent<GameLayout>();
        layout->Buttons = buttons->transform();
        layout->Options = options->transform();
    }
    Step();
    // The lift is added to the position the scene gave the block, so 140 becomes 277.14.
    EXPECT_NEAR(buttons->transform()->anchoredPosition.y, 140 + 137.14f, 0.01f);
    EXPECT_NEAR(options->transform()->anchoredPosition.y, 585 + 102.86f, 0.01f);
}

}  // namespace
}  // namespace qb::quiztest
