// Polled input: the pointer (a mouse is a finger), keys, the Back key and "anything went down this frame".
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Types.h"

namespace qb {

// Escape is the Back key, as on a phone; the digits are the keyboard's 1 to 4.
enum class KeyCode { Escape, Return, Space, Digit1, Digit2, Digit3, Digit4, Other };

class Input {
public:
    enum class PointerAction { Down, Up, Move };
    struct PointerInput {
        PointerAction action;
        Vec2 screen;  // pixels, origin top-left
    };

    // Platform side: queue what happened since the last frame.
    void QueuePointer(PointerAction a, Vec2 screenPos) { pointerQueue_.push_back({a, screenPos}); }
    void QueueKey(KeyCode k) { keyQueue_.push_back(k); }

    // Engine side: turn the queue into this frame's state; returns the pointer events to dispatch,
    // valid until the next call. The buffers keep their room, so a frame allocates nothing.
    const std::vector<PointerInput>& BeginFrame();

    // Game side.
    bool GetKeyDown(KeyCode k) const { return (keysDown_ >> unsigned(k)) & 1u; }
    bool anyKeyDown() const { return anyDown_; }
    bool GetMouseButtonDown(int button = 0) const { return button == 0 && pointerDown_; }
    bool GetMouseButtonUp(int button = 0) const { return button == 0 && pointerUp_; }
    bool GetMouseButton(int button = 0) const { return button == 0 && pointerHeld_; }
    Vec2 mousePosition() const { return pointerPos_; }
    int touchCount() const { return pointerHeld_ ? 1 : 0; }

private:
    std::vector<PointerInput> pointerQueue_;
    std::vector<PointerInput> frameEvents_;
    std::vector<KeyCode> keyQueue_;
    uint32_t keysDown_ = 0;  // one bit per KeyCode
    bool anyDown_ = false, pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false;
    Vec2 pointerPos_;
};

}  // namespace qb
