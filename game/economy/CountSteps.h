// The ten-step number count shared by the three currency counters.
#pragma once
#include <climits>
#include <string>

namespace qb {

struct CountSteps {
    static constexpr int kSteps = 10;
    // The running value after one step: near the end it snaps just past it, so truncation shows the
    // end value itself rather than one short of it.
    static float Next(float running, float step, float end) {
        running += step;
        float gap = running - end;
        if (gap < 1.f && gap > -1.f) running = end + 0.01f;
        return running;
    }
    // The counters show plain digits, truncated toward zero.
    static std::string Show(float value) {
        if (!(value == value)) value = 0;  // NaN
        value = value > 9e15f ? 9e15f : (value < -9e15f ? -9e15f : value);
        return std::to_string(static_cast<long long>(value));
    }
    static std::string Show(int value) { return std::to_string(value); }
    // a + b, held at the int range instead of wrapping (a wild grant must not corrupt a total).
    static int Add(int a, int b) {
        long long r = static_cast<long long>(a) + b;
        return r > INT_MAX ? INT_MAX : (r < INT_MIN ? INT_MIN : static_cast<int>(r));
    }
    static int Sub(int a, int b) {
        long long r = static_cast<long long>(a) - b;
        return r > INT_MAX ? INT_MAX : (r < INT_MIN ? INT_MIN : static_cast<int>(r));
    }
    // The number a counter's text shows; false (and `out` untouched) when it is not a number.
    static bool Parse(const std::string& text, float& out);
};

}  // namespace qb
