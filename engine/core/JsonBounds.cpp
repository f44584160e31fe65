/*
 * Scans the text once without parsing it, counting brackets outside strings, and answers the first
 * limit broken. The size is tested first, so an oversized text is never scanned.
 */
#include "engine/core/JsonBounds.h"

namespace qb {

std::string CheckJsonBounds(std::string_view text, JsonLimits limits) {
    if (text.size() > limits.maxBytes)
        return "it is " + std::to_string(text.size()) + " bytes, more than " + std::to_string(limits.maxBytes);
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[" passes and a third '[' makes depth 3, which ends the scan.
            if (++depth > limits.maxDepth) return "it nests deeper than " + std::to_string(limits.maxDepth) + " levels";
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string();
}

}  // namespace qb
