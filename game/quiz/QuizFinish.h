// A small notice that the quiz is over: the box pops in over a dimmed screen and shrinks away on Close.
#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace qb {

class Image;
class RectTransform;

class QuizFinish : public Behaviour {
public:
    static QuizFinish* _instance;

    RectTransform* panel = nullptr;  // the notice box
    Image* zheim = nullptr;          // the dimming behind it

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Open() {}
    void Close();

private:
    TweenHandle anim_;
};

}  // namespace qb
