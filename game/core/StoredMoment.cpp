/*
 * Turns the engine clock into whole local seconds and measures how long ago a stored text moment
 * was. Elapsed reads, repairs and compares the stored text, while Reset writes the current moment
 * and so starts the count again.
 */
#include "game/core/StoredMoment.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/MPlayerPrefs.h"

namespace qb {

int64_t StoredMoment::NowSeconds() {
    Engine* e = Engine::Current();
    const Clock* c = e ? e->services().clock : nullptr;
    if (!c) {
        static SystemClock fallback;
        c = &fallback;
    }
    // A plain cast would round negative times up; floor takes -0.5 to -1, not to 0.
    return int64_t(std::floor(c->Now()));
}

std::string StoredMoment::ToText(int64_t localSeconds) { return FormatLocalTime(localSeconds); }

std::optional<int64_t> StoredMoment::Parse(const std::string& text) { return ParseLocalTime(text); }

std::string StoredMoment::NowText() { return ToText(NowSeconds()); }

int StoredMoment::Elapsed(const std::string& key) {
    const int64_t now = NowSeconds();
    if (!MPlayerPrefs::HasKey(key)) MPlayerPrefs::SetString(key, ToText(now - 3600));
    const std::string stored = MPlayerPrefs::GetString(key);
    int64_t moment = now;
    if (auto parsed = Parse(stored)) {
        moment = *parsed;
    } else {
        Log::Warning("Stored moment " + key + " is not a date-time (\"" + stored + "\"); reset to an hour ago");
        // moment still holds now, so this call reports no elapsed time; the next one reads the
        // repaired text and gives about 3600.
        MPlayerPrefs::SetString(key, ToText(now - 3600));
    }
    // The same text round trip the stored moment went through, so both sides are whole seconds.
    const int64_t nowRound = Parse(ToText(now)).value_or(now);
    int64_t diff = nowRound - moment;
    // Clamped before narrowing, so a moment more than about 68 years away cannot wrap to the
    // opposite sign.
    if (diff > INT32_MAX) diff = INT32_MAX;
    if (diff < INT32_MIN) diff = INT32_MIN;
    return int(diff);
}

void StoredMoment::Reset(const std::string& key) { MPlayerPrefs::SetString(key, NowText()); }

}  // namespace qb
