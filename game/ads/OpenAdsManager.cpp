/*
 * Loads one app-open ad, shows it in front of a scene whose activation is held, and lets the scene
 * go afterwards. LoadAd fills the held ad, or notes the request until ConsentChanged finds that
 * ads are allowed. ShowAdIfAvailable takes over the scene operation, and a close, a failure to
 * show or the time limit in Tick leads to ReleaseScene. SDK callbacks reach the static state only
 * through Post, so that state is changed on the main thread and needs no lock.
 */
#include "game/ads/OpenAdsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/ads/AdSdk.h"
#include "game/ads/ConfigUtilityClientAdmobAdaptor.h"
#include "game/ads/ConsentManager.h"
#include "game/ads/MainHandoff.h"
#include "sdk/ads/PrimaryAdNetwork.h"

namespace qb {

std::string OpenAdsManager::AD_UNIT_ID;
bool OpenAdsManager::isShowingAd = false;
std::shared_ptr<AsyncOperation> OpenAdsManager::ao;
std::shared_ptr<PrimaryFullScreenAd> OpenAdsManager::ad;

namespace {
// True while a load asked for before consent is waiting; ConsentChanged makes it.
bool g_loadHeld = false;
double g_shownAt = -1;  // wall time of the show that holds the scene; -1 none
// Callbacks of a run that has ended (tests start several) find their token gone.
std::shared_ptr<int> g_alive = std::make_shared<int>(0);

// Captures the dispatcher and the current run's token at the time of the call, so build it when
// the callbacks are made, not when they fire.
MainHandoff Post() {
    auto* engine = Engine::Current();
    return {engine ? engine->services().dispatcher : nullptr, g_alive};
}

double Now() {
    auto* engine = Engine::Current();
    return engine ? engine->time().realtimeSinceStartup : 0;
}
}  // namespace

void OpenAdsManager::ResetStatics() {
    AD_UNIT_ID.clear();
    isShowingAd = false;
    ao.reset();
    ad.reset();
    g_loadHeld = false;
    g_shownAt = -1;
    // Dropping the old token expires the weak copies in earlier callbacks, so work they queued
    // before the reset no longer runs.
    g_alive = std::make_shared<int>(0);
}

bool OpenAdsManager::IsAdAvailable() { return ad != nullptr; }

void OpenAdsManager::LoadAd() {
    auto* admob = AdSdk::Get().admob;
    if (!admob) {
        Log::Info(Format("<<OpenAds>>Failed to load the ad. (reason: {0})", "no app-open ad source in this run"));
        return;
    }
    if (!ConsentManager::CanRequestAds()) {
        Log::Info("<<OpenAds>>no ad request before consent; the load waits");
        g_loadHeld = true;
        return;
    }
    // Cleared before the request, so later consent changes do not ask for the same load again.
    g_loadHeld = false;
    admob->LoadAppOpen(AD_UNIT_ID, true,
                       [post = Post()](std::shared_ptr<PrimaryFullScreenAd> loaded, const std::string& error) {
                           // Everything that touches the static ad happens inside this posted
                           // function. The callback's own thread only passes on the pointer and
                           // the error text.
                           post([loaded, error] {
                               if (!error.empty()) {
                                   Log::Info(Format("<<OpenAds>>Failed to load the ad. (reason: {0})", error));
                                   return;
                               }
                               if (!loaded) {
                                   Log::Info("<<OpenAds>>openad null");
                                   return;
                               }
                               ad = loaded;
                               Log::Info("<<OpenAds>>Ad loaded");
                               Log::Info(loaded->ResponseInfo());
                           });
                       });
}

void OpenAdsManager::ConsentChanged() {
    if (g_loadHeld && ConsentManager::CanRequestAds()) LoadAd();
}

bool OpenAdsManager::ShowAdIfAvailable(std::shared_ptr<AsyncOperation> asy) {
    if (!IsAdAvailable()) {
        Log::Info("<<OpenAds>>Show ad not ready");
        return false;
    }
    if (isShowingAd) {
        Log::Info("<<OpenAds>>ad is show");
        return false;
    }
    if (!ad->CanShow()) {
        Log::Info("<<OpenAds>>CanShowAd false");
        return false;
    }
    // Taken only after every refusal above, so a false return leaves the scene operation for the
    // caller to release.
    ao = std::move(asy);
    auto shown = ad.get();
    FullScreenAdHandlers h;
    auto post = Post();
    // Each handler acts only while this ad is still the held one (known by address: the ad keeps
    // its handlers, so they must not keep it).
    h.closed = [post, shown] {
        post([shown] {
            if (ad.get() == shown) HandleAdDidDismissFullScreenContent();
        });
    };
    h.failedToShow = [post, shown](const std::string& e) {
        post([shown, e] {
            if (ad.get() == shown) HandleAdFailedToPresentFullScreenContent(e);
        });
    };
    h.opened = [post, shown] {
        post([shown] {
            if (ad.get() == shown) HandleAdDidPresentFullScreenContent();
        });
    };
    // Impression and paid events skip the held-ad check, so revenue that arrives after the ad has
    // closed is still reported.
    h.impression = [post] { post([] { HandleAdDidRecordImpression(); }); };
    h.paid = [post](const AdPaidValue& v) {
        post([v] { ConfigUtilityClientAdmobAdaptor::ReportAdmobRevenue("open", v, "<<OpenAds>>"); });
    };
    ad->SetHandlers(std::move(h));
    Log::Info("<<OpenAds>>Show ads");
    // The hold is timed from here and not from the opened event, so an ad that never opens still
    // reaches the limit in Tick.
    g_shownAt = Now();
    ad->Show();
    return true;
}

void OpenAdsManager::HandleAdDidPresentFullScreenContent() {
    Log::Info("<<OpenAds>>Displayed app open ad");
    isShowingAd = true;
}

void OpenAdsManager::HandleAdDidRecordImpression() { Log::Info("<<OpenAds>>Recorded ad impression"); }

void OpenAdsManager::HandleAdDidDismissFullScreenContent() {
    Log::Info("<<OpenAds>>Closed app open ad");
    // An ad serves one show. With the pointer empty, IsAdAvailable is false until another load
    // succeeds, and a late event from this ad fails the address check.
    ad.reset();
    isShowingAd = false;
    ReleaseScene();
}

void OpenAdsManager::HandleAdFailedToPresentFullScreenContent(const std::string& error) {
    Log::Info(Format("<<OpenAds>>Failed to present the ad (reason: {0})", error));
    ad.reset();
    isShowingAd = false;
    ReleaseScene();
}

// Does nothing harmful when no scene is held. Dropping ao afterwards keeps a later call from
// touching an operation already let go.
void OpenAdsManager::ReleaseScene() {
    g_shownAt = -1;
    if (ao) ao->allowSceneActivation = true;
    ao.reset();
}

void OpenAdsManager::Tick(double realtime) {
    // Acts only while a show is timed and a scene is held. For a show at 3.0 seconds, the first
    // tick at 13.0 or later releases the scene.
    if (g_shownAt < 0 || !ao || realtime - g_shownAt < kMaxHoldSeconds) return;
    // Neither a close nor a failure came: start-up must not stall behind the ad.
    Log::Warning("<<OpenAds>>no close or failure 10 s after the show; the scene goes on and the ad is dropped");
    // Detaches the handlers before the ad is dropped. Close or failure events already queued find
    // ad empty and do nothing, so the scene is released once.
    if (ad) ad->SetHandlers({});
    ad.reset();
    isShowingAd = false;
    ReleaseScene();
}

}  // namespace qb
