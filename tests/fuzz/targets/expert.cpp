// An expert card as it may sit in private storage: read, and written back when it was accepted.
#include "game/economy/Expert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qb::Expert e;
    std::string error;
    std::vector<std::string> warnings;
    if (qb::Expert::FromJson(std::string(reinterpret_cast<const char*>(data), size), e, &error, &warnings)) {
        qb::Expert again;
        if (!qb::Expert::FromJson(e.ToJson(), again)) __builtin_trap();  // what we write we must read
    }
    return 0;
}
