// The free continue's heart in the top bar.
#include "game/quiz/RelifePanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameCommon.h"
#include "game/core/TimeFormat.h"
#include "game/economy/SortingLayer.h"
#include "game/ui/CanvasScale.h"

namespace qb {

RelifePanel* RelifePanel::single = nullptr;

void RelifePanel::Awake() { single = this; }

void RelifePanel::OnDestroy() {
    if (single == this) single = nullptr;
}

int RelifePanel::relife() const { return GameCommon::single ? GameCommon::single->relife() : 0; }

void RelifePanel::Start() {
    // On screens wider than the design the heart moves out to the right, clear of the counters.
    CanvasScale::ShiftOnWideScreen(transform(), 0.27f);
}

std::string RelifePanel::RelifeText(int secondsSince) {
    if (secondsSince >= GameCommon::kRelifeSeconds) return "1";
    // A clock set back makes the last use look in the future: never show more than the full wait.
    return TimeFormat::FormatTwoTime(std::min(GameCommon::kRelifeSeconds - secondsSince, GameCommon::kRelifeSeconds));
}

void RelifePanel::Update() {
    if (!GameCommon::single) return;
    const int since = GameCommon::single->CountRelifeTime();
    const int left = since >= GameCommon::kRelifeSeconds
                         ? 0
                         : std::min(GameCommon::kRelifeSeconds - since, GameCommon::kRelifeSeconds);
    if (left == shown_) return;
    shown_ = left;
    if (relifeTime) relifeTime->text = RelifeText(since);
    if (heartImg) heartImg->sprite = left == 0 ? redHeart : greyHeart;
}

void RelifePanel::SetHideSorting() { MoveToSortingLayer(gameObject(), hideSorting, "RelifePanel", "hide"); }
void RelifePanel::SetNormalSorting() { MoveToSortingLayer(gameObject(), normalSorting, "RelifePanel", "normal"); }
void RelifePanel::SetHighSorting() { MoveToSortingLayer(gameObject(), highSorting, "RelifePanel", "high"); }

}  // namespace qb
