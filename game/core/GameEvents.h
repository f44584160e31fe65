// What one screen tells the others. A screen that only needs to say that something happened
// emits one of these; whoever cares listens, bound to its own object so the listener goes when
// the screen does. Queries and commands to a screen still go through its `single` or a wired
// reference; these are for news.
#pragma once
#include <string>

#include "engine/core/Event.h"

namespace qb {

class Object;
class Panel;

// Why the question clock is held. Each holder holds once per reason and can lift only its own hold.
enum class PauseReason { ModalPanel, Dialog, Tutorial, Video, Reward, Focus };

// The shop's two offers.
enum class ShopPage { Coins, Energy };

struct GameEvents {
    // ---- quiz level ----
    static Event<const std::string&> LevelStarted;  // a category was chosen: the level's category
    static Event<> QuestionShown;                   // a new question (or a continue) is on screen
    static Event<> RightAnswerCounted;              // a right answer added its rank point
    static Event<> LevelWon;                        // the third right answer; the panel comes 1.5 s later
    static Event<int> LevelCleared;                 // the success panel's moment: seconds left on the clock
    static Event<> NextLevelChosen;                 // Next on the success panel was paid for

    // ---- the question clock ----
    // Hold and release by a holder for a reason; the quiz controller counts the holds.
    static Event<const Object*, PauseReason> ClockPauseRequested;
    static Event<const Object*, PauseReason> ClockPauseReleased;

    // ---- wheel and tutorial ----
    static Event<> WheelStopped;       // a spin of the category wheel ended
    static Event<> CategoryChosen;     // a category on the wheel was tapped
    static Event<> GuideWanted;        // the level start invites the tutorial to run its step
    static Event<> FreeRespinGranted;  // the tutorial makes the next re-spin free
    static Event<> FreeRespinUsed;     // the wheel spent the free re-spin

    // ---- economy ----
    static Event<ShopPage> ShopPageRequested;          // a caller is about to open the shop on this offer
    static Event<const std::string&, int> RewardPaid;  // a counter finished paying: "coin"/"energy", amount

    // ---- ads ----
    static Event<> RewardedVideoReadyChanged;  // a rewarded video was loaded or used: offers refresh
    static Event<int> DailyBoxVideoRewarded;   // a daily-box video paid: its reward type (2 coins, 3 card)

    // ---- panels ----
    static Event<Panel*> PanelOpened;
    static Event<Panel*> PanelClosed;

    // Drops every listener (tests; the owner-bound ones go by themselves).
    static void RemoveAllListeners();
};

// Shorthands for the clock holds.
inline void HoldQuestionClock(const Object* holder, PauseReason why) {
    GameEvents::ClockPauseRequested.Emit(holder, why);
}
inline void ReleaseQuestionClock(const Object* holder, PauseReason why) {
    GameEvents::ClockPauseReleased.Emit(holder, why);
}

}  // namespace qb
