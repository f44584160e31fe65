// What the currency counters need from screens built on top of them: whether a quiz level is
// running (and a way to pause its question clock), and whether the category wheel or the success
// panel is on screen. The quiz controller, the wheel and the success panel register themselves
// here in their Awake (they sit in other folders and are written against the counters, not the
// other way round). Each registration holds a Ref to its owner, so a destroyed owner simply reads
// as "not there"; a later registration replaces the earlier one.
//
//   GameControl::Awake:  CounterHooks::SetQuiz(this, [this] { return isStart; },
//                                              [this](bool p) { timePause = p; });
//   RollingPanel::Awake: CounterHooks::SetWheel(this);          // shown = object active
//   SuccessPanel::Awake: CounterHooks::SetSuccessPanel(this);
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace qb {

class CounterHooks {
public:
    // isStart: the options are shown and the level is live; setTimePause: sets the clock's pause flag.
    static void SetQuiz(Behaviour* owner, std::function<bool()> isStart, std::function<void(bool)> setTimePause);
    // isShown: when empty, "shown" means the owner's object is active in the hierarchy.
    static void SetWheel(Behaviour* owner, std::function<bool()> isShown = {});
    static void SetSuccessPanel(Behaviour* owner, std::function<bool()> isShown = {});
    // Drops every registration (tests, and an owner that wants to leave early).
    static void Clear();
    static void ClearQuiz(Behaviour* owner);

    // The quiz controller exists and its isStart is true.
    static bool LevelRunning();
    // Sets the clock's pause flag when a quiz controller exists; nothing otherwise.
    static void SetTimePause(bool paused);
    static bool WheelShown();
    static bool SuccessPanelShown();
};

}  // namespace qb
