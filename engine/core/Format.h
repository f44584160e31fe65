// Composite formatting with positional placeholders "{0}", "{1}" and "{{" / "}}" escapes,
// because the game's texts and log lines are written in that form.
#pragma once
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

namespace detail {
template <class T>
std::string ToText(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return v ? "True" : "False";
    } else if constexpr (std::is_convertible_v<T, std::string_view>) {
        return std::string(std::string_view(v));
    } else {
        std::ostringstream os;
        os << v;
        return os.str();
    }
}
std::string FormatArgs(std::string_view fmt, const std::vector<std::string>& args);
}  // namespace detail

// Unknown or malformed placeholders are kept as written rather than failing.
template <class... A>
std::string Format(std::string_view fmt, const A&... a) {
    return detail::FormatArgs(fmt, {detail::ToText(a)...});
}

}  // namespace qb
