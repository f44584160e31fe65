// The coin counter.
#include "game/economy/CoinPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEvents.h"
#include "game/economy/CountSteps.h"
#include "game/economy/SortingLayer.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelManager.h"

namespace qb {

// Keeps the coin counter's text in step with the stored total and runs the reward and spend
// animations. A change is stored first, then a coroutine counts the text toward the new total, so
// an interrupted animation loses no coins. Rewards also raise the counter to the high container
// and hold the question clock; a shared count of running rewards decides when it is released, and
// disabling or destroying the panel releases it early.
CoinPanel* CoinPanel::single = nullptr;

void CoinPanel::Awake() { single = this; }

void CoinPanel::OnEnable() { UpdateCoin(); }

void CoinPanel::OnDisable() { ReleaseClock(); }

void CoinPanel::OnDestroy() {
    ReleaseClock();
    if (single == this) single = nullptr;
}

void CoinPanel::UpdateCoin() {
    if (cointext) cointext->text = CountSteps::Show(GameCommon::totalCoin());
}

// Starting from the visible text lets a new count continue from wherever an interrupted one
// stopped. Empty or non-numeric text falls back to the stored total, which leaves nothing to
// count.
float CoinPanel::Shown() const {
    float v = 0;
    if (cointext && CountSteps::Parse(cointext->text, v)) return v;
    int total = GameCommon::totalCoin();
    Log::Warning("CoinPanel: the counter shows no number (\"" + (cointext ? cointext->text : std::string()) +
                 "\"); counting from the stored total");
    return float(total);
}

Routine CoinPanel::AddAnim(float /*from*/, float /*to*/, float deltaTime, float delay) {
    float running = Shown();
    // Start and end are both read before the delay, so a change made during the wait is noticed in
    // the loop. From 100 to 160 the step is 6.
    const int end = GameCommon::totalCoin();
    if (delay > 0) co_await Seconds(delay);
    const float step = (float(end) - running) / CountSteps::kSteps;
    for (int i = 0; i < CountSteps::kSteps; ++i) {
        if (GameCommon::totalCoin() != end) co_return;  // a newer change counts for itself
        running = CountSteps::Next(running, step, float(end));
        if (cointext) cointext->text = CountSteps::Show(running);
        co_await RealSeconds(deltaTime);
    }
    co_await RealSeconds(deltaTime);
    UpdateCoin();
}

void CoinPanel::AddCoin_New(int count, bool normalSort) {
    SetHighSorting();
    const bool live = isActiveAndEnabled();
    // Holds are taken just when the panel is live, because the Reward coroutine that gives them
    // back cannot run otherwise. Overlapping rewards share one pause: the first takes it.
    if (live && clockHolds_++ == 0) HoldQuestionClock(this, PauseReason::Reward);
    // Must precede AddAnim, which reads the stored total as its target.
    GameCommon::SetCoin(CountSteps::Add(GameCommon::totalCoin(), count));
    GameEvents::RewardPaid.Emit("coin", count);
    if (!live) {
        // Nothing can run on a hidden counter; the coins are stored all the same.
        Log::Warning("CoinPanel: not active, coins stored without the animation");
        return;
    }
    StartCoroutine(AddAnim(0, 0, 0.1f, 1.75f));
    for (auto* icon : SpawnRewardIcons(coinimg, gameObject(), endPoint, Vec3{0, 0, 0}, 10, "CoinPanel"))
        icon->Scatter();
    StartCoroutine(Reward(normalSort));
}

Routine CoinPanel::Reward(bool normalSort) {
    // Matches the count started beside it: a 1.75 s delay plus ten steps of 0.1 s.
    co_await Seconds(2.75);
    if (normalSort && !WheelShown() && !SuccessPanelShown()) SetNormalSorting();
    // ReleaseClock may have zeroed the count already; the first test keeps it from going negative.
    if (clockHolds_ > 0 && --clockHolds_ == 0) ReleaseQuestionClock(this, PauseReason::Reward);
}

void CoinPanel::ReleaseClock() {
    // A reward cut short (scene change, counter hidden) must not leave the question clock paused.
    if (clockHolds_ == 0) return;
    clockHolds_ = 0;
    ReleaseQuestionClock(this, PauseReason::Reward);
}

void CoinPanel::SpendCoin(int amount) {
    GameCommon::SetCoin(CountSteps::Sub(GameCommon::totalCoin(), amount));
    if (!isActiveAndEnabled()) return;  // shown again from the store when it comes back
    StartCoroutine(AddAnim(0, 0, 0.05f, 0));
}

void CoinPanel::SetHideSorting() { MoveToSortingLayer(gameObject(), hideSorting, "CoinPanel", "hide"); }
void CoinPanel::SetNormalSorting() { MoveToSortingLayer(gameObject(), normalSorting, "CoinPanel", "normal"); }
void CoinPanel::SetHighSorting() {
    Log::Info("Where");
    MoveToSortingLayer(gameObject(), highSorting, "CoinPanel", "high");
}

void CoinPanel::OpenShopPanel() {
    if (auto* audio = AudioManager::single) audio->PlayClick();
    // The offer is chosen before the panel opens; with no listener the panel is still opened.
    if (GameEvents::ShopPageRequested.Emit(ShopPage::Coins) == 0)
        Log::Warning("CoinPanel: no shop in this scene to pick the offer");
    if (auto* panels = PanelManager::single) panels->OpenShopPanel();
}

}  // namespace qb
