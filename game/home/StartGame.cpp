/*
 * Plays the home screen's entrance and decides whether to remind of an update. Start hides the two
 * buttons by scaling them to zero and launches Intro, which brings the parts in one after another
 * over several frames. The reminder check runs right after the launch and does not wait for the
 * animation to finish.
 */
#include "game/home/StartGame.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameData.h"
#include "game/core/Loader.h"
#include "game/core/MPlayerPrefs.h"
#include "game/ui/LogView.h"
#include "game/ui/PanelManager.h"

namespace qb {

StartGame* StartGame::_instance = nullptr;
bool StartGame::firstflag = true;

void StartGame::Awake() { _instance = this; }

void StartGame::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void StartGame::Start() {
    if (LogView::_instance) LogView::_instance->gameObject()->SetActive(GameData::TestMode);
    if (playbtn) playbtn->transform()->localScale = {0, 0, 0};
    if (expertbtn) expertbtn->transform()->localScale = {0, 0, 0};
    StartCoroutine(Intro());
    if (IsShowUpdateDialog() && PanelManager::single) PanelManager::single->OpenUpdatePanel();
}

Routine StartGame::Intro() {
    if (round) {
        round->localScale = {0, 0, 0};
        TweenScale(round, 1.f, 0.4f).SetEase(Ease::OutBounce);
    }
    if (ribbon) ribbon->fillAmount = 0;
    if (book) book->color = Color::Clear();
    co_await Seconds(0.4);
    // Fills at 5 per second of frame time, so about 0.2 s from empty to full whatever the frame
    // rate; min keeps it from passing 1.
    while (ribbon && ribbon->fillAmount < 1) {
        ribbon->fillAmount = std::min(1.f, ribbon->fillAmount + 5 * Time::deltaTime());
        co_await NextFrame();
    }
    if (book) TweenColor(book, Color::White(), 0.3f);
    co_await EndOfFrame();
    // The delays stagger the buttons: play starts after 0.1 s, expert after 0.2 s.
    if (playbtn) TweenScale(playbtn->transform(), 1.f, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f);
    if (expertbtn) TweenScale(expertbtn->transform(), 1.f, 0.3f).SetEase(Ease::OutBack).SetDelay(0.2f);
}

bool StartGame::IsShowUpdateDialog() {
    if (!firstflag) return false;
    // Cleared before the other conditions, so the first call uses up the check whatever its
    // result.
    firstflag = false;
    const int times = MPlayerPrefs::GetInt("updateremindtimes");
    const auto& versions = Loader::update_versions;
    const bool listed = std::find(versions.begin(), versions.end(), kVersion) != versions.end();
    // The policy must be on, its limit not reached and this build listed. With a limit of 3,
    // stored counts 0, 1 and 2 show the dialog and 3 does not. The count is saved at once so that
    // it outlives the process.
    if (Loader::update_type <= 0 || times >= Loader::update_times || !listed) return false;
    MPlayerPrefs::SetInt("updateremindtimes", times + 1);
    MPlayerPrefs::Save();
    return true;
}

}  // namespace qb
