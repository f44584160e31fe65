/*
 * Scans the format string once from left to right, copying plain text and replacing each valid
 * index in braces with its argument. Inserted arguments are not scanned again, so braces inside
 * them come out untouched.
 */
#include "engine/core/Format.h"

namespace qb::detail {

std::string FormatArgs(std::string_view fmt, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(fmt.size() + 16);
    for (size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (c == '{') {
            if (i + 1 < fmt.size() && fmt[i + 1] == '{') {
                out += '{';
                ++i;
                continue;
            }
            size_t close = fmt.find('}', i);
            if (close != std::string_view::npos) {
                std::string_view inner = fmt.substr(i + 1, close - i - 1);
                size_t n = 0;
                bool digits = !inner.empty();
                for (char d : inner) {
                    if (d < '0' || d > '9') {
                        digits = false;
                        break;
                    }
                    n = n * 10 + size_t(d - '0');
                }
                // With two arguments, "{1}" gives the second, while "{7}" fails this test and only
                // its opening brace is copied below; the loop then copies "7" and "}" as ordinary
                // text.
                if (digits && n < args.size()) {
                    out += args[n];
                    i = close;
                    continue;
                }
            }
            out += c;
        } else if (c == '}') {
            // A doubled closing brace and a lone one both produce a single "}".
            if (i + 1 < fmt.size() && fmt[i + 1] == '}') ++i;
            out += '}';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace qb::detail
