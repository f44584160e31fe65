/*
 * Turns the queued keys and pointer events into one frame's state. Down and up flags last a single
 * frame; held and position carry over until an event changes them.
 */
#include "engine/input/Input.h"

namespace qb {

const std::vector<Input::PointerInput>& Input::BeginFrame() {
    keysDown_ = 0;
    anyDown_ = false;
    pointerDown_ = pointerUp_ = false;
    for (KeyCode k : keyQueue_) {
        keysDown_ |= 1u << unsigned(k);
        anyDown_ = true;
    }
    keyQueue_.clear();
    frameEvents_.clear();
    frameEvents_.swap(pointerQueue_);
    for (auto& e : frameEvents_) {
        pointerPos_ = e.screen;
        if (e.action == PointerAction::Down) {
            pointerDown_ = true;
            pointerHeld_ = true;
            anyDown_ = true;
        }
        if (e.action == PointerAction::Up) {
            // A press and release within one frame sets both flags and leaves the pointer not
            // held.
            pointerUp_ = true;
            pointerHeld_ = false;
        }
    }
    return frameEvents_;
}

}  // namespace qb
