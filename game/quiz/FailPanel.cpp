// The fail panel's offers.
#include "game/quiz/FailPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/FlurryMsg.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEvents.h"
#include "game/core/Loader.h"
#include "game/economy/CoinPanel.h"
#include "game/economy/EnergyPanel.h"
#include "game/quiz/FailButton.h"
#include "game/quiz/GameControl.h"
#include "game/quiz/RelifePanel.h"
#include "game/ui/AudioManager.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelManager.h"

namespace qb {

FailPanel* FailPanel::single = nullptr;

namespace {
void Click() {
    if (AudioManager::single) AudioManager::single->PlayClick();
}
void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
// A continue: the same question number, a fresh question, the clock back to 30.
void ReadNextQuestion() {
    if (GameControl::single) GameControl::single->ReadQuestion();
    else Log::Warning("FailPanel: no question loop in this scene; nothing to continue");
}
const std::string& Category() {
    static const std::string none;
    return GameControl::single ? GameControl::single->category : none;
}
int AnswerCount() { return GameControl::single ? GameControl::single->answer_count : 0; }
}  // namespace

void FailPanel::Awake() { single = this; }

void FailPanel::OnDestroy() {
    if (single == this) single = nullptr;
}

bool FailPanel::FreeContinueReady() {
    if (!GameCommon::single) {
        // Without the progress facade the timer cannot be trusted; only the paid offer shows.
        Log::Warning("FailPanel: no GameCommon; the free continue is not offered");
        return false;
    }
    return GameCommon::single->relife() > 0;
}

bool FailPanel::IsOpen() const {
    if (!gameObject()->activeInHierarchy()) return false;
    PanelManager* pm = PanelManager::single;
    Panel* panel = GetComponent<Panel>();
    if (!pm || !panel) return true;
    return pm->activePanel == panel;
}

// The two offers are chosen afresh at every showing: the recharge may have completed meanwhile.
void FailPanel::OnEnable() {
    if (FreeContinueReady()) {
        Show(ContinueGroup, true);
        Show(CoinGroup, false);
        if (RelifePanel::single) RelifePanel::single->SetHighSorting();
    } else {
        Show(ContinueGroup, false);
        Show(CoinGroup, true);
        if (EnergyPanel::single) EnergyPanel::single->SetHighSorting();
    }
}

void FailPanel::Relife() {
    if (!IsOpen()) return;
    Click();
    if (GameCommon::single) GameCommon::single->ResetRelifeTime();
    ReadNextQuestion();
    if (CoinPanel::single) CoinPanel::single->SetHideSorting();
    Close();
    if (RelifePanel::single) RelifePanel::single->SetNormalSorting();
    FlurryMsg::Report_Continue(Category(), AnswerCount(), 1);
}

void FailPanel::RelifeByEnergy() {
    if (!IsOpen()) return;
    const int price = Loader::continue_coins;
    if (GameCommon::energy() < price) {
        // The shop opens over this panel on its energy page; the panel comes back when it closes.
        PanelManager* pm = PanelManager::single;
        if (pm) pm->SetSubPanel(pm->shopPanel.Get());
        if (GameEvents::ShopPageRequested.Emit(ShopPage::Energy) == 0)
            Log::Warning("FailPanel: no shop in this scene for the energy page");
        if (pm) pm->OpenSubPanel();
        return;
    }
    if (EnergyPanel::single) {
        EnergyPanel::single->SetNormalSorting();
        EnergyPanel::single->SpendEnergy(price);
    } else {
        // No counter on screen to do it: the store still has to be charged.
        GameCommon::AddEnergy(-price);
    }
    ReadNextQuestion();
    Close();
    FlurryMsg::Report_Continue(Category(), AnswerCount(), 0);
    Click();
}

void FailPanel::GiveUp() {
    if (!IsOpen()) return;
    Close();
    Click();
    if (GameControl::single) GameControl::single->Reset();
    if (Buttons) Buttons->gameObject()->SetActive(true);
    else Log::Warning("FailPanel: no try-again buttons in the layout");
    FlurryMsg::Report_GiveUp(Category(), AnswerCount());
}

void FailPanel::Close() {
    if (EnergyPanel::single) EnergyPanel::single->SetNormalSorting();
    if (RelifePanel::single) RelifePanel::single->SetNormalSorting();
    if (PanelManager::single) PanelManager::single->CloseFailPanel();
}

}  // namespace qb
