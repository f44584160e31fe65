// The game's events.
#include "game/core/GameEvents.h"

namespace qb {

// These are constructed during program start-up, so code that another file runs before main must
// not count on them being ready.
Event<const std::string&> GameEvents::LevelStarted;
Event<> GameEvents::QuestionShown;
Event<> GameEvents::RightAnswerCounted;
Event<> GameEvents::LevelWon;
Event<int> GameEvents::LevelCleared;
Event<> GameEvents::NextLevelChosen;
// Both clock events carry the holder and the reason, so a listener can match a release to its
// hold. A release has to repeat the same pair: a hold made for Video is not matched by a release
// for Dialog.
Event<const Object*, PauseReason> GameEvents::ClockPauseRequested;
Event<const Object*, PauseReason> GameEvents::ClockPauseReleased;
Event<> GameEvents::WheelStopped;
Event<> GameEvents::CategoryChosen;
Event<> GameEvents::GuideWanted;
Event<> GameEvents::FreeRespinGranted;
Event<> GameEvents::FreeRespinUsed;
Event<ShopPage> GameEvents::ShopPageRequested;
Event<const std::string&, int> GameEvents::RewardPaid;
Event<> GameEvents::RewardedVideoReadyChanged;
Event<int> GameEvents::DailyBoxVideoRewarded;
Event<Panel*> GameEvents::PanelOpened;
Event<Panel*> GameEvents::PanelClosed;

// An event added above needs its line here too, or its listeners stay on after the reset. Only
// listeners are dropped; state they built up from earlier events is not touched.
void GameEvents::RemoveAllListeners() {
    LevelStarted.RemoveAllListeners();
    QuestionShown.RemoveAllListeners();
    RightAnswerCounted.RemoveAllListeners();
    LevelWon.RemoveAllListeners();
    LevelCleared.RemoveAllListeners();
    NextLevelChosen.RemoveAllListeners();
    ClockPauseRequested.RemoveAllListeners();
    ClockPauseReleased.RemoveAllListeners();
    WheelStopped.RemoveAllListeners();
    CategoryChosen.RemoveAllListeners();
    GuideWanted.RemoveAllListeners();
    FreeRespinGranted.RemoveAllListeners();
    FreeRespinUsed.RemoveAllListeners();
    ShopPageRequested.RemoveAllListeners();
    RewardPaid.RemoveAllListeners();
    RewardedVideoReadyChanged.RemoveAllListeners();
    DailyBoxVideoRewarded.RemoveAllListeners();
    PanelOpened.RemoveAllListeners();
    PanelClosed.RemoveAllListeners();
}

}  // namespace qb
