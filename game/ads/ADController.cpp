// The ad controller.
#include "game/ads/ADController.h"

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/AdSdk.h"
#include "game/ads/ConfigUtilityClient.h"
#include "game/ads/ConfigUtilityClientAdmobAdaptor.h"
#include "game/ads/ConsentManager.h"
#include "game/ads/DummyConfigUtilityClient.h"
#include "game/ads/OpenAdsManager.h"

namespace qb {

// Holds the one live controller: set in Awake and cleared in OnDestroy by that same object only.
// AdManager::Start falls back on it when no controller was wired in the scene.
ADController* ADController::_instance = nullptr;
std::function<std::unique_ptr<IConfigUtilityClient>()> ADController::clientFactory;

namespace {
// The two-network client over the installed networks, with the phone-side bridge beside it; the
// do-nothing client when no networks were installed (a run without ads).
std::unique_ptr<IConfigUtilityClient> MakeClient() {
    const auto& sdk = AdSdk::Get();
    if (!AdSdk::Installed()) {
        Log::Warning("ADController: no ad networks in this run; the game runs without ads");
        return std::make_unique<DummyConfigUtilityClient>();
    }
    AdIds ids = AdIds::FromSettings();
    std::unique_ptr<IConfigUtilityClient> sub;
    // The phone bridge is optional. Without it `sub` stays null, and the two-network client is
    // built with no bridge beside it.
    if (sdk.phone) {
        ConfigUtilityClient::admobbanner = ids.bridgeAdmobBanner;
        ConfigUtilityClient::admobinter = ids.bridgeAdmobInter;
        ConfigUtilityClient::admobreward = ids.bridgeAdmobReward;
        ConfigUtilityClient::fbbanner = ids.bridgeFbBanner;
        ConfigUtilityClient::fbinter = ids.bridgeFbInter;
        ConfigUtilityClient::fbreward = ids.bridgeFbReward;
        // An empty host in the settings leaves the class's current `hostName` as it is, while the
        // ids above are overwritten even when they are empty.
        if (!ids.bridgeHost.empty()) ConfigUtilityClient::hostName = ids.bridgeHost;
        sub = std::make_unique<ConfigUtilityClient>(*sdk.phone);
    }
    // Installed() has already checked that both `admob` and `max` are non-null, so they can be
    // dereferenced here. `phone` was checked separately.
    auto client = std::make_unique<ConfigUtilityClientAdmobAdaptor>(*sdk.admob, *sdk.max, ids, std::move(sub));
    // The client gets a function instead of a fixed answer, so consent given after this point is
    // seen the next time it asks.
    client->canRequestAds = [] { return ConsentManager::CanRequestAds(); };
    return client;
}
}  // namespace

void ADController::Awake() {
    // A later copy returns before it makes a client. Its `configclient` stays null, and the
    // methods that use the client check for that.
    if (_instance && _instance != this) {
        Destroy(gameObject());
        return;
    }
    _instance = this;
    DontDestroyOnLoad(gameObject());

    if (clientFactory) configclient = clientFactory();
    // Also covers a factory that is set but returns null: the usual client is made then, so
    // `configclient` is filled from here on.
    if (!configclient) configclient = MakeClient();
    configclient->SetHost(this);
    configclient->initialize();

    showBanner();
    loadInterstitial();
    loadRewardVideo();
}

void ADController::Update() {
    // A copy that lost out in Awake must not move the shared clocks as well.
    if (_instance != this) return;
    // The outside services call back on their own clock, which follows the game's real time.
    double now = Engine::Get().time().realtimeSinceStartup;
    AdSdk::Tick(now);
    OpenAdsManager::Tick(now);
}

void ADController::ConsentChanged() {
    // Only the two-network client has loads to release. For the do-nothing client, or another type
    // made by `clientFactory`, the cast gives null and nothing happens.
    if (auto* client = dynamic_cast<ConfigUtilityClientAdmobAdaptor*>(configclient.get())) client->OnConsentChanged();
}

void ADController::OnDestroy() {
    if (_instance != this) return;
    // The handlers capture `this`, and the listeners are shared with the client, so they may
    // outlive the controller. They are removed while it is still whole, before the client cleans
    // up.
    Unsubscribe();
    if (configclient) configclient->CleanUp();
    _instance = nullptr;
}

// Gives each stored id back to the event that issued it, then empties the lists, so a second call
// removes nothing.
void ADController::Unsubscribe() {
    if (interListener_)
        for (int id : interSubs_) interListener_->OnDismiss.RemoveListener(id);
    if (rewardListener_) {
        for (int id : rewardFinishSubs_) rewardListener_->OnFinishWithReward.RemoveListener(id);
        for (int id : rewardDismissSubs_) rewardListener_->OnDismiss.RemoveListener(id);
    }
    interSubs_.clear();
    rewardFinishSubs_.clear();
    rewardDismissSubs_.clear();
}

void ADController::showBanner() {
    if (!configclient) return;
    configclient->ShowBanner(0, BannerPosition::Bottom);
    onOrientationChange();
    configclient->SetBannerVisibility(true);
}

void ADController::onOrientationChange() {
    if (!configclient) return;
    auto* engine = Engine::Current();
    // Only a width greater than the height counts as landscape: 1920x1080 sends 2, 1080x1920 sends
    // 1. A square screen, or no running engine, also sends 1.
    bool landscape = engine && engine->screenWidth() > engine->screenHeight();
    configclient->UpdateOrientation(landscape ? 2 : 1);
}

void ADController::forceUpdateBannerPos() {
    if (configclient) configclient->ForceUpdateBannerPosition(BannerPosition::Bottom);
}

void ADController::loadInterstitial() {
    if (!configclient) return;
    configclient->LoadInterstitial();
    if ((interListener_ = configclient->interadListener))
        interSubs_.push_back(interListener_->OnDismiss.AddListener(
            [this](IAdListener* s, const AdEventArgs& e) { InterstitialAdOnClosed(s, e); }));
}

void ADController::loadRewardVideo() {
    if (!configclient) return;
    // The assignment is also the null test. The handlers are attached before the load is
    // requested, so they are in place for whatever the load sets off.
    if ((rewardListener_ = configclient->rewardListener)) {
        rewardFinishSubs_.push_back(rewardListener_->OnFinishWithReward.AddListener(
            [this](IAdListener* s, const AdEventArgs& e) { RewardAdOnFinishWithRewarded(s, e); }));
        rewardDismissSubs_.push_back(rewardListener_->OnDismiss.AddListener(
            [this](IAdListener* s, const AdEventArgs& e) { RewardAdOnClosed(s, e); }));
    }
    configclient->LoadRewardVideo();
}

// The policy reacts to these; the controller only keeps a place for them.
void ADController::InterstitialAdOnClosed(IAdListener*, const AdEventArgs&) {}
void ADController::RewardAdOnClosed(IAdListener*, const AdEventArgs&) {}
void ADController::RewardAdOnFinishWithRewarded(IAdListener*, const AdEventArgs&) {}

void ADController::SetBannerVisibility(bool show) {
    if (configclient) configclient->SetBannerVisibility(show);
}

// Without a client the answer is false, the same as for an ad that was not shown.
bool ADController::showInterstitialAd() { return configclient && configclient->ShowInterstitial(0); }

bool ADController::showRewardAd() { return configclient && configclient->ShowRewardAd(); }

Routine ADController::showInterstitialAdCo() {
    bool result = false;
    // The callback writes into a local of this coroutine. That is valid because the local lives in
    // the coroutine's frame, which is kept while it waits. With no client nothing is awaited and
    // false is logged.
    if (configclient) co_await configclient->ShowInterstitialCo(0, [&result](bool r) { result = r; });
    Log::Info(Format("show inter result {0}", result));
}

Routine ADController::showRewardAdCo() {
    bool result = false;
    if (configclient) co_await configclient->ShowRewardAdCo([&result](bool r) { result = r; });
    Log::Info(Format("show reward result {0}", result));
}

}  // namespace qb
