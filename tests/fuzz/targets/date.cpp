// Dates as the command line and stored moments give them.
#include "engine/core/Clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (auto t = qb::ParseLocalTime(text)) {
        auto back = qb::ParseLocalTime(qb::FormatLocalTime(*t));
        if (!back || *back != *t) __builtin_trap();
    }
    return 0;
}
