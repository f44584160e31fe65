// The energy counter.
#include "game/economy/EnergyPanel.h"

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

// Changes the stored energy and lets the text catch up afterwards. AddEnergy and SpendEnergy both
// take the old total, compute the new one through CountSteps and store it at once, while AddAnim
// only moves the displayed number. Overlapping animations therefore cannot alter the stored value,
// and each ends by showing it again through UpdateEnergy. A grant also holds the question clock:
// clockHolds_ counts the running grants, Reward drops one hold per grant, and ReleaseClock drops
// them all when the panel is disabled or destroyed.
EnergyPanel* EnergyPanel::single = nullptr;

void EnergyPanel::Awake() {
    single = this;
    UpdateEnergy();
}

void EnergyPanel::OnDisable() { ReleaseClock(); }

void EnergyPanel::OnDestroy() {
    ReleaseClock();
    // Another panel may have taken over the pointer in its own Awake, so it is cleared only while
    // it still names this one.
    if (single == this) single = nullptr;
}

void EnergyPanel::UpdateEnergy() {
    if (engText) engText->text = CountSteps::Show(GameCommon::energy());
}

Routine EnergyPanel::AddAnim(float from, float to, float deltaTime, float delay) {
    if (delay > 0) co_await Seconds(delay);
    // The step is signed, so the same loop counts up for a grant and down for a spend.
    const float step = (to - from) / CountSteps::kSteps;
    float running = from;
    for (int i = 0; i < CountSteps::kSteps; ++i) {
        running = CountSteps::Next(running, step, to);
        if (engText) engText->text = CountSteps::Show(running);
        co_await RealSeconds(deltaTime);
    }
    co_await RealSeconds(deltaTime);
    // Ends on the stored total rather than on `to`, which may be outdated if another grant or
    // spend came in during the count.
    UpdateEnergy();
}

void EnergyPanel::AddEnergy(int count, bool hide) {
    if (hide) SetHighSorting();
    const int before = GameCommon::energy();
    const bool live = isActiveAndEnabled();
    if (!live) {
        Log::Warning("EnergyPanel: not active, energy stored without the animation");
        GameCommon::SetEnergy(CountSteps::Add(before, count));
        GameEvents::RewardPaid.Emit("energy", count);
        return;
    }
    // Only the first of several overlapping grants takes the hold; later ones just raise the count
    // that Reward lowers again.
    if (clockHolds_++ == 0) HoldQuestionClock(this, PauseReason::Reward);
    const int after = CountSteps::Add(before, count);
    StartCoroutine(AddAnim(float(before), float(after), 0.1f, 1.75f));
    GameCommon::SetEnergy(after);
    GameEvents::RewardPaid.Emit("energy", count);
    for (auto* icon : SpawnRewardIcons(energyImg, gameObject(), endPoint, Vec3{0, 0, 0}, 10, "EnergyPanel"))
        icon->Scatter();
    StartCoroutine(Reward(hide));
}

Routine EnergyPanel::Reward(bool hide) {
    co_await Seconds(2.75);
    if (hide) SetNormalSorting();
    // Checked after the normal layer is restored, so a success panel on show leaves the counter in
    // the high container.
    if (SuccessPanelShown()) SetHighSorting();
    if (clockHolds_ > 0 && --clockHolds_ == 0) ReleaseQuestionClock(this, PauseReason::Reward);
}

void EnergyPanel::ReleaseClock() {
    // A reward cut short (scene change, counter hidden) must not leave the question clock paused.
    if (clockHolds_ == 0) return;
    // With the count at zero, a Reward that still finishes later finds nothing to release and
    // cannot free the clock twice.
    clockHolds_ = 0;
    ReleaseQuestionClock(this, PauseReason::Reward);
}

void EnergyPanel::SpendEnergy(int amount) {
    const int current = GameCommon::energy();
    const int after = CountSteps::Sub(current, amount);
    if (isActiveAndEnabled()) StartCoroutine(AddAnim(float(current), float(after), 0.05f, 0));
    GameCommon::SetEnergy(after);
    // No animation runs on an inactive panel, so the text is set directly, after the new total is
    // stored.
    if (!isActiveAndEnabled()) UpdateEnergy();
}

void EnergyPanel::SetHideSorting() { MoveToSortingLayer(gameObject(), hideSorting, "EnergyPanel", "hide"); }
void EnergyPanel::SetNormalSorting() { MoveToSortingLayer(gameObject(), normalSorting, "EnergyPanel", "normal"); }
void EnergyPanel::SetHighSorting() { MoveToSortingLayer(gameObject(), highSorting, "EnergyPanel", "high"); }

void EnergyPanel::OpenShopPanel() {
    if (auto* audio = AudioManager::single) audio->PlayClick();
    if (GameEvents::ShopPageRequested.Emit(ShopPage::Energy) == 0)
        Log::Warning("EnergyPanel: no shop in this scene to pick the offer");
    if (auto* panels = PanelManager::single) panels->OpenShopPanel();
}

}  // namespace qb
