// Registrations of the quiz controller, the wheel and the success panel for the counters.
#include "game/economy/CounterHooks.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace qb {

namespace {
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
            bool shown = false;
            Engine::Guard("CounterHooks shown", [&] { shown = isShown(); });
            return shown;
        }
        return b->gameObject() && b->gameObject()->activeInHierarchy();
    }
};
QuizHook quiz;
ShownHook wheel, success;
}  // namespace

void CounterHooks::SetQuiz(Behaviour* owner, std::function<bool()> isStart, std::function<void(bool)> setTimePause) {
    quiz = {Ref<Behaviour>(owner), std::move(isStart), std::move(setTimePause)};
}
void CounterHooks::SetWheel(Behaviour* owner, std::function<bool()> isShown) { wheel = {Ref<Behaviour>(owner), std::move(isShown)}; }
void CounterHooks::SetSuccessPanel(Behaviour* owner, std::function<bool()> isShown) {
    success = {Ref<Behaviour>(owner), std::move(isShown)};
}
void CounterHooks::Clear() {
    quiz = {};
    wheel = {};
    success = {};
}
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
    if (!quiz.owner || !quiz.setTimePause) return;
    Engine::Guard("CounterHooks timePause", [&] { quiz.setTimePause(paused); });
}
bool CounterHooks::WheelShown() { return wheel.Shown(); }
bool CounterHooks::SuccessPanelShown() { return success.Shown(); }

}  // namespace qb
