// The ad policy.
#include "game/ads/AdManager.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/ads/ADController.h"
#include "game/ads/Analytics.h"
#include "game/ads/FlurryMsg.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEvents.h"
#include "game/core/Loader.h"
#include "game/economy/CoinPanel.h"
#include "game/economy/DailyBox.h"
#include "game/economy/EnergyPanel.h"

namespace qb {

// ---- the policy ----

AdManager* AdManager::_instance = nullptr;
bool AdManager::admob_full_ok = false;
bool AdManager::admob_video_ok = false;
bool AdManager::applovin_full_ok = false;
bool AdManager::applovin_video_ok = false;
bool AdManager::isADcovering = false;
bool AdManager::applicationPauseByAd = false;
int AdManager::pausecnt = 0;

// Forgets the live instance without destroying it, and resets the statics only. Members such as
// `rewardType` start afresh with the next object.
void AdManager::ResetStatics() {
    _instance = nullptr;
    admob_full_ok = admob_video_ok = applovin_full_ok = applovin_video_ok = false;
    isADcovering = false;
    applicationPauseByAd = false;
    pausecnt = 0;
}

void AdManager::Awake() {
    if (_instance && _instance != this) {
        Destroy(gameObject());
        return;
    }
    _instance = this;
    DontDestroyOnLoad(gameObject());
}

// The listeners are fetched here and not in Awake because the controller creates its client in its
// own Awake, which may run after this object's.
void AdManager::Start() {
    if (_instance != this) return;
    if (!adm) {
        adm = ADController::_instance;
        if (adm) Log::Warning("AdManager: no ad controller wired, using the live one");
    }
    auto* client = Client();
    if (!client) {
        Log::Error("AdManager: no ad client, the game runs without ads");
        return;
    }
    // These shared pointers also keep the listeners alive, which matters because `subs_` stores
    // plain pointers to events inside `rewardedAd`.
    rewardedAd = client->rewardListener;
    bannerView = client->bannerListener;
    interAd = client->interadListener;
    if (rewardedAd) {
        // Wraps a handler that takes no arguments as a listener, and records the event with its id
        // so that OnDestroy can undo the subscription.
        auto add = [this](AdEvent& ev, std::function<void()> fn) {
            subs_.push_back({&ev, ev.AddListener([fn = std::move(fn)](IAdListener*, const AdEventArgs&) { fn(); })});
        };
        add(rewardedAd->OnShow, [] {});
        add(rewardedAd->OnFailure, [] {});
        add(rewardedAd->OnFinishWithReward, [this] { OnVideoFinished(); });
        add(rewardedAd->OnDismiss, [this] { OnVideoDismissed(); });
        add(rewardedAd->OnSuccess, [this] { OnVideoLoaded(); });
    }
    RequestBanner();
}

void AdManager::OnDestroy() {
    if (_instance != this) return;
    // The handlers capture `this`, so they must be gone before the object is.
    for (auto& [ev, id] : subs_) ev->RemoveListener(id);
    subs_.clear();
    _instance = nullptr;
}

// Looked up afresh on each call, and null when either the controller or its client is missing, so
// callers test one pointer.
IConfigUtilityClient* AdManager::Client() const {
    auto* c = adm.Get();
    return c ? c->configclient.get() : nullptr;
}

void AdManager::RequestBanner() {
    if (auto* client = Client()) client->SetBannerVisibility(true);
    FlurryMsg::Report_BannerAD();
}

// ---- rewarded videos ----

bool AdManager::rewardedAdIsLoaded() const {
    auto* client = Client();
    // Two conditions must hold: the client has a video, and at least one network's flag says it
    // has not been used yet.
    return client && client->IsRewardLoaded() && (admob_video_ok || applovin_video_ok);
}

void AdManager::UserChoseToWatchAd(int type) {
    if (!rewardedAdIsLoaded()) return;
    // Stored before the show because the payout comes later, through OnVideoFinished, which knows
    // the type only from this field.
    rewardType = type;
    Client()->ShowRewardAd();
    // The client shows an AdMob video first whenever it holds one.
    if (admob_video_ok) admob_video_ok = false;
    else applovin_video_ok = false;
    Analytics::FlurryEvent("ad_video_show");
    // Set so that OnApplicationPause does not answer the return from this video with a pause ad.
    applicationPauseByAd = true;
}

void AdManager::OnVideoFinished() {
    Log::Info("# On Video End #");
    PayReward(rewardType);
}

void AdManager::PayReward(int type) {
    try {
        // The one amount from Loader serves as coins or as energy, depending on the type. The
        // daily-box types do not use it here.
        int amount = Loader::video_reward_coins;
        switch (type) {
            case kRewardShopCoins:
                if (CoinPanel::single) {
                    CoinPanel::single->AddCoin_New(amount, true);
                } else {
                    // No counter to animate: the coins still belong to the player.
                    Log::Warning("Video reward: no coin counter, coins stored directly");
                    GameCommon::AddCoin(amount);
                }
                break;
            case kRewardShopEnergy:
            case kRewardLevelEnergy:
                if (EnergyPanel::single) {
                    // Both energy types pay the same amount. The second argument only tells the
                    // shop request (true) from the level request (false).
                    EnergyPanel::single->AddEnergy(amount, type == kRewardShopEnergy);
                } else {
                    Log::Warning("Video reward: no energy counter, energy stored directly");
                    GameCommon::AddEnergy(amount);
                }
                break;
            case kRewardDailyCoins:
                // A result of 0 is taken to mean that no daily box answered. The coins are then
                // paid without the box, while the card reward below is only logged.
                if (GameEvents::DailyBoxVideoRewarded.Emit(type) == 0) {
                    Log::Warning("Video reward: no daily box for the coin reward");
                    DailyBox::PayCoinVideoWithoutBox();
                }
                break;
            case kRewardDailyCard:
                if (GameEvents::DailyBoxVideoRewarded.Emit(type) == 0)
                    Log::Warning("Video reward: no daily box for the card reward");
                break;
            default: break;
        }
    } catch (const std::exception& e) { Log::Error(e.what()); } catch (...) {
        Log::Error("Video reward failed");
    }
}

void AdManager::RefreshOfferButtons() { GameEvents::RewardedVideoReadyChanged.Emit(); }

void AdManager::OnVideoLoaded() {
    Log::Info("# On Video Loaded #");
    RefreshOfferButtons();
}

void AdManager::OnVideoDismissed() {
    Log::Info("# On Video Dismiss #");
    try {
        // Showing the video cleared a ready flag, so the offer buttons have to look again at
        // whether another one is available.
        RefreshOfferButtons();
    } catch (const std::exception& e) {
        Log::Error(std::string("On Dismiss something wrong!!! : ") + e.what());
    } catch (...) { Log::Error("On Dismiss something wrong!!! : unknown"); }
}

// ---- interstitials ----

bool AdManager::interAdIsLoaded() const {
    auto* client = Client();
    return client && client->IsInterstitialLoaded(0) && (admob_full_ok || applovin_full_ok);
}

// Uses up one interstitial, AdMob's first; the AppLovin flag is touched only when AdMob's is
// already clear.
void AdManager::ClearFullFlag() {
    if (admob_full_ok) admob_full_ok = false;
    else applovin_full_ok = false;
}

void AdManager::ShowInterAd() {
    Log::Info("ShowInterAd");
    if (!interAdIsLoaded()) return;
    Client()->ShowInterstitial(0);
    ClearFullFlag();
    Analytics::FlurryEvent("ad_full_show");
    applicationPauseByAd = true;
}

// ---- the return to the app ----

void AdManager::OnApplicationPause(bool paused) {
    Log::Error("In background");
    if (paused) return;
    // A return that an ad caused uses up the flag and brings no pause ad, but it is still counted
    // below.
    if (applicationPauseByAd) {
        applicationPauseByAd = false;
    } else if (pausecnt > 0 && _instance) {
        _instance->ShowPauseAd();
    }
    ++pausecnt;
}

void AdManager::ShowPauseAd() {
    if (interAdIsLoaded()) StartCoroutine(ADcoverAction());
}

Routine AdManager::ADcoverAction() {
    co_await NextFrame();
    bool created = false;
    // If a cover is already up, this run leaves `created` false, and so does not remove a cover it
    // did not make.
    if (!currentCover) {
        Scene* scene = Engine::Current() ? Engine::Get().GetActiveScene() : nullptr;
        GameObject* canvas = scene ? scene->FindRoot("Canvas") : nullptr;
        if (!canvas) {
            Log::Warning("Pause ad: no \"Canvas\" to cover");
        } else if (!ADcover) {
            Log::Warning("Pause ad: no cover template");
        } else if (GameObject* cover = ADcover(canvas)) {
            // The builder may return an object that is not yet under the canvas. It is moved there
            // first, because its place as last sibling counts within its parent.
            if (cover->parent() != canvas) cover->SetParent(canvas);
            cover->SetAsLastSibling();
            currentCover = cover;
            created = true;
        }
    }
    isADcovering = true;
    // Real time: a paused game (time scale 0) must not keep the cover up for ever.
    co_await RealSeconds(2);
    if (created) {
        // Read again through the Ref, since the scene that holds the canvas may have gone during
        // the wait.
        if (auto* cover = currentCover.Get()) Destroy(cover);
        currentCover.Reset();
    }
    isADcovering = false;
    // The cover comes down before the ad is requested. The controller is looked up again because
    // it too may have gone while this routine waited.
    if (auto* controller = adm.Get()) controller->showInterstitialAd();
    ClearFullFlag();
    Analytics::FlurryEvent("ad_full_show");
    // Without this, coming back from the pause ad would count as an ordinary return and could
    // bring up another one.
    applicationPauseByAd = true;
}

}  // namespace qb
