// The fame counter.
#include "game/economy/FamePanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameCommon.h"
#include "game/economy/CountSteps.h"
#include "game/economy/SortingLayer.h"

namespace qb {

FamePanel* FamePanel::single = nullptr;

void FamePanel::Awake() { single = this; }

void FamePanel::Start() {
    if (fameText) fameText->text = CountSteps::Show(GameCommon::fame());
}

void FamePanel::OnDestroy() {
    if (single == this) single = nullptr;
}

// Splits the difference into kSteps equal parts and passes the target to Next with each one. It
// changes only the text; the stored fame is the business of Reward.
Routine FamePanel::AddAnim(float from, float to, float deltaTime, float delay) {
    if (delay > 0) co_await Seconds(delay);
    const float step = (to - from) / CountSteps::kSteps;
    float running = from;
    for (int i = 0; i < CountSteps::kSteps; ++i) {
        running = CountSteps::Next(running, step, to);
        if (fameText) fameText->text = CountSteps::Show(running);
        co_await RealSeconds(deltaTime);
    }
    co_await RealSeconds(deltaTime);  // the text keeps the last step
}

void FamePanel::GetFame(int count, RectTransform* startPoint) {
    Vec3 at = startPoint ? startPoint->position() : Vec3{};
    if (!startPoint) Log::Warning("FamePanel: GetFame without a start point; icons start at the centre");
    // Kept out of sight in an inactive container, it could run nothing: lift it now (it would be
    // lifted 0.85 s later anyway).
    if (!isActiveAndEnabled()) SetHighSorting();
    // Asked again because SetHighSorting may have moved the panel under an active parent. If it is
    // still inactive, the fame is stored at once so that the grant is not lost with the animation.
    if (!isActiveAndEnabled()) {
        Log::Warning("FamePanel: not active, fame stored without the animation");
        GameCommon::SetFame(CountSteps::Add(GameCommon::fame(), count));
        return;
    }
    // The position is passed along with the reference because the start point may be gone by the
    // time the icons start, 0.85 s later.
    StartCoroutine(Reward(count, Ref<RectTransform>(startPoint), at));
}

Routine FamePanel::Reward(int count, Ref<RectTransform> startPoint, Vec3 startAtCall) {
    co_await Seconds(0.85);
    SetHighSorting();
    // Read after the wait, so fame stored in the meantime is included. With 40 stored and a count
    // of 10, the text runs from 40 to 50, while 50 is stored before the first step shows.
    const int before = GameCommon::fame();
    const int after = CountSteps::Add(before, count);
    StartCoroutine(AddAnim(float(before), float(after), 0.12f, 1.0f));
    GameCommon::SetFame(after);
    Vec3 from = startPoint ? startPoint->position() : startAtCall;
    for (auto* icon : SpawnRewardIcons(fameimg, gameObject(), endPoint, from, 8, "FamePanel"))
        icon->CollecteParabola(3);
    co_await Seconds(2.65);
    // Reached 0.85 + 2.65 = 3.5 s after the coroutine starts. While the success panel is shown,
    // the counter stays where it is.
    if (!SuccessPanelShown()) SetHideSorting();
}

void FamePanel::SetHideSorting() { MoveToSortingLayer(gameObject(), hideSorting, "FamePanel", "hide"); }
void FamePanel::SetNormalSorting() { MoveToSortingLayer(gameObject(), normalSorting, "FamePanel", "normal"); }
void FamePanel::SetHighSorting() { MoveToSortingLayer(gameObject(), highSorting, "FamePanel", "high"); }

}  // namespace qb
