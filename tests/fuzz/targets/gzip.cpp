// A packed question file: gunzip within the inflated-size cap.
#include "game/core/StringZipExtensions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto out = qb::StringZipExtensions::Gunzip(data, size, &error, 1u << 20);
    if (out && out->size() > (1u << 20)) __builtin_trap();
    return 0;
}
