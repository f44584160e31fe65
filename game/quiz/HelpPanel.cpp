/*
 * Turns an expert's skill into a hint on the current question. Init fills in the portrait and
 * passes the skill for the category to ShowHint, which turns its level into a number of names,
 * draws that many option positions and builds the sentence from the option texts. The same
 * positions then go to GameControl, so sentence and button marks come from one draw. The options
 * and the right answer are read from GameControl at that moment, so the question must be set up
 * before Init runs.
 */
#include "game/quiz/HelpPanel.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Graphic.h"
#include "game/core/multiLangConst.h"
#include "game/economy/ExpertManager.h"
#include "game/quiz/GameControl.h"
#include "game/quiz/Option.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelManager.h"

namespace qb {

HelpPanel* HelpPanel::single = nullptr;

void HelpPanel::Awake() {
    single = this;
    // Comes after single is set, so the hidden panel can still be reached through it.
    gameObject()->SetActive(false);
}

void HelpPanel::OnDestroy() {
    if (single == this) single = nullptr;
}

// The hint holds the clock while it shows, however it goes away.
void HelpPanel::OnEnable() { HoldQuestionClock(this, PauseReason::ModalPanel); }
void HelpPanel::OnDisable() { ReleaseQuestionClock(this, PauseReason::ModalPanel); }

void HelpPanel::Close() {
    if (PanelManager::single) PanelManager::single->CloseHelpPanel();
    if (AudioManager::single) AudioManager::single->PlayClick();
    // Repeats the release in OnDisable so that this panel's hold is dropped even when there is no
    // PanelManager to switch it off.
    ReleaseQuestionClock(this, PauseReason::ModalPanel);
}

void HelpPanel::Init(const ExpertRef& expert) {
    if (!expert) return;
    // A quality with no matching sprite leaves the image as it was.
    if (qulityImg && expert->quality >= 0 && expert->quality < int(qulitySpr.size()))
        qulityImg->sprite = qulitySpr[expert->quality];
    if (expertHead) expertHead->sprite = ExpertManager::GetExpertIcon(expert->name);
    ShowHint(expert->GetSkill(ExpertCaller::single ? ExpertCaller::single->Category : ""));
}

// Fewer names make a stronger hint. Levels 2 and 4 let the coin decide: level 4 names two options
// on 0, but on 1 only the right one, as level 5 and above do.
int HelpPanel::NamesFor(int s, int c) {
    if (s <= 0) return 0;
    if (s == 1) return 3;
    if (s == 2) return c == 0 ? 3 : 2;
    if (s == 3) return 2;
    if (s == 4) return c == 0 ? 2 : 1;
    return 1;
}

std::string HelpPanel::Sentence(const std::vector<std::string>& n) {
    auto red = [](const std::string& t) { return "<color=#ff1f1f>" + t + "</color>"; };
    if (n.size() == 3) return Format(multiLangConst::GetValue("Hint3"), red(n[0]), red(n[1]), red(n[2]));
    if (n.size() == 2) return Format(multiLangConst::GetValue("Hint2"), red(n[0]), red(n[1]));
    if (n.size() == 1) return Format(multiLangConst::GetValue("Hint1"), red(n[0]));
    return "";
}

void HelpPanel::ShowHint(const Skill* skill) {
    Random& rng = Engine::Get().random();
    int c = rng.Range(0, 2);
    int number = NamesFor(skill ? skill->level : 0, c);
    std::vector<int> positions = number > 0 ? GetRandom(number) : std::vector<int>{};
    Log::Info("random : " + std::to_string(positions.size()));
    std::vector<std::string> names;
    GameControl* gc = GameControl::single;
    // Empty option slots are skipped, so the sentence template follows the names actually found,
    // not the number drawn.
    for (int p : positions)
        if (gc && p >= 0 && p < 4 && gc->OptionsList[p]) names.push_back(gc->OptionsList[p]->option);
    if (hintText) hintText->text = Sentence(names);
    if (gc) gc->ExpertHelp(positions);
}

std::vector<int> HelpPanel::GetRandom(int count) {
    GameControl* gc = GameControl::single;
    int right = 0;
    if (gc)
        for (int k = 0; k < 4; ++k)
            if (gc->OptionsList[k] && gc->OptionsList[k]->option == gc->answer()) {
                right = k;
                break;
            }
    return HintPositions(right, count, Engine::Get().random());
}

// With right = 2 and count = 2, others is {0, 1, 3}; if 3 is drawn, out becomes {3, 2} and is
// sorted to {2, 3}.
std::vector<int> HelpPanel::HintPositions(int right, int count, Random& random) {
    if (count <= 0) return {};
    std::vector<int> others;
    for (int k = 0; k < 4; ++k)
        if (k != right) others.push_back(k);
    // One place is kept for the right option, and the cap of 3 matches the wrong options there
    // are, so a count above 4 still gives four positions.
    std::vector<int> out = GetRandom(others, std::min(count - 1, 3), random).value_or(std::vector<int>{});
    out.push_back(right);
    // Top to bottom: where the right one sits tells nothing.
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::vector<int>> HelpPanel::GetRandom(const std::vector<int>& nums, int count, Random& random) {
    if (int(nums.size()) < count) {
        Log::Error("要取的个数大于数组长度！");
        return std::nullopt;
    }
    // Drawing from a copy leaves the caller's list alone, and erasing each pick keeps the results
    // distinct. From {0, 1, 3}, picking index 1 twice gives 1, then 3.
    std::vector<int> rest = nums, out;
    for (int i = 0; i < count; ++i) {
        int pick = random.Range(0, int(rest.size()));
        out.push_back(rest[pick]);
        rest.erase(rest.begin() + pick);
    }
    return out;
}

}  // namespace qb
