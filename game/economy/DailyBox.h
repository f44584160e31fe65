// The gift box that greets the player on the home screen once a day: a tap opens it, two expert
// cards join the collection at once and 60 coins wait for the collect button; while a rewarded
// video is ready two offers double the coins or add a third card. Counts consecutive days.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/economy/Expert.h"

namespace qb {

class ButtonColor;
class CanvasGroup;
class ExpertItem;
class GameObject;
class Image;
class RectTransform;
class Text;

class DailyBox : public Behaviour {
public:
    static DailyBox* single;

    // Stored with the day when the box opens, cleared when the coins are collected: a box left
    // open (app killed or sent away) pays what it showed at the next start.
    static constexpr const char* kPendingCoinsKey = "Daily_Pending_Coins";
    static constexpr int kBoxCoins = 60;
    // The coin video paid with no box on screen (it left while the video ran): a box left open
    // pays its doubled prize now, a collected one its extra coins, straight into the total.
    static void PayCoinVideoWithoutBox();

    RectTransform* box = nullptr;  // the closed box
    RectTransform* hat = nullptr;  // the lid
    Image* hat1 = nullptr;         // the closed lid
    Image* hat2 = nullptr;         // the opening lid
    Image* shadow = nullptr;
    Image* hikari = nullptr;        // the rays behind the box
    CanvasGroup* reward = nullptr;  // the prize
    Text* coinText = nullptr;       // "X60"

    ExpertItem* card1 = nullptr;
    ExpertItem* card2 = nullptr;
    ExpertItem* card3 = nullptr;  // its parent slot stays hidden until the card offer pays

    GameObject* ADButton = nullptr;    // collect with the two video offers
    GameObject* NoAdButton = nullptr;  // collect alone
    ButtonColor* coinbtn = nullptr;
    ButtonColor* cardbtn = nullptr;

    int dailyCoin = kBoxCoins;
    int n = 0;               // place in the weekly cycle, 0..6
    int total_singdays = 0;  // consecutive days, today included
    bool isopen = false;
    bool isClose = false;
    bool wasGetRewardCoin = false;
    bool wasGetRewardCard = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool isDayPass();
    void OpenBox();
    void BoxAnim();
    void ShowReward();
    void SetData();
    void ShowButton();
    void Get();
    void WatchADS_Coin();
    void WatchADS_Card();
    void OnFinishRewardWithCoin();
    void OnFinishRewardWithCard();
    void SetButtonState();
    void Close();

    // Coins of an earlier box that was opened but never collected, paid once.
    static void PayPendingCoins();

private:
    enum class Offer { None, Coin, Card };
    void GetCard();
    void ListenToVideo();
    bool VideoReady() const;
    bool Shown() const;

    TweenHandle shake_;
    std::shared_ptr<Expert> drawn1_, drawn2_;
    Offer requested_ = Offer::None;  // a video asked for and not yet seen on screen
};

}  // namespace qb
