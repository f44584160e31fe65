// Rank meter: starts from the stored category points, animates each new point, pays a rank-up.
#include "game/quiz/RankPoint.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/ads/FlurryMsg.h"
#include "game/core/GameCommon.h"
#include "game/core/GameData.h"
#include "game/core/GameEvents.h"
#include "game/economy/EnergyPanel.h"

namespace qb {

// LevelStarted sets the category that later right answers are looked up under, so it has to come
// first.
void RankPoint::Awake() {
    GameEvents::LevelStarted.AddListener(this, [this](const std::string& c) { InitRankPoint(c); });
    GameEvents::RightAnswerCounted.AddListener(this, [this] { UpdateRankPoint(); });
}

// 23 gives 3 and 20 gives 10, a full meter; 0 gives 0.
int RankPoint::PointFor(int p) {
    if (p > 0 && p % 10 == 0) return 10;
    int m = p % 10;
    return m < 0 ? 0 : m;  // a damaged negative count shows an empty meter
}

void RankPoint::InitRankPoint(const std::string& c) {
    category = c;
    if (categoryIcon) {
        if (SpritePtr icon = GameData::GetCategoryIcon(c)) categoryIcon->sprite = icon;
    }
    int m = max > 0 ? max : 10;
    // Unlike PointFor, a stored 20 starts the meter empty here, since that rank-up belongs to an
    // earlier answer. The fallback to 10 above keeps the modulo from dividing by zero.
    point = GameCommon::GetCategoryPoint(c) % m;
    if (point < 0) point = 0;
    if (rankProgress) rankProgress->fillAmount = point / 10.f;
}

void RankPoint::UpdateRankPoint() {
    // Only reads the stored count, so the new point must already be in the store when the event is
    // sent.
    int p = GameCommon::GetCategoryPoint(category);
    Log::Info(category + " " + std::to_string(p));
    point = PointFor(p);
    // Without a meter to animate, a rank-up is still paid, at once.
    if (!canvasGroup || !rankProgress) {
        if (point == 10) OnRankUp();
        return;
    }
    // Fade in, then fill, then either pay the rank-up or hide half a second later; each step
    // starts when the one before completes.
    TweenFade(canvasGroup, 1, 0.35f).OnComplete([this] {
        TweenFillAmount(rankProgress, point / 10.f, 0.35f).SetEase(Ease::OutQuad).OnComplete([this] {
            if (point == 10) OnRankUp();
            else CallLater("Hide", 0.5f, [this] { Hide(); });
        });
    });
}

void RankPoint::OnRankUp() {
    if (EnergyPanel::single) EnergyPanel::single->AddEnergy(10, false);
    else GameCommon::AddEnergy(10);  // no counter on screen: the store still gets the reward
    FlurryMsg::Report_RankUp(category);
    // The full meter stays in view for 1.75 s before it is emptied.
    CallLater("Reset", 1.75f, [this] { Reset(); });
}

void RankPoint::Reset() {
    Log::Info("Reset");
    if (rankProgress) rankProgress->fillAmount = 0;
    if (canvasGroup) canvasGroup->alpha = 0;
}

// Keeps the fill, unlike Reset, so the next point grows from where the meter stopped.
void RankPoint::Hide() {
    if (canvasGroup) canvasGroup->alpha = 0;
}

}  // namespace qb
