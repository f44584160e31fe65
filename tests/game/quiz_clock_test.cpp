// The clock's last seconds must read against its dark face: WCAG contrast of at least 4.5:1
// between the warning digits and every pixel of the packed face behind them.
#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/render/ImageDecode.h"
#include "game/quiz/Clock.h"
#include "quiz_fixture.h"

namespace qb::quiztest {
namespace {

double Luminance(double r, double g, double b) {
    auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
double Contrast(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }

TEST_F(QuizTest, LastSecondsDigitsStandOutFromTheClockFace) {
    auto bytes = Assets::ReadFile(std::string(QB_TEST_DATA_DIR) + "/UI/clock.png");
    ASSERT_TRUE(bytes);
    std::string error;
    auto face = DecodeImage(*bytes, &error);
    ASSERT_TRUE(face) << error;
    MakeQuiz();
    quiz::Clock* clock = quiz::Clock::single;
    ASSERT_NE(clock, nullptr);
    for (int t : {5, 3, 1, 0, 12}) {
        clock->SetClock(t);
        const Color c = clock->text->color;
        const double digits = Luminance(c.r, c.g, c.b);
        // The dial behind the digits: within 36 of its centre (100, 112) of the 200-unit art, inside
        // the tick marks (their round caps reach 39).
        const double k = face->width / 200.0;
        double worst = 99;
        for (int y = 0; y < face->height; ++y)
            for (int x = 0; x < face->width; ++x) {
                if (std::hypot(x + 0.5 - 100 * k, y + 0.5 - 112 * k) > 36 * k) continue;
                const uint8_t* p = &face->rgba[(size_t(y) * face->width + x) * 4];
                worst = std::min(worst, Contrast(digits, Luminance(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0)));
            }
        EXPECT_GE(worst, 4.5) << t << " s left";
    }
}

}  // namespace
}  // namespace qb::quiztest
