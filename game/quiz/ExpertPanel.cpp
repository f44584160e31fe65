/*
 * Shows the level's experts as rows and passes the chosen one to the help panel. ExpertCaller
 * calls Reset, refills its own lists and then calls Init, which copies them and builds the rows. A
 * click moves the expert from unusedList to usedList and its row within optionsList. UpdateList
 * then derives positions, names and the container's height from that vector, so a change of order
 * has to be followed by a call to it.
 */
#include "game/quiz/ExpertPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/FlurryMsg.h"
#include "game/economy/ExpertItem.h"
#include "game/economy/ExpertManager.h"
#include "game/economy/SkillItem.h"
#include "game/quiz/HelpPanel.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelManager.h"

namespace qb {

ExpertPanel* ExpertPanel::single = nullptr;

void ExpertPanel::Awake() {
    single = this;
    gameObject()->SetActive(false);
}

void ExpertPanel::OnDestroy() {
    if (single == this) single = nullptr;
}

// However the list went away its hold lapses: a chosen expert's hint holds the clock itself.
void ExpertPanel::OnDisable() {
    if (ExpertCaller::single) ExpertCaller::single->ReleaseClock();
}

void ExpertPanel::Close() {
    if (PanelManager::single) PanelManager::single->CloseExpertPanel();
    if (PanelManager::single) PanelManager::single->SetMaskFalse(0.25f);
    if (AudioManager::single) AudioManager::single->PlayClick();
}

// Removes the rows themselves as well as the lists. Init only appends to optionsList, so without
// this the last level's rows would stay in front of the new ones.
void ExpertPanel::Reset() {
    unusedList.clear();
    usedList.clear();
    lockList.clear();
    for (SkillOption* o : optionsList)
        if (o) Destroy(o->gameObject());
    optionsList.clear();
}

void ExpertPanel::Init() {
    ExpertCaller* caller = ExpertCaller::single;
    if (!caller) return;
    // Copied before the check on the row builder, so ExpertCaller can still tell who is left to
    // ask when no rows can be made. Later clicks shrink this copy and leave the caller's list
    // whole.
    unusedList = caller->unlock;
    lockList = caller->locked;
    if (!optionpref || !list) return;
    std::vector<ExpertRef> rows = unusedList;
    rows.insert(rows.end(), lockList.begin(), lockList.end());
    for (const ExpertRef& e : rows) {
        SkillOption* row = optionpref(list);
        if (!row) continue;
        // Numbered by the rows built so far, so a builder that returns null leaves no gap in names
        // or positions.
        row->gameObject()->name = "SkillOption" + std::to_string(optionsList.size());
        row->transform()->SetLocalPosition(RowPosition(int(optionsList.size())));
        row->Init(e, caller->Category);
        optionsList.push_back(row);
    }
    UpdateList();
}

void ExpertPanel::UpdateList() {
    for (size_t k = 0; k < optionsList.size(); ++k) {
        SkillOption* row = optionsList[k];
        if (!row) continue;
        row->transform()->SetLocalPosition(RowPosition(int(k)));
        // Names follow the screen order, as the driver finds rows by it.
        row->gameObject()->name = "SkillOption" + std::to_string(k);
        if (list) row->gameObject()->SetParent(list, int(k));
    }
    if (list) {
        // Grows by the same 210 that RowPosition steps by, so the two must change together. Three
        // rows give 250 + 630 = 880, with the last row at -125 - 420 = -545.
        float h = 250.f + 210.f * float(optionsList.size());
        list->transform()->SetSize(list->transform()->rectSize().x, h);
    }
}

void SkillOption::Init(const ExpertRef& e, const std::string& category) {
    expert = e;
    if (!e) return;
    if (name) name->text = ExpertItem::DisplayName(e->name);
    if (expertHead) expertHead->sprite = ExpertManager::GetExpertIcon(e->name);
    skill = e->GetSkill(category);
    if (skillItem) skillItem->Init(skill, false);
    // A quality without a matching sprite keeps whatever the image already shows.
    if (qulityImg && e->quality >= 0 && e->quality < int(qulaitySpr.size())) qulityImg->sprite = qulaitySpr[e->quality];
    const Color white = Color::White(), black = Color::Hex(0x2A1B5C);
    if (e->level > 0) {
        if (mask) mask->SetActive(false);
        if (type) type->sprite = beUsed ? usedSpr : unusedSpr;
        if (name) name->color = beUsed ? white : black;
    } else {
        if (type) type->sprite = usedSpr;
        if (mask) mask->SetActive(true);
        if (name) name->color = black;
    }
}

void SkillOption::OnClick() {
    ExpertPanel* panel = ExpertPanel::single;
    // beUsed is not cleared here again, so an expert can be asked once per row, and the rows last
    // until the next Reset.
    if (!expert || expert->level <= 0 || beUsed || !panel) return;
    if (HelpPanel::single) HelpPanel::single->Init(expert);
    beUsed = true;
    if (type) type->sprite = usedSpr;
    if (name) name->color = Color::White();
    // The asked expert goes to the end of the block not yet asked.
    auto& rows = panel->optionsList;
    auto it = std::find(rows.begin(), rows.end(), this);
    if (it != rows.end()) rows.erase(it);
    // The clicked expert is still in unusedList here, so size - 1 is the number left unasked. With
    // A, B, C unasked and D asked, a click on A gives B, C, D, then A goes in at 2: B, C, A, D.
    // Erasing from unusedList first would put the row one place too early.
    int at = std::max(0, int(panel->unusedList.size()) - 1);
    rows.insert(rows.begin() + std::min(at, int(rows.size())), this);
    auto& un = panel->unusedList;
    auto e = std::find(un.begin(), un.end(), expert);
    if (e != un.end()) un.erase(e);
    panel->usedList.push_back(expert);
    panel->UpdateList();
    if (PanelManager* pm = PanelManager::single) {
        pm->CloseExpertPanel();
        pm->OpenHelpPanel();
    }
    if (AudioManager::single) AudioManager::single->PlayClick();
    FlurryMsg::Report_ClickBoostExpert(ExpertCaller::single ? ExpertCaller::single->Category : "", expert->name,
                                       skill ? skill->level : 0);
}

}  // namespace qb
