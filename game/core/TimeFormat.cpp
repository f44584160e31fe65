/*
 * Splits a count of seconds by integer division and joins the fields with colons. The largest
 * field is not capped and may outgrow two digits: 6000 seconds give 100:00 in FormatTwoTime.
 */
#include "game/core/TimeFormat.h"

#include "engine/core/Format.h"

namespace qb {

namespace {
std::string Pad(bool pad, int v) {
    std::string s = pad ? "0" : "";
    s += std::to_string(v);
    return s;
}
}  // namespace

std::string TimeFormat::FormatTwoTime(int s) {
    const int m = s / 60;
    const int r = s - 60 * m;
    return Format("{0}:{1}", Pad(s < 600, m), Pad(r <= 9, r));
}

std::string TimeFormat::FormatTime(int s) {
    const int h = s / 3600;
    const int a = s - 3600 * h;
    const int m = a / 60;
    const int r = a - 60 * m;
    return Format("{0}:{1}:{2}", Pad(s <= 35999, h), Pad(a < 600, m), Pad(r <= 9, r));
}

std::string TimeFormat::FormatDayTime(int s) {
    const int d = s / 86400;
    const int h = s / 3600 - 24 * d;
    // b is what remains within the hour: 90061 gives d 1, h 1 and b 61, then m 1 and r 1, so
    // 01:01:01:01.
    const int b = s - 3600 * h - 86400 * d;
    const int m = b / 60;
    const int r = s - 3600 * h - 60 * m - 86400 * d;
    return Format("{0}:{1}:{2}:{3}", Pad(s <= 863999, d), Pad(h <= 9, h), Pad(b < 600, m), Pad(r <= 9, r));
}

}  // namespace qb
