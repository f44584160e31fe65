/*
 * Asks for confirmation before leaving the game. Showing the dialog punches its two buttons; one
 * answer sends the closing reports and asks the platform to quit, the other hands the closing to
 * PanelManager.
 */
#include "game/ui/QuitPanel.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/ads/FlurryMsg.h"
#include "game/core/GameCommon.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UpdatePanel.h"

namespace qb {

QuitPanel* QuitPanel::single = nullptr;

void QuitPanel::Awake() { single = this; }

void QuitPanel::OnDestroy() {
    if (single == this) single = nullptr;
}

void QuitPanel::OnEnable() { PunchYesNo(yesbtn, nobtn); }

void QuitPanel::QuitGame() {
    // The reports and the music stop come before Quit, because nothing after that call can be
    // relied on to run.
    FlurryMsg::Report_Prestige(GameCommon::fame());
    FlurryMsg::Report_Coin();
    if (auto* audio = AudioManager::single; audio && audio->bgm) audio->bgm->Stop();
    if (auto* platform = Engine::Get().services().platform) platform->Quit();
    Log::Info("Quit");
}

void QuitPanel::Close() {
    if (AudioManager::single) AudioManager::single->PlayClick();
    if (PanelManager::single) PanelManager::single->CloseQuitPanel();
}

}  // namespace qb
