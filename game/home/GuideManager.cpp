/*
 * Plays the tutorial as coroutines, one program at a time, with `running` holding the number of
 * the current one and 0 when idle. Two stored counters decide what comes next: RollingStep reads
 * the wheel's when the wheel stops, and ShowGuide reads the level's when a guide is wanted. A
 * program turns guiding on, shows its texts, lifts the piece to be tapped above the shade, and
 * polls each frame for a tap or for a flag set by the game. It then undoes all this and moves its
 * counter on, so a program cut short plays again.
 */
#include "game/home/GuideManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEvents.h"
#include "game/core/MPlayerPrefs.h"
#include "game/core/multiLangConst.h"
#include "game/economy/CoinPanel.h"
#include "game/home/Tips.h"
#include "game/quiz/BoosterBar.h"
#include "game/quiz/Clock.h"
#include "game/quiz/ExpertCaller.h"
#include "game/quiz/ExpertPanel.h"
#include "game/quiz/GameControl.h"

namespace qb {

GuideManager* GuideManager::single = nullptr;

namespace {
// A counter that was never stored starts at 1, the first program, and is written at once.
int ReadCounter(const std::string& key) {
    if (!MPlayerPrefs::HasKey(key)) MPlayerPrefs::SetInt(key, 1);
    return MPlayerPrefs::GetInt(key);
}
bool HasExpertToAsk() {
    ExpertCaller* c = ExpertCaller::single;
    return c && !c->unlock.empty();
}
}  // namespace

void GuideManager::Awake() {
    single = this;
    // The listeners for a chosen category and a used re-spin only raise flags; the wheel programs
    // poll these and go on by themselves.
    GameEvents::CategoryChosen.AddListener(this, [this] { endRolling = true; });
    GameEvents::FreeRespinUsed.AddListener(this, [this] { wasReroll = true; });
    GameEvents::WheelStopped.AddListener(this, [this] { RollingStep(); });
    GameEvents::GuideWanted.AddListener(this, [this] { ShowGuide(); });
    for (Image* m : {mask13, maskbtn, guidemask})
        if (m) m->gameObject()->SetActive(false);
    if (guideTips) guideTips->gameObject()->SetActive(false);
}

void GuideManager::OnDestroy() {
    if (single == this) single = nullptr;
}

int GuideManager::GetStep() { return ReadCounter("Guide_Step"); }
void GuideManager::SetGuideStep(int step) { MPlayerPrefs::SetInt("Guide_Step", step); }
int GuideManager::GetRollStep() { return ReadCounter("Guide_Roll_Step"); }
void GuideManager::SetGuideRollStep(int step) { MPlayerPrefs::SetInt("Guide_Roll_Step", step); }

// ---- pieces ----

bool GuideManager::Tapped() {
    const Input& in = Engine::Get().input();
    return in.anyKeyDown() || in.GetMouseButtonDown(0);
}

// Brackets each program: the game learns that a tutorial runs and which booster it is about, and
// the question clock is held. Turning it off undoes all three and frees `running`, after which
// another program may start.
void GuideManager::SetGuiding(bool on, const std::string& booster) {
    GameControl* gc = GameControl::single;
    if (gc) {
        gc->others_isGuide = on;
        gc->guideBooster = on ? booster : std::string();
    }
    if (on) HoldQuestionClock(this, PauseReason::Tutorial);
    else ReleaseQuestionClock(this, PauseReason::Tutorial);
    if (!on) running = 0;
}

void GuideManager::HideBoosters(bool withAd) {
    for (GameObject* b : {trashBtn, resetBtn, expertBtn})
        if (b) b->SetActive(false);
    if (withAd && adBtn) adBtn->SetActive(false);
}

void GuideManager::ShowBoosters() {
    if (trashBtn) trashBtn->SetActive(true);
    if (resetBtn) resetBtn->SetActive(true);
    if (expertBtn) {
        // Unlike the other two boosters, this one comes back only when at least one expert is
        // unlocked.
        expertBtn->SetActive(HasExpertToAsk());
        if (ExpertCaller::single) ExpertCaller::single->OnNewQuestion();
    }
}

// Moves a piece under guidemask so that it is drawn over the shade and gets the taps the shade
// would catch. Parent, sibling index and local position are noted before the move, for PutBack;
// the world position is kept so the piece doesn't jump.
void GuideManager::Lift(GameObject* go) {
    if (!go || !guidemask) return;
    Lifted l{go, go->parent(), go->GetSiblingIndex(), go->transform()->localPosition()};
    Vec3 world = go->transform()->position();
    go->SetParent(guidemask->gameObject());
    go->transform()->SetPosition(world);
    lifted_.push_back(l);
}

void GuideManager::PutBack(GameObject* go) {
    auto it = std::find_if(lifted_.begin(), lifted_.end(), [go](const Lifted& l) { return l.go == go; });
    // A piece that was never lifted is not in the list, so programs can call this even when Lift
    // did nothing for want of a button or a mask.
    if (it == lifted_.end()) return;
    // The stored index restores the order among the siblings, and the local position lets the
    // piece follow a parent that moved meanwhile.
    go->SetParent(it->parent, it->index);
    go->transform()->SetLocalPosition(it->local);
    lifted_.erase(it);
}

void GuideManager::PlaceContainer(float y) {
    if (guideObject) guideObject->transform()->SetLocalPosition({0, y});
}

void GuideManager::PlaceCutout(Image* cut, GameObject* over) {
    if (!cut || !over) return;
    cut->transform()->SetPosition(over->transform()->position());
}

// Shows one page of text. With a mask, that cut-out becomes the active one; with null, the one
// from the page before is switched off.
void GuideManager::ShowGuide(const std::string& key, Image* mask) {
    if (mask) {
        activemask = mask;
        mask->gameObject()->SetActive(true);
    } else if (activemask) {
        activemask->gameObject()->SetActive(false);
    }
    if (guideText) guideText->text = multiLangConst::GetValue(key);
    if (guidemask) guidemask->raycastTarget = true;
    if (guideTips) guideTips->Show(guidemask);
    // The cut-out carries the shade itself, so the overlay under it only catches taps.
    if (mask && guidemask) {
        // A colour tween still running on the overlay would write over the clear colour set next.
        Tweens::Kill(guidemask);
        guidemask->color = Color(0, 0, 0, 0);
    }
}

void GuideManager::HideGuide(float t) {
    // The fading overlay no longer stands between the player and the question.
    if (guidemask) guidemask->raycastTarget = false;
    if (guideTips) guideTips->Hide(guidemask, t);
}

// Ends a cut-out page and gives the overlay its own half-dark shade back, since the cut-out no
// longer supplies it. The tween is killed first for the same reason as in ShowGuide.
void GuideManager::ClearCutout() {
    if (activemask) activemask->gameObject()->SetActive(false);
    activemask = nullptr;
    if (guidemask && guidemask->gameObject()->activeSelf()) {
        Tweens::Kill(guidemask);
        guidemask->color = Color(0, 0, 0, 0.5f);
    }
}

// ---- the wheel ----

void GuideManager::RollingStep() {
    if (running) return;
    int step = GetRollStep();
    if (step == 1) StartCoroutine(GuideRolling());
    else if (step == 2) StartCoroutine(GuideReRolling());
}

Routine GuideManager::GuideRolling() {
    running = 11;
    SetGuiding(true);
    // A category chosen before the tutorial leaves the flag set, which would end the wait below at
    // once.
    endRolling = false;
    HideBoosters(true);
    ShowGuide("Guide1", nullptr);
    PlaceContainer(95);
    // Waits a frame before looking, here and in RulesRoutine: a tap counts for the whole frame, so
    // testing at once would let one tap skip two pages.
    do co_await NextFrame();
    while (!Tapped());
    ClearCutout();
    ShowGuide("Guide2", nullptr);
    // Lifted only for the second page: during the first, the overlay catches the taps and no
    // category can be chosen.
    Lift(rollItems);
    PlaceContainer(-278);
    while (!endRolling) co_await NextFrame();
    ClearCutout();
    SetGuiding(false);
    PutBack(rollItems);
    SetGuideRollStep(2);
    HideGuide(0);
}

Routine GuideManager::GuideReRolling() {
    running = 12;
    SetGuiding(true);
    // Cleared before the free re-spin is granted, so that only a re-spin made from here on ends
    // the program.
    wasReroll = false;
    HideBoosters(true);
    // The re-spin the tutorial asks for is on the house, whatever the purse holds.
    GameEvents::FreeRespinGranted.Emit();
    ShowGuide("Guide3", nullptr);
    Lift(rerollBtn);
    PlaceContainer(100);
    while (!wasReroll) co_await NextFrame();
    ClearCutout();
    Log::Info("End Reroll");
    SetGuiding(false);
    PutBack(rerollBtn);
    SetGuideRollStep(3);
    HideGuide(0);
    if (CoinPanel::single) CoinPanel::single->SetHighSorting();
}

// ---- the level ----

void GuideManager::ShowGuide() {
    ShowBoosters();
    int step = GetStep();
    int level = GameCommon::level();
    Log::Info("Not Guide " + std::to_string(step) + " " + std::to_string(level));
    if (running) return;
    // One program a level, on its first question; one whose booster the player already used is
    // passed over (a paid use could leave the player stuck at the shop).
    if (step == 2 && (!HasExpertToAsk() || MPlayerPrefs::HasKey("FirstExpertBtn"))) {
        SetGuideStep(3);
        step = 3;
    }
    if (step == 3 && MPlayerPrefs::HasKey("FirstDeleteBtn")) {
        SetGuideStep(4);
        return;
    }
    if (step == 4 && MPlayerPrefs::HasKey("FirstResetBtn")) {
        SetGuideStep(5);
        return;
    }
    switch (step) {
        case 1: Step1(); return;
        case 2: Step2(); return;
        case 3: Step3(); return;
        case 4: Step4(); return;
        default: break;
    }
    // Steps 1 to 4 have returned above, so the hint can come only from step 5 on, for a player who
    // was led past step 2 and has not used an expert yet. A grey caller is left out because grey
    // is what ends the hint: it would close as soon as it opened.
    bool expertShown = expertBtn && expertBtn->activeSelf() && ExpertCaller::single && !ExpertCaller::single->IsGrey();
    if (step >= 3 && expertShown && !MPlayerPrefs::HasKey("FirstExpertBtn")) ExpertHint();
}

void GuideManager::Step1() { StartCoroutine(RulesRoutine()); }

// Four pages, Guide4 to Guide7, each left by a tap. Only the first has a cut-out, placed over
// jindu.
Routine GuideManager::RulesRoutine() {
    running = 1;
    Log::Info("Step 1");
    SetGuiding(true);
    HideBoosters(false);
    co_await Seconds(0.05);
    PlaceCutout(mask13, jindu);
    ShowGuide("Guide4", mask13);
    PlaceContainer(380);
    if (guideTips) guideTips->SetReverse(-1);
    do co_await NextFrame();
    while (!Tapped());
    ClearCutout();
    ShowGuide("Guide5", nullptr);
    PlaceContainer(140);
    do co_await NextFrame();
    while (!Tapped());
    ShowGuide("Guide6", nullptr);
    PlaceContainer(550);
    if (quiz::Clock* c = quiz::Clock::single) {
        // For its own page the clock is raised above the shade and set to 30; it goes back to its
        // normal layer after the tap.
        c->SetHighSorting();
        c->SetClock(30);
    }
    do co_await NextFrame();
    while (!Tapped());
    Log::Info("End Guide");
    // Looked up again, not kept from above: frames have passed and the clock may be gone.
    if (quiz::Clock::single) quiz::Clock::single->SetNormalSorting();
    ShowGuide("Guide7", nullptr);
    PlaceContainer(350);
    do co_await NextFrame();
    while (!Tapped());
    // Stored after the last page only, so leaving earlier brings the rules back from Guide4.
    SetGuideStep(2);
    HideGuide(0.2f);
    SetGuiding(false);
    ShowBoosters();
}

// The common course of the booster programs: hide all boosters, bring back those in `shown` and
// `btn`, lift `btn` through a cut-out and wait until done() holds. The parameters are taken by
// value because the coroutine goes on after the StepN call that started it has returned.
Routine GuideManager::BoosterRoutine(int program, GameObject* btn, std::string booster, std::string text,
                                     std::function<bool()> done, int nextStep, std::vector<GameObject*> shown) {
    running = program;
    SetGuiding(true, booster);
    PlaceContainer(310);
    HideBoosters(false);
    co_await Seconds(0.35);
    BoosterBar* bar = buttonParent ? buttonParent->GetComponent<BoosterBar>() : nullptr;
    // The bar must not lay out its buttons while one of them sits under guidemask; it is switched
    // on again only after PutBack has returned the button.
    if (bar) bar->autoLayout = false;
    for (GameObject* b : shown)
        if (b) b->SetActive(true);
    if (btn) btn->SetActive(true);
    Lift(btn);
    PlaceCutout(maskbtn, btn);
    ShowGuide(text, maskbtn);
    while (!done()) co_await NextFrame();
    ClearCutout();
    // With nextStep 0, as ExpertHint passes, the stored step stays where it is.
    if (nextStep > 0) SetGuideStep(nextStep);
    PutBack(btn);
    if (bar) bar->autoLayout = true;
    HideGuide(0.2f);
    SetGuiding(false);
    ShowBoosters();
}

void GuideManager::Step2() {
    // Ends when the caller turns grey. ShowGuide gets here only with an expert unlocked, so there
    // is one to ask.
    StartCoroutine(BoosterRoutine(2, expertBtn, "expert", "Guide8",
                                  [] { return ExpertCaller::single && ExpertCaller::single->IsGrey(); }, 3, {}));
}

void GuideManager::Step3() {
    // wasRemove on GameControl ends the wait; `single` is tested on each poll because frames pass
    // in between.
    StartCoroutine(BoosterRoutine(3, trashBtn, "delete", "Guide9",
                                  [] { return GameControl::single && GameControl::single->wasRemove; }, 4, {trashBtn}));
}

void GuideManager::Step4() {
    // The trash button, taught one step earlier, is shown beside the new one, but only resetBtn is
    // lifted and can be tapped through the shade.
    StartCoroutine(BoosterRoutine(4, resetBtn, "reset", "Guide10",
                                  [] { return GameControl::single && GameControl::single->wasChanged; }, 5,
                                  {trashBtn, resetBtn}));
}

// Step2's text and end condition once more, but with the other two boosters in view and without
// touching the stored step.
void GuideManager::ExpertHint() {
    StartCoroutine(BoosterRoutine(10, expertBtn, "expert", "Guide8",
                                  [] { return ExpertCaller::single && ExpertCaller::single->IsGrey(); }, 0,
                                  {trashBtn, resetBtn}));
}

}  // namespace qb
