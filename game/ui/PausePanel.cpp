/*
 * Ties the question clock to the panel's visibility: enabling it takes a ModalPanel hold and
 * disabling it releases the same one. Awake registers the instance before deactivating its object,
 * so other code can reach the panel while it is hidden.
 */
#include "game/ui/PausePanel.h"

#include "engine/core/GameObject.h"
#include "game/core/GameEvents.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelManager.h"

namespace qb {

PausePanel* PausePanel::single = nullptr;

namespace {
void Click() {
    if (AudioManager::single) AudioManager::single->PlayClick();
}
}  // namespace

void PausePanel::Awake() {
    single = this;
    gameObject()->SetActive(false);
}

void PausePanel::OnDestroy() {
    // Only its own registration is cleared, so an instance that has since taken the slot keeps it.
    if (single == this) single = nullptr;
}

void PausePanel::OnEnable() { HoldQuestionClock(this, PauseReason::ModalPanel); }

void PausePanel::OnDisable() { ReleaseQuestionClock(this, PauseReason::ModalPanel); }

void PausePanel::Close() {
    Click();
    if (PanelManager::single) PanelManager::single->ClosePausePanel();
}

void PausePanel::Back() {
    if (loadScene) loadScene("Start");
    Click();
}

}  // namespace qb
