// What the currency counters need from screens built on top of them: whether a quiz level is
// running (and a way to pause its question clock), whether the category wheel or the success
// panel is on screen, and the shop's offer switch for the counters' buttons. The quiz controller, the wheel and the success panel register themselves
// here in their Awake (they sit in other folders and are written against the counters, not the
// other way round). Each registration holds a Ref to its owner, so a destroyed owner simply reads
// as "not there"; a later registration replaces the earlier one.
//
//   GameControl::Awake:  CounterHooks::SetQuiz(this, [this] { return isStart; },
//                                              [this](bool p) { timePause = p; });
//   RollingPanel::Awake: CounterHooks::SetWheel(this);          // shown = object active
//   SuccessPanel::Awake: CounterHooks::SetSuccessPanel(this);
//   ShoppingPanel::Awake: CounterHooks::SetShop(this, [this] { SetShop1(); }, [this] { SetShop2(); });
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
    // setShop1 / setShop2: show the shop's coin / energy offer.
    static void SetShop(Behaviour* owner, std::function<void()> setShop1, std::function<void()> setShop2);
    // Drops every registration (tests, and an owner that wants to leave early).
    static void Clear();
    static void ClearQuiz(Behaviour* owner);

    // The quiz controller exists and its isStart is true.
    static bool LevelRunning();
    // Sets the clock's pause flag when a quiz controller exists; nothing otherwise.
    static void SetTimePause(bool paused);
    static bool WheelShown();
    static bool SuccessPanelShown();
    // Switch the shop to its coin (SetShop1) or energy (SetShop2) offer; false when no shop is registered.
    static bool SetShop1();
    static bool SetShop2();
};

}  // namespace qb
