// The holds on the question clock: it runs only while nobody holds it. A holder holds once per
// reason and releases only its own hold; a destroyed holder's hold lapses by itself.
#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "game/core/GameEvents.h"

namespace qb {

class ClockPause {
public:
    void Hold(const Object* holder, PauseReason why);
    void Release(const Object* holder, PauseReason why);
    void ReleaseAll() { holds_.clear(); }
    bool IsHeld() const;
    bool IsHeldFor(PauseReason why) const;
    int Count() const;

private:
    struct HoldEntry {
        const Object* holder = nullptr;
        std::weak_ptr<char> alive;
        PauseReason why = PauseReason::ModalPanel;
        bool Live() const { return !alive.expired(); }
    };
    std::vector<HoldEntry> holds_;
};

}  // namespace qb
