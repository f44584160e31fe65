/*
 * Builds the level's lists of experts who have the category's skill and runs the paid opening of
 * the expert list. A level start clears the panel, refills unlock and locked, then has ExpertPanel
 * copy them, in that order. Each new question picks the button's face from the panel's unusedList.
 * A press goes through the refusals first, then greys the button, opens the panel, charges and
 * holds the question clock until ReleaseClock.
 */
#include "game/quiz/ExpertCaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameEvents.h"
#include "game/core/Loader.h"
#include "game/economy/ExpertManager.h"
#include "game/quiz/ExpertPanel.h"
#include "game/quiz/GameControl.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelManager.h"

namespace qb {

ExpertCaller* ExpertCaller::single = nullptr;

void ExpertCaller::Awake() {
    single = this;
    price = Loader::expert_coins;
    GameEvents::LevelStarted.AddListener(this, [this](const std::string& c) { OnNewLevel(c); });
    GameEvents::QuestionShown.AddListener(this, [this] { OnNewQuestion(); });
    // The level start shows it when the player has someone to ask.
    gameObject()->SetActive(false);
}

void ExpertCaller::OnDestroy() {
    if (single == this) single = nullptr;
}

// A missing skill and a skill at level 0 both give 0, so GetExpertList tests GetSkill separately
// before it asks for stars.
int ExpertCaller::Stars(const Expert& e, const std::string& category) {
    const Skill* s = e.GetSkill(category);
    return s ? s->level : 0;
}

// Sorts the caller's vector in place and returns that same reference. Stars 1, 3, 2 become 3, 1, 2
// and then 3, 2, 1 in the first pass.
std::vector<ExpertRef>& ExpertCaller::RankExpertSkillLevel(std::vector<ExpertRef>& experts, const std::string& skill) {
    // An exchange sort that swaps only strictly better neighbours, so equals keep their order.
    for (size_t i = 0; i + 1 < experts.size(); ++i)
        for (size_t j = 0; j + 1 < experts.size() - i; ++j)
            if (Stars(*experts[j + 1], skill) > Stars(*experts[j], skill)) std::swap(experts[j], experts[j + 1]);
    return experts;
}

void ExpertCaller::GetExpertList() {
    Helpers.clear();
    unlock.clear();
    locked.clear();
    // Qualities are visited from 0 up, and the stable sort keeps that order among experts with
    // equal stars.
    for (int q = 0; q <= 2; ++q) {
        auto it = ExpertManager::ExpertList_quality_name.find(q);
        if (it == ExpertManager::ExpertList_quality_name.end()) continue;
        for (const std::string& name : it->second) {
            Log::Info(name);
            ExpertRef e = ExpertManager::Find(name);
            if (!e || !e->GetSkill(Category)) continue;
            if (e->level > 0) {
                // An expert with a level but no star in the category lands in neither list.
                if (Stars(*e, Category) >= 1) unlock.push_back(e);
            } else {
                locked.push_back(e);
            }
        }
    }
    RankExpertSkillLevel(unlock, Category);
    Helpers = unlock;
    Helpers.insert(Helpers.end(), locked.begin(), locked.end());
}

void ExpertCaller::OnNewLevel(const std::string& category) {
    Category = category;
    if (ExpertPanel::single) ExpertPanel::single->Reset();
    GetExpertList();
    if (ExpertPanel::single) ExpertPanel::single->Init();
}

void ExpertCaller::OnNewQuestion() {
    // Lifts the grey left by a press on the last question, unless nobody is left to ask.
    bool none = !ExpertPanel::single || ExpertPanel::single->unusedList.empty();
    SetFace(none);
}

void ExpertCaller::SetFace(bool isGrey) {
    greyFace = isGrey;
    if (btn) btn->sprite = isGrey ? grey : normal;
}

void ExpertCaller::OnClickHelp() {
    GameControl* gc = GameControl::single;
    if (!gc || !gc->isStart) {
        Log::Info("not start until");
        return;
    }
    if (IsGrey() || !gc->BoosterAllowed("expert")) return;
    if (unlock.empty() || !ExpertPanel::single || ExpertPanel::single->unusedList.empty()) return;
    // This can open the shop when energy is short, so it comes after the checks that refuse for
    // other reasons.
    if (!GameControl::CanPayBooster("FirstExpertBtn", price)) return;
    SetFace(true);
    if (PanelManager::single) PanelManager::single->OpenExpertPanel();
    GameControl::PayBooster("FirstExpertBtn", price);
    if (AudioManager::single) AudioManager::single->PlayClick();
    HoldQuestionClock(this, PauseReason::ModalPanel);
}

void ExpertCaller::ReleaseClock() { ReleaseQuestionClock(this, PauseReason::ModalPanel); }

}  // namespace qb
