// Counted holds on the question clock.
#include "game/core/ClockPause.h"

#include <algorithm>

namespace qb {

void ClockPause::Hold(const Object* holder, PauseReason why) {
    if (!holder || holder->IsDestroyed()) return;
    // Lapsed entries go first, because a new object may reuse a destroyed holder's address. The
    // token tells the two apart.
    std::erase_if(holds_, [](const HoldEntry& h) { return !h.Live(); });
    for (const HoldEntry& h : holds_)
        if (h.holder == holder && h.why == why) return;  // already held: one hold per holder and reason
    holds_.push_back({holder, holder->AliveToken(), why});
}

void ClockPause::Release(const Object* holder, PauseReason why) {
    // Also sweeps out lapsed holds. Releasing something never held changes nothing else.
    std::erase_if(holds_, [&](const HoldEntry& h) { return !h.Live() || (h.holder == holder && h.why == why); });
}

bool ClockPause::IsHeld() const { return Count() > 0; }

// Tests Live because a lapsed entry stays in the list until the next Hold, Release or ReleaseAll.
bool ClockPause::IsHeldFor(PauseReason why) const {
    return std::any_of(holds_.begin(), holds_.end(), [why](const HoldEntry& h) { return h.Live() && h.why == why; });
}

int ClockPause::Count() const {
    return int(std::count_if(holds_.begin(), holds_.end(), [](const HoldEntry& h) { return h.Live(); }));
}

}  // namespace qb
