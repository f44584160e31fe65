#include "engine/input/Input.h"

namespace qb {

std::deque<Input::PointerInput> Input::BeginFrame() {
    keysDown_.clear();
    anyDown_ = false;
    pointerDown_ = pointerUp_ = false;
    for (KeyCode k : keyQueue_) {
        keysDown_.insert(k);
        anyDown_ = true;
    }
    keyQueue_.clear();
    std::deque<PointerInput> events;
    events.swap(pointerQueue_);
    for (auto& e : events) {
        pointerPos_ = e.screen;
        if (e.action == PointerAction::Down) {
            pointerDown_ = true;
            pointerHeld_ = true;
            anyDown_ = true;
        }
        if (e.action == PointerAction::Up) {
            pointerUp_ = true;
            pointerHeld_ = false;
        }
    }
    return events;
}

}  // namespace qb
