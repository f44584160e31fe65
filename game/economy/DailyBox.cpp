// The daily box.
#include "game/economy/DailyBox.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/ads/AdManager.h"
#include "game/ads/FlurryMsg.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEvents.h"
#include "game/core/Loader.h"
#include "game/core/MPlayerPrefs.h"
#include "game/core/StoredMoment.h"
#include "game/economy/CoinPanel.h"
#include "game/economy/ExpertBtn.h"
#include "game/economy/ExpertItem.h"
#include "game/economy/ExpertManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ButtonColor.h"
#include "game/ui/LogView.h"

namespace qb {

// Runs the daily gift from the day check to collection. Start pays any leftover prize, then hides
// the box or shows it shaking; a key or tap opens it, and the lid animation leads to ShowReward,
// which commits the day and draws the cards. The buttons follow, and Get pays the coins and
// schedules Close. The flags isopen and isClose mark the stage and decide how a late video reward
// is paid, while the stored pending amount carries an uncollected prize over to a later start.
DailyBox* DailyBox::single = nullptr;

namespace {

// "X60". Appended rather than built with operator+, which GCC 12 misreads as an overlapping copy.
std::string TimesText(int n) {
    std::string s = "X";
    s += std::to_string(n);
    return s;
}

// The hour of day (0..23) of a naive local moment.
int HourOfDay(int64_t localSeconds) {
    int64_t inDay = localSeconds % 86400;
    // The remainder of a negative number is negative: -3600 becomes 82800, which is hour 23.
    if (inDay < 0) inDay += 86400;
    return int(inDay / 3600);
}

// Coins that skip the box's animation: into the stored total, the counter told.
void PayStraightIn(int coins, const std::string& logLine) {
    if (coins <= 0) return;
    Log::Info(logLine);
    // The total is stored first because UpdateCoin reads it back.
    GameCommon::AddCoin(coins);
    if (CoinPanel::single) CoinPanel::single->UpdateCoin();
}
}  // namespace

void DailyBox::Awake() {
    single = this;
    // At zero scale Shown is false, so Update ignores input until Start has decided whether the
    // box appears.
    transform()->localScale = {0, 0, 0};
}

void DailyBox::OnDestroy() {
    // A newer box may have taken the pointer already; it must not be cleared then.
    if (single == this) single = nullptr;
}

void DailyBox::PayCoinVideoWithoutBox() {
    int coins = kBoxCoins;
    // A stored amount means the box was opened but not collected: 60 pending pays 120, prize and
    // doubling together. Without one the prize was already taken, and the extra 60 is paid.
    if (MPlayerPrefs::HasKey(kPendingCoinsKey)) {
        coins = 2 * MPlayerPrefs::GetInt(kPendingCoinsKey);
        MPlayerPrefs::DeleteKey(kPendingCoinsKey);
    }
    PayStraightIn(coins, "Daily box: the coin video paid with no box shown; " + std::to_string(coins) + " coins added");
}

void DailyBox::PayPendingCoins() {
    if (!MPlayerPrefs::HasKey(kPendingCoinsKey)) return;
    const int coins = MPlayerPrefs::GetInt(kPendingCoinsKey);
    // The key goes before the payment, so the same prize is not paid again at the next start.
    MPlayerPrefs::DeleteKey(kPendingCoinsKey);
    PayStraightIn(coins, "Daily box: " + std::to_string(coins) + " coins left uncollected, paid now");
}

void DailyBox::Start() {
    // Has to come before a new box can open, since SetData overwrites the pending amount. It also
    // runs on days when no box is shown.
    PayPendingCoins();
    GameEvents::RewardedVideoReadyChanged.AddListener(this, [this] { SetButtonState(); });
    GameEvents::DailyBoxVideoRewarded.AddListener(this, [this](int type) {
        requested_ = Offer::None;  // it paid, so it was seen
        if (type == AdManager::kRewardDailyCoins) OnFinishRewardWithCoin();
        else if (type == AdManager::kRewardDailyCard) OnFinishRewardWithCard();
    });
    ListenToVideo();
    // When update_type is positive, isDayPass is skipped and the day counters are not even loaded.
    if (Loader::update_type > 0 || !isDayPass()) {
        gameObject()->SetActive(false);
        return;
    }
    wasGetRewardCoin = wasGetRewardCard = false;
    if (coinbtn) coinbtn->SetNormal();
    if (cardbtn) cardbtn->SetNormal();
    transform()->localScale = {1, 1, 1};
    isClose = isopen = false;
    // The box is the screen until it closes: the Back key opens it rather than the quit dialog.
    if (GameCommon::single) GameCommon::single->escape = true;
    if (box) { shake_ = TweenShakeRotation(box, 0.75f, 7, 2, 180, true).SetEase(Ease::OutQuad).SetLoops(-1); }
}

void DailyBox::ListenToVideo() {
    AdManager* ads = AdManager::_instance;
    if (!ads || !ads->rewardedAd) return;
    // requested_ remembers the offer from the tap until the video appears. Clearing it here lets
    // the dismiss handler tell a watched video from one that never showed.
    ads->rewardedAd->OnShow.AddListener(this, [this](IAdListener*, const AdEventArgs&) { requested_ = Offer::None; });
    ads->rewardedAd->OnDismiss.AddListener(this, [this](IAdListener*, const AdEventArgs&) {
        if (requested_ == Offer::None) return;
        // Dismissed without ever being shown: the network failed, so the offer stands again.
        Log::Warning("Daily box: the video did not show; the offer stands");
        if (requested_ == Offer::Coin) wasGetRewardCoin = false;
        else wasGetRewardCard = false;
        requested_ = Offer::None;
        SetButtonState();
    });
}

bool DailyBox::VideoReady() const { return AdManager::_instance && AdManager::_instance->rewardedAdIsLoaded(); }

bool DailyBox::Shown() const { return gameObject()->activeInHierarchy() && transform()->localScale.x > 0; }

// Works out whether a new box is due and what the streak becomes. The new n and total_singdays
// stay in memory; SetData stores them when the prize is shown, so a box left unopened does not use
// up the day.
bool DailyBox::isDayPass() {
    if (!MPlayerPrefs::HasKey("Sign Days")) {
        n = 0;
        MPlayerPrefs::SetInt("Sign Days", 0);
    } else {
        n = MPlayerPrefs::GetInt("Sign Days");
    }
    // Saves without a total start from the place in the cycle: n = 2 gives 3 days.
    total_singdays = MPlayerPrefs::HasKey("Total_signdays") ? MPlayerPrefs::GetInt("Total_signdays") : n + 1;
    Log::Info("sign : " + std::to_string(total_singdays));
    const int64_t now = StoredMoment::NowSeconds();
    if (MPlayerPrefs::HasKey("Date")) {
        int64_t last = now;
        const std::string stored = MPlayerPrefs::GetString("Date");
        if (auto parsed = StoredMoment::Parse(stored)) {
            last = *parsed;
        } else {
            Log::Warning("Daily box: stored date \"" + stored + "\" is not a date-time; counting from now");
            // With last equal to now, h is just the current hour, below 24, so no box appears this
            // time; the rewritten date lets a later day pass.
            MPlayerPrefs::SetString("Date", StoredMoment::ToText(now));
        }
        // Hours since the last opening plus the whole hour of day it happened. Opened at 20:00, a
        // check at 23:00 gives 3 + 20 = 23 and is refused; one at 01:00 gives 5 + 20 = 25 and
        // continues the streak. From 48 on, a day was missed and the streak restarts.
        const double h = double(now - last) / 3600.0 + HourOfDay(last);
        if (h < 24) return false;
        if (h < 48) {
            // The cycle wraps after seven places: 6 goes back to 0.
            n = (n + 1) % 7;
            ++total_singdays;
        } else {
            n = 0;
            total_singdays = 1;
            Log::Info("未连续登录");
        }
        Log::Info(std::to_string(n) + " #has# " + StoredMoment::ToText(now));
    } else {
        n = 0;
        Log::Info(std::to_string(n) + " #no# " + StoredMoment::ToText(now));
    }
    return true;
}

void DailyBox::Update() {
    if (isopen || !Shown()) return;
    const Input& in = Engine::Get().input();
    if (in.anyKeyDown() || in.GetMouseButtonDown()) OpenBox();
}

void DailyBox::OpenBox() {
    if (isopen) return;
    // Set at once, so further key presses during the animation do nothing.
    isopen = true;
    if (shake_.IsActive()) {
        shake_.Kill();
        // A shake killed in mid-swing would leave the box tilted.
        if (box) box->localRotation = 0;
    }
    Log::Info("### Open Box");
    if (AudioManager::single) AudioManager::single->PlaySound(AudioManager::single->boxopen);
    BoxAnim();
}

// Starts the lid, shadow and ray animations together and leads to ShowReward by one of two routes.
// With hat2 its last fade calls it after 1.0 + 0.25 s; without hat2 a plain 1.25 s delay does.
void DailyBox::BoxAnim() {
    if (hat) TweenLocalMoveY(hat, 150, 0.65f);
    if (shadow) TweenFade(shadow, 0.f, 0.1f);
    if (hat1) TweenFade(hat1, 0.f, 0.35f).SetEase(Ease::InQuad).SetDelay(0.1f);
    if (hat2) {
        // Two fades of one picture: the second starts after the first has ended.
        Image* lid = hat2;
        // Ends at 0.3 + 0.35 = 0.65 s, well before the fade-out begins at 1.0 s.
        TweenFade(lid, 1.f, 0.35f).SetEase(Ease::OutQuad).SetDelay(0.3f);
        // The fade runs on the lid image, so its callback checks that the box still exists before
        // using it.
        Ref<DailyBox> self(this);
        CallLater("HatOff", 1.0f, [lid, self] {
            TweenFade(lid, 0.f, 0.25f).OnComplete([self] {
                if (auto* b = self.Get()) b->ShowReward();
            });
        });
    } else {
        CallLater("ShowReward", 1.25f, [this] { ShowReward(); });
    }
    if (hikari) {
        TweenFade(hikari, 1.f, 0.45f).SetDelay(0.2f);
        // Each loop adds another -90 degrees, a full turn every 2.4 s, until Close kills it.
        TweenLocalRotate(hikari->transform(), -90, 0.6f, RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
    }
}

void DailyBox::ShowReward() {
    Log::Info("Show Reward");
    // The day and the pending coins are stored before anything is shown, so quitting from here on
    // neither loses the prize nor allows a second box today.
    SetData();
    if (box) box->gameObject()->SetActive(false);
    if (coinText) coinText->text = TimesText(dailyCoin);
    // An empty draw leaves its tile hidden rather than showing a blank card.
    drawn1_ = ExpertManager::GetExpertReward();
    drawn2_ = ExpertManager::GetExpertReward();
    for (auto [tile, e] : {std::pair{card1, drawn1_}, std::pair{card2, drawn2_}}) {
        if (!tile) continue;
        tile->gameObject()->SetActive(e != nullptr);
        if (e) tile->Init(e);
    }
    // The cards join the collection in the frame that commits the day, so no moment of the
    // opening can keep the day and lose them; the tiles count up when the prize has faded in.
    for (const auto& e : {drawn1_, drawn2_}) {
        if (!e) continue;
        // Counts the card even when its tile is missing from the layout.
        ExpertManager::AddCardNumber(e->name, 1);
        FlurryMsg::Report_CardCount(e->name);
    }
    Ref<DailyBox> self(this);
    auto shown = [self] {
        DailyBox* b = self.Get();
        if (!b) return;
        for (auto [tile, e] : {std::pair{b->card1, b->drawn1_}, std::pair{b->card2, b->drawn2_}})
            if (tile && e) tile->UpdateCard(e);
        b->CallLater("ShowButton", 0.5f, [b] { b->ShowButton(); });
    };
    // The tiles count up after the fade, and the buttons come half a second later, 0.9 s in all.
    // Without a reward group the same steps start immediately.
    if (reward) TweenFade(reward, 1.f, 0.4f).SetEase(Ease::OutQuad).OnComplete(shown);
    else shown();
}

void DailyBox::SetData() {
    Log::Info("登录 成功");
    const int64_t now = StoredMoment::NowSeconds();
    // The opening time, not the collecting time, is what the next isDayPass measures from.
    MPlayerPrefs::SetString("Date", StoredMoment::ToText(now));
    MPlayerPrefs::SetInt("Sign Days", n);
    MPlayerPrefs::SetInt("Total_signdays", total_singdays);
    MPlayerPrefs::SetInt(kPendingCoinsKey, dailyCoin);
    Log::Info(std::to_string(n) + " " + StoredMoment::ToText(now).substr(0, 10));
    FlurryMsg::Report_Daily(total_singdays);
}

void DailyBox::ShowButton() {
    Log::Info("Show button");
    // Readiness is sampled once to pick which of the two button groups is active. Later changes
    // reach SetButtonState, which recolours the offers but does not swap the groups.
    const bool ready = VideoReady();
    if (ADButton) ADButton->SetActive(ready);
    if (NoAdButton) NoAdButton->SetActive(!ready);
    FlurryMsg::Report_DailyAD(ready ? 1 : 0);
}

void DailyBox::WatchADS_Coin() {
    if (wasGetRewardCoin || isClose || !VideoReady()) return;
    // The flag blocks a second tap while the video is pending. It and requested_ are set before
    // the ad call, because the ad listeners read and reset them; a video that never shows gives
    // the offer back.
    wasGetRewardCoin = true;
    if (coinbtn) coinbtn->SetGrey();
    requested_ = Offer::Coin;
    AdManager::_instance->UserChoseToWatchAd(AdManager::kRewardDailyCoins);
    FlurryMsg::Report_RewardAd("coins");
}

void DailyBox::WatchADS_Card() {
    if (wasGetRewardCard || isClose || !VideoReady()) return;
    wasGetRewardCard = true;
    if (cardbtn) cardbtn->SetGrey();
    requested_ = Offer::Card;
    AdManager::_instance->UserChoseToWatchAd(AdManager::kRewardDailyCard);
    FlurryMsg::Report_RewardAd("card");
}

// The payment depends on the stage. Before opening, the stored amount decides; after collecting,
// the extra goes straight into the total; in between, the waiting prize is doubled.
void DailyBox::OnFinishRewardWithCoin() {
    if (!isopen && !isClose) {
        // This box never showed a prize: the video was asked for by one that has gone.
        PayCoinVideoWithoutBox();
        return;
    }
    if (isClose) {
        // The coins were collected while the video ran: the extra goes straight to the total.
        Log::Info("Daily box: the coin video paid after collecting; " + std::to_string(dailyCoin) + " coins added");
        // dailyCoin still holds what Get paid, so 60 collected plus 60 here makes the doubled 120.
        GameCommon::AddCoin(dailyCoin);
        if (CoinPanel::single) CoinPanel::single->UpdateCoin();
        return;
    }
    if (coinText) coinText->text = TimesText(dailyCoin * 2);
    dailyCoin *= 2;
    // Keeps the stored prize equal to the one on screen, so a box abandoned now pays 120 rather
    // than 60.
    if (isopen) MPlayerPrefs::SetInt(kPendingCoinsKey, dailyCoin);
}

void DailyBox::OnFinishRewardWithCard() {
    CallLater("GetCard", 0.1f, [this] { GetCard(); });
}

// Draws the extra card, reveals its slot and adds it to the collection. An empty draw ends before
// the slot is activated, and exceptions are logged here rather than passed on to the delayed call.
void DailyBox::GetCard() {
    try {
        auto e = ExpertManager::GetExpertReward();
        if (!e) {
            LogView::LogMsg("Expert is null");
            return;  // the slot stays hidden: no empty tile
        }
        if (card3 && card3->gameObject()->parent()) card3->gameObject()->parent()->SetActive(true);
        if (card3) card3->Init(e);
        ExpertManager::AddCardNumber(e->name, 1);
        if (card3) card3->UpdateCard(e);
        FlurryMsg::Report_CardCount(e->name);
    } catch (const std::exception& ex) { LogView::LogMsg(ex.what()); }
}

void DailyBox::SetButtonState() {
    const bool ready = VideoReady();
    auto look = [ready](ButtonColor* b, bool used) {
        if (!b) return;
        // An offer looks available while a video is ready and that offer is unused; losing the
        // video greys both.
        if (ready && !used) b->SetNormal();
        else b->SetGrey();
    };
    look(coinbtn, wasGetRewardCoin);
    look(cardbtn, wasGetRewardCard);
}

void DailyBox::Get() {
    if (isClose) return;
    // Makes a second tap harmless and refuses new video offers during the two seconds before
    // Close. A coin video that finishes from now on is paid as an extra.
    isClose = true;
    // Removed before the coins are paid; left in place, the next start would pay them again.
    MPlayerPrefs::DeleteKey(kPendingCoinsKey);
    if (CoinPanel::single) CoinPanel::single->AddCoin_New(dailyCoin, true);
    else GameCommon::AddCoin(dailyCoin);  // no counter on screen to write it
    if (AudioManager::single) AudioManager::single->PlayClick();
    CallLater("Close", 2.0f, [this] { Close(); });
}

void DailyBox::Close() {
    if (hikari) Tweens::Kill(hikari->transform());  // the rays turn without end otherwise
    // Gives up the claim on the Back key that Start made for the box.
    if (GameCommon::single) GameCommon::single->escape = false;
    gameObject()->SetActive(false);
    if (ExpertBtn::single) ExpertBtn::single->Check();
}

}  // namespace qb
