// The question clock's display.
#include "game/quiz/Clock.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/SortingLayer.h"
#include "game/ui/AudioManager.h"
#include "game/ui/CanvasScale.h"

namespace qb::quiz {

Clock* Clock::single = nullptr;

void Clock::Awake() { single = this; }

void Clock::OnDestroy() {
    if (single == this) single = nullptr;
}

void Clock::Start() {
    // On screens wider than the design the clock moves out to the left, clear of the board.
    CanvasScale::ShiftOnWideScreen(transform(), -0.23f);
}

void Clock::SetClock(int t) {
    if (!text) return;
    text->text = std::to_string(t);
    if (t >= 6) {
        text->color = Color(1, 0.9f, 0.8f, 1);
        return;
    }
    // Pure red on the dark purple dial measures about 2.3:1; the warning colour keeps above 4.5:1.
    text->color = kWarning;
    RectTransform* rt = text->transform();
    pulse_.Kill();
    auto seq = Tweens::Sequence();
    seq.Append(TweenScale(rt, 1.5f, 0.15f));
    if (t != 0) {
        seq.AppendCallback([] {
            if (AudioManager::single) AudioManager::single->PlaySound(AudioManager::single->clarm);
        });
    }
    seq.Append(TweenScale(rt, 1.f, 0.15f));
    seq.SetTarget(rt);
    pulse_ = seq;
}

void Clock::SetHighSorting() { MoveToSortingLayer(gameObject(), highSorting, "Clock", "high"); }
void Clock::SetNormalSorting() { MoveToSortingLayer(gameObject(), normalSorting, "Clock", "normal"); }
void Clock::SetHideSorting() { MoveToSortingLayer(gameObject(), hideSorting, "Clock", "hide"); }

}  // namespace qb::quiz
