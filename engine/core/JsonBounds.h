// Limits on JSON that comes from outside the packed data (downloads, private storage).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qb {

struct JsonLimits {
    size_t maxBytes = 256 * 1024;
    int maxDepth = 32;
};

// Empty when the text is within the limits, otherwise why not. Checked before parsing, so a
// deeply nested document never reaches code that recurses once per level (dump, copies).
std::string CheckJsonBounds(std::string_view text, JsonLimits limits = {});

}  // namespace qb
