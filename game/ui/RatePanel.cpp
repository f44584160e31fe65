/*
 * Collects a star rating and decides what follows from it. Open asks PanelManager to show the
 * dialog, takes a Dialog hold on the question clock and counts the opening; star clicks store the
 * score and redraw the row. The Rate button then answers with a shake, a report, or a report and
 * the store page. The hold is not tied to enabling, so whichever way the dialog closes must
 * release it.
 */
#include "game/ui/RatePanel.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdManager.h"
#include "game/ads/FlurryMsg.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEvents.h"
#include "game/core/MPlayerPrefs.h"
#include "game/quiz/GameControl.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UpdatePanel.h"

namespace qb {

RatePanel* RatePanel::single = nullptr;

namespace {
constexpr const char* kOpenCount = "RatePanelOpenCount";
}

void RatePanel::Awake() {
    single = this;
    gameObject()->SetActive(false);
}

void RatePanel::OnDestroy() {
    if (single == this) single = nullptr;
}

int RatePanel::openCount() {
    // The first read stores a 0, so the key exists from then on; Open then adds 1 to what this
    // returns.
    if (!MPlayerPrefs::HasKey(kOpenCount)) MPlayerPrefs::SetInt(kOpenCount, 0);
    return MPlayerPrefs::GetInt(kOpenCount);
}

void RatePanel::Open() {
    if (PanelManager::single) PanelManager::single->OpenRatePanel();
    HoldQuestionClock(this, PauseReason::Dialog);
    MPlayerPrefs::SetInt(kOpenCount, openCount() + 1);
}

void RatePanel::OnEnable() { RatePoint(0); }

void RatePanel::OnClickStar(int n) {
    Log::Info("rate : " + std::to_string(n));
    rate = n;
    RatePoint(n);
}

void RatePanel::RatePoint(int n) {
    for (int i = 0; i < int(stars.size()); ++i) {
        Image* star = stars[i];
        if (!star) continue;
        RectTransform* rt = star->transform();
        if (i < n) {
            // Only a star that was transparent pops in; one already lit keeps its scale. Going
            // from 2 stars to 4 animates indexes 2 and 3 and leaves 0 and 1 still.
            if (star->color.a < 0.1f) {
                rt->localScale = {0, 0, 0};
                TweenScale(rt, 1.f, 0.15f).SetEase(Ease::OutBack);
            }
            star->color = Color::White();
        } else {
            star->color = Color(1, 1, 1, 0);
            // The scale is put back to full size although the star is now invisible; the next
            // lighting sets it to zero itself.
            rt->localScale = Vec3::One();
        }
    }
}

void RatePanel::OnRateBtnClick() {
    // Presses during a shake are ignored; a second Bounce would take a shifted position as its
    // start and leave the panel there.
    if (isBounce) return;
    if (rate == 0) {
        StartCoroutine(Bounce());
        return;
    }
    MPlayerPrefs::SetInt("AlreadyRate", 1);
    // Scores 1 to 4 are remembered and reported but stay inside the game; a 5 goes on to the store
    // page.
    if (rate >= 1 && rate <= 4) {
        Log::Info("Do Not Rate");
        Dismiss();
        FlurryMsg::Report_RatePoint(rate);
        return;
    }
    FlurryMsg::Report_RatePoint(rate);
    Log::Info("rate : " + std::to_string(rate));
    OpenStorePage(OwnPackage());
    if (GameCommon::single) GameCommon::single->escape = true;
    // Coming back from the store is the game's own doing: no pause ad for it.
    AdManager::applicationPauseByAd = true;
    Dismiss();
}

// Closing after a rating: the dialog goes and the question clock runs again.
void RatePanel::Dismiss() {
    ReleaseQuestionClock(this, PauseReason::Dialog);
    if (PanelManager::single) PanelManager::single->CloseRatePanel();
}

Routine RatePanel::Bounce() {
    isBounce = true;
    // The flag is cleared by a timer rather than at the end of the loop, so it also clears when
    // there is no panel to shake.
    CallLater("ClearBounce", 0.2f, [this] { isBounce = false; });
    if (!panel) co_return;
    const Vec2 start = panel->anchoredPosition;
    float t = 0;
    while (t < 0.2f) {
        // The sine has a period of 0.1 s, so 0.2 s gives two full swings of 5 units to each side.
        panel->anchoredPosition = {start.x + 5 * std::sin(t * std::numbers::pi_v<float> / 0.05f), start.y};
        co_await NextFrame();
        t += Time::deltaTime();
    }
    // The last frame rarely lands on a zero of the sine, so the exact start is restored.
    panel->anchoredPosition = start;
}

void RatePanel::CloseRatePanel() {
    if (AudioManager::single) AudioManager::single->PlayClick();
    if (GameCommon::single) GameCommon::single->escape = true;
    ReleaseQuestionClock(this, PauseReason::Dialog);
    if (PanelManager::single) PanelManager::single->CloseRatePanel();
    Log::Info("Close");
}

}  // namespace qb
