// Percent-encoding of a text for one component of an address (a path segment, a query value).
#pragma once
#include <string>
#include <string_view>

namespace qb {

// Everything but the unreserved characters (letters, digits, '-', '.', '_', '~') becomes %XX.
std::string EscapeUrlComponent(std::string_view text);

}  // namespace qb
