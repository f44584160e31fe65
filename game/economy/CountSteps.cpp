// Reading a counter's shown number back.
#include "game/economy/CountSteps.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace qb {

// Reads counter text with strtod, allowing trailing spaces but no other leftovers: "60 " gives 60,
// "X60" fails. The output is written on success alone.
bool CountSteps::Parse(const std::string& text, float& out) {
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod reports range errors through errno but never clears it.
    errno = 0;
    double v = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE || !std::isfinite(v)) return false;
    while (*end == ' ') ++end;
    if (*end != '\0') return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace qb
