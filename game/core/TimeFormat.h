// Countdown texts: MM:SS, HH:MM:SS and DD:HH:MM:SS, each field padded to two digits.
#pragma once
#include <string>

namespace qb {

class TimeFormat {
public:
    static std::string FormatTwoTime(int s);
    static std::string FormatTime(int s);
    static std::string FormatDayTime(int s);
};

}  // namespace qb
