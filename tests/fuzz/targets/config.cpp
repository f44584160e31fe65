// A downloaded or stored configuration: whatever passes the bounds check is parsed, walked and
// dumped the way the loader and the log would, without running out of stack.
#include <nlohmann/json.hpp>

#include "engine/core/JsonBounds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!qb::CheckJsonBounds(text).empty()) return 0;
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return 0;
    (void)j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) (void)it.key().size();
    return 0;
}
