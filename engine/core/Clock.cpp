/*
 * Converts between calendar dates and naive local seconds, and between those seconds and their
 * text form. Both date conversions go through a day count built from 400-year eras of 146097 days,
 * with years that begin in March. Parsing and formatting keep recent answers for each thread, so
 * repeated calls skip the work. SystemClock supplies the current time by adding the zone offset to
 * UTC.
 */
#include "engine/core/Clock.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace qb {

// Howard Hinnant's civil-date algorithms.
int64_t DaysFromCivil(int y, int m, int d) {
    // January and February count as the end of the year before, which puts the leap day last. For
    // 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468
    // gives day 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

CivilTime CivilFromSeconds(int64_t secs) {
    // Rounds down for negative times too: -1 gives day -1 and rem 86399, which is 1969-12-31
    // 23:59:59.
    int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    int64_t rem = secs - days * 86400;
    int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March as 0, so 10 and 11 are January and February, and the year goes
    // up by one for them below.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    CivilTime c;
    c.year = int(y + (m <= 2));
    c.month = int(m);
    c.day = int(d);
    c.hour = int(rem / 3600);
    c.minute = int(rem % 3600 / 60);
    c.second = int(rem % 60);
    return c;
}

int64_t SecondsFromCivil(const CivilTime& c) {
    return DaysFromCivil(c.year, c.month, c.day) * 86400 + c.hour * 3600 + c.minute * 60 + c.second;
}

namespace {
std::optional<int64_t> ParseLocalTimeNow(const std::string& text) {
    CivilTime c;
    char tail = 0;
    // The trailing %c is there to fail: text after the seconds makes a seventh conversion, and the
    // result is no longer 6.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &c.year, &c.month, &c.day, &c.hour, &c.minute, &c.second,
                    &tail) != 6)
        return std::nullopt;
    if (c.month < 1 || c.month > 12 || c.day < 1 || c.day > 31 || c.hour > 23 || c.minute > 59 || c.second > 59 ||
        c.hour < 0 || c.minute < 0 || c.second < 0)
        return std::nullopt;
    int64_t s = SecondsFromCivil(c);
    // 2023-02-31 comes back as 2023-03-03, so the comparison fails.
    if (CivilFromSeconds(s) != c) return std::nullopt;  // 31 February and friends
    return s;
}
}  // namespace

std::optional<int64_t> ParseLocalTime(const std::string& text) {
    // Timers parse the same few stored moments every frame; the answer depends on the text alone.
    struct Entry {
        std::string text;
        std::optional<int64_t> value;
    };
    thread_local std::array<Entry, 4> recent;
    thread_local size_t next = 0;
    for (const Entry& e : recent)
        if (e.text == text) return e.value;  // the empty entries hold the empty text's answer
    // Slots are reused in turn, so a fifth different text replaces the oldest. Failed parses are
    // kept as well.
    Entry& slot = recent[next++ % recent.size()];
    slot.value = ParseLocalTimeNow(text);
    slot.text = text;
    return slot.value;
}

std::string FormatLocalTime(int64_t secs) {
    // Timers format the current second every frame: the last answer is kept.
    thread_local int64_t lastSecs = 0;
    thread_local std::string last;
    // last is empty until the first call, which keeps second 0 from matching the initial lastSecs.
    if (!last.empty() && secs == lastSecs) return last;
    CivilTime c = CivilFromSeconds(secs);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
    lastSecs = secs;
    last = buf;
    return last;
}

double SystemClock::Now() const {
    using namespace std::chrono;
    auto now = system_clock::now();
    double utc = duration<double>(now.time_since_epoch()).count();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff is seconds east of UTC, daylight saving included: two hours ahead adds 7200.
    return utc + double(local.tm_gmtoff);
}

}  // namespace qb
