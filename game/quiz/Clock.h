// The question clock's display: the seconds left, red and pulsing in the last five, and the three
// drawing layers the tutorial and the fail buttons move it between.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/tween/Tween.h"

namespace qb {

class Text;
class GameObject;

// Its own namespace: qb::Clock is the engine's wall-clock service.
namespace quiz {

class Clock : public Behaviour {
public:
    static Clock* single;
    // The last five seconds: a light red, since pure red on the dark dial is hard to read.
    static constexpr Color kWarning = Color::Hex(0xFFA8A3);

    Text* text = nullptr;
    GameObject* hideSorting = nullptr;
    GameObject* normalSorting = nullptr;
    GameObject* highSorting = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetClock(int t);
    void SetHighSorting();
    void SetNormalSorting();
    void SetHideSorting();

private:
    TweenHandle pulse_;
};

}  // namespace quiz
}  // namespace qb
