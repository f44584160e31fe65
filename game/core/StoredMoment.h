// Wall-clock moments kept in the store as local date-time text ("YYYY-MM-DD HH:MM:SS"), and the
// elapsed-seconds rule the free continue and the fail-screen pacing share.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace qb {

class StoredMoment {
public:
    // The engine clock's local time, whole seconds.
    static int64_t NowSeconds();
    static std::string NowText();
    static std::string ToText(int64_t localSeconds);
    static std::optional<int64_t> Parse(const std::string& text);

    // Seconds from the moment stored in key to now, truncated. A missing key is first set to an
    // hour ago; an unparsable one counts as now for this call and is repaired to an hour ago.
    // A clock set backwards gives a negative figure.
    static int Elapsed(const std::string& key);
    static void Reset(const std::string& key);  // stores now
};

}  // namespace qb
