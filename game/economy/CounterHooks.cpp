// Registrations of the quiz controller, the wheel and the success panel for the counters.
#include "game/economy/CounterHooks.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace qb {

namespace {
// Holds the callbacks that other screens register and answers the counters' questions through
// them. A registration pairs an owner reference with its functions, and each query checks the
// owner before calling, so a destroyed screen gives the neutral answer: false, or no action. The
// registrations are file-wide state, so they outlast the object that made them until replaced or
// cleared.
struct QuizHook {
    Ref<Behaviour> owner;
    std::function<bool()> isStart;
    std::function<void(bool)> setTimePause;
};
struct ShownHook {
    Ref<Behaviour> owner;
    std::function<bool()> isShown;
    bool Shown() const {
        Behaviour* b = owner.Get();
        if (!b) return false;
        if (isShown) {
            // Stays false unless the callback returns a value.
            bool shown = false;
            Engine::Guard("CounterHooks shown", [&] { shown = isShown(); });
            return shown;
        }
        // Without a callback, the owner's own visibility in the hierarchy is the answer.
        return b->gameObject() && b->gameObject()->activeInHierarchy();
    }
};
struct ShopHook {
    Ref<Behaviour> owner;
    std::function<void()> setShop1, setShop2;
};
QuizHook quiz;
ShownHook wheel, success;
ShopHook shop;

// True means an owner and a callback were present and the call was made; it says nothing about the
// outcome.
bool Call(const Ref<Behaviour>& owner, const std::function<void()>& fn, const char* where) {
    if (!owner || !fn) return false;
    Engine::Guard(where, fn);
    return true;
}
}  // namespace

void CounterHooks::SetQuiz(Behaviour* owner, std::function<bool()> isStart, std::function<void(bool)> setTimePause) {
    quiz = {Ref<Behaviour>(owner), std::move(isStart), std::move(setTimePause)};
}
void CounterHooks::SetWheel(Behaviour* owner, std::function<bool()> isShown) { wheel = {Ref<Behaviour>(owner), std::move(isShown)}; }
void CounterHooks::SetSuccessPanel(Behaviour* owner, std::function<bool()> isShown) {
    success = {Ref<Behaviour>(owner), std::move(isShown)};
}
void CounterHooks::SetShop(Behaviour* owner, std::function<void()> setShop1, std::function<void()> setShop2) {
    shop = {Ref<Behaviour>(owner), std::move(setShop1), std::move(setShop2)};
}
void CounterHooks::Clear() {
    quiz = {};
    wheel = {};
    success = {};
    shop = {};
}
// The owner is compared so that an old controller leaving late cannot drop the registration of the
// one that replaced it.
void CounterHooks::ClearQuiz(Behaviour* owner) {
    if (quiz.owner.Get() == owner) quiz = {};
}

bool CounterHooks::LevelRunning() {
    if (!quiz.owner || !quiz.isStart) return false;
    bool running = false;
    Engine::Guard("CounterHooks isStart", [&] { running = quiz.isStart(); });
    return running;
}
void CounterHooks::SetTimePause(bool paused) {
    // With no quiz registered the request is dropped, not kept for a controller that registers
    // later.
    if (!quiz.owner || !quiz.setTimePause) return;
    Engine::Guard("CounterHooks timePause", [&] { quiz.setTimePause(paused); });
}
bool CounterHooks::WheelShown() { return wheel.Shown(); }
bool CounterHooks::SuccessPanelShown() { return success.Shown(); }
bool CounterHooks::SetShop1() { return Call(shop.owner, shop.setShop1, "CounterHooks SetShop1"); }
bool CounterHooks::SetShop2() { return Call(shop.owner, shop.setShop2, "CounterHooks SetShop2"); }

}  // namespace qb
