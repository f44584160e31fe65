// The two-network ad client.
#include "game/ads/ConfigUtilityClientAdmobAdaptor.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/Dispatcher.h"
#include "game/ads/AdManager.h"
#include "game/ads/Analytics.h"

namespace qb {

namespace {
const AdEventArgs kNoData;

// Default stream formatting keeps six significant digits: 0.0123456789 becomes 0.0123457 and
// 0.0000012 becomes 1.2e-06. It is used for log lines; the analytics calls get the full double.
std::string Number(double v) {
    std::ostringstream os;
    os << v;
    return os.str();
}

// The parameters are taken by value because they live in the coroutine's frame through the wait.
// References to the caller's objects could dangle by then.
Routine ActionWrapper(std::function<void()> action, double delay) {
    co_await Seconds(delay);
    if (action) action();
}

// The operation itself runs one frame later, not just its callback, so the answer reflects the
// state at that moment. It runs even when no callback was given.
Routine AnswerLater(std::function<bool()> op, std::function<void(bool)> callback) {
    co_await NextFrame();
    bool answer = op();
    if (callback) callback(answer);
}
}  // namespace

// ---- listeners ----

void AdmobAdaptorBannerAdListener::onALBannerSuccess() { OnSuccess.Emit(this, kNoData); }
// Both networks' callbacks end in these listener methods, and the events carry no data, so the
// game handles an AdMob ad and a MAX ad in the same way.
void AdmobAdaptorBannerAdListener::onALBannerFailure() { OnFailure.Emit(this, kNoData); }
void AdmobAdaptorBannerAdListener::onALBannerClick() { OnClick.Emit(this, kNoData); }
void AdmobAdaptorInterstitialAdListener::onALInterstitialSuccess() { OnSuccess.Emit(this, kNoData); }
void AdmobAdaptorInterstitialAdListener::onALInterstitialFailure() { OnFailure.Emit(this, kNoData); }
void AdmobAdaptorInterstitialAdListener::onALInterstitialShow() { OnShow.Emit(this, kNoData); }
void AdmobAdaptorInterstitialAdListener::onALInterstitialClick() { OnClick.Emit(this, kNoData); }
void AdmobAdaptorInterstitialAdListener::onALInterstitialDismiss() { OnDismiss.Emit(this, kNoData); }
void AdmobAdaptorRewardVideoAdListener::onALRewardVideoSuccess() { OnSuccess.Emit(this, kNoData); }
void AdmobAdaptorRewardVideoAdListener::onALRewardVideoFailure() { OnFailure.Emit(this, kNoData); }
void AdmobAdaptorRewardVideoAdListener::onALRewardVideoShow() { OnShow.Emit(this, kNoData); }
void AdmobAdaptorRewardVideoAdListener::onALRewardVideoFinishWithReward() { OnFinishWithReward.Emit(this, kNoData); }
void AdmobAdaptorRewardVideoAdListener::onALRewardVideoClick() { OnClick.Emit(this, kNoData); }
void AdmobAdaptorRewardVideoAdListener::onALRewardVideoDismiss() { OnDismiss.Emit(this, kNoData); }

// ---- the client ----

bool ConfigUtilityClientAdmobAdaptor::useapplovinbanner = false;
// Counts banner failures across clients until ResetStatics. A successful load does not lower it,
// so failures far apart still add up to the switch to MAX.
int ConfigUtilityClientAdmobAdaptor::admobbannertrycnt = 0;

// The switch to MAX banners is static and therefore survives the client that made it. This is the
// way back to AdMob.
void ConfigUtilityClientAdmobAdaptor::ResetStatics() {
    useapplovinbanner = false;
    admobbannertrycnt = 0;
}

// Both networks are held by reference and have to outlive the client, whose destructor still calls
// MAX. The sub-client is owned and may be null.
ConfigUtilityClientAdmobAdaptor::ConfigUtilityClientAdmobAdaptor(PrimaryAdNetwork& admob, SecondaryAdNetwork& max,
                                                                 AdIds ids, std::unique_ptr<IConfigUtilityClient> sub)
    : adconfigclient(std::move(sub)), admob_(admob), max_(max), ids_(std::move(ids)) {}

ConfigUtilityClientAdmobAdaptor::~ConfigUtilityClientAdmobAdaptor() {
    // Callbacks still on their way find the client gone and do nothing.
    max_.SetInterstitialCallbacks({});
    max_.SetRewardedCallbacks({});
    max_.SetBannerCallbacks({});
    // The ads are shared objects that queued callbacks may keep alive longer than this client, so
    // their handlers are cleared as well.
    if (interstitial) interstitial->SetHandlers({});
    if (rewardedAd) rewardedAd->SetHandlers({});
    if (bannerView) bannerView->SetHandlers({});
}

AdmobAdaptorBannerAdListener* ConfigUtilityClientAdmobAdaptor::Banner() const {
    // Null until initialize() creates the listeners. The unchecked cast relies on initialize()
    // storing exactly this type; the same goes for the two accessors below.
    return static_cast<AdmobAdaptorBannerAdListener*>(bannerListener.get());
}
AdmobAdaptorInterstitialAdListener* ConfigUtilityClientAdmobAdaptor::Inter() const {
    return static_cast<AdmobAdaptorInterstitialAdListener*>(interadListener.get());
}
AdmobAdaptorRewardVideoAdListener* ConfigUtilityClientAdmobAdaptor::Reward() const {
    return static_cast<AdmobAdaptorRewardVideoAdListener*>(rewardListener.get());
}

void ConfigUtilityClientAdmobAdaptor::MainPoster::operator()(std::function<void()> fn) const {
    if (!dispatcher || !fn) return;
    // The liveness test sits inside the queued function, so it is made when the function runs and
    // not when it is queued. A client destroyed in between turns the callback into a no-op.
    dispatcher->Enqueue([alive = alive, fn = std::move(fn)] {
        if (alive.lock()) fn();
    });
}

// Network callbacks capture a poster made in advance. On the network's thread they just queue work
// through it; the captured client pointer is first used inside the queued function, after the
// liveness test.
ConfigUtilityClientAdmobAdaptor::MainPoster ConfigUtilityClientAdmobAdaptor::Poster() const {
    return {Dispatcher(), alive_};
}

void ConfigUtilityClientAdmobAdaptor::Main(std::function<void()> fn) {
    // Posters stored in callbacks drop work silently when there is no dispatcher; this path warns,
    // because a retry would be lost with it.
    if (!Dispatcher()) Log::Warning("Ad client: no main-thread dispatcher, an ad callback was dropped");
    Poster()(std::move(fn));
}

// The consent gate that ad loads pass through. With consent the load runs at once; otherwise it is
// held under its name until OnConsentChanged.
void ConfigUtilityClientAdmobAdaptor::RequestLoad(const std::string& name, std::function<void()> load) {
    if (MayRequestAds()) {
        load();
        return;
    }
    // One held request per name is enough: if LoadInterstitial is called three times before
    // consent, a single "interstitial" entry is kept, and later one request goes out.
    for (auto& [n, fn] : held_)
        if (n == name) return;
    Log::Info("<Admob Mediation>: no ad requests before consent, holding " + name);
    held_.emplace_back(name, std::move(load));
}

void ConfigUtilityClientAdmobAdaptor::OnConsentChanged() {
    if (!MayRequestAds() || held_.empty()) return;
    // The list is moved out first because a load may come back to RequestLoad and append to held_,
    // which would invalidate the loop below. The clear() is needed since a moved-from vector has
    // no guaranteed content.
    auto held = std::move(held_);
    held_.clear();
    Log::Info(Format("<Admob Mediation>: consent allows ads, carrying out {0} held requests", held.size()));
    for (auto& [name, fn] : held) fn();
}

// Doubles the wait with each attempt and stops growing at the sixth: attempts 1, 2, 3 and 6 give
// 2, 4, 8 and 64 seconds, and attempt 10 still gives 64. Zero or less counts as the first attempt.
double ConfigUtilityClientAdmobAdaptor::RetryDelay(int attempt) {
    return std::pow(2.0, std::min(6, std::max(1, attempt)));
}

// Runs an action after a delay in three steps: queue to the main thread, start a coroutine on the
// host, then test that the client still exists. Without a dispatcher or a host the action is
// dropped.
void ConfigUtilityClientAdmobAdaptor::TryInvoke(std::function<void()> action, double delay) {
    Log::Info(Format("Delay Run function in {0} second", delay));
    // The wait runs on the host, which may outlive this client: the action checks first.
    std::weak_ptr<int> alive = alive_;
    // The weak pointer is captured rather than alive_ itself; a shared copy would keep the
    // liveness mark up after the client is gone.
    auto guarded = [alive, action = std::move(action)] {
        if (alive.lock() && action) action();
    };
    // Coroutines are started from the main thread, while the host is looked up when this runs, so
    // a host that has been cleared by then is noticed.
    Main([this, guarded, delay] {
        if (auto* host = Host()) host->StartCoroutine(ActionWrapper(guarded, delay));
    });
}

// ---- start-up ----

void ConfigUtilityClientAdmobAdaptor::initialize() {
    // Checked before anything changes: on the throw isInitialed is still false and neither network
    // has been started. Retries need the host to run their delays.
    if (!Host()) throw std::logic_error("ConfigUtilityClientAdmobAdaptor: set the host object before initialize()");
    isInitialed = true;
    admob_.Initialize([this, post = Poster()] { post([this] { OnAdmobStarted(); }); });
    // The key has to be in place before MAX is initialized.
    max_.SetSdkKey(ids_.maxSdkKey);
    max_.Initialize([this, post = Poster()] { post([this] { OnMaxStarted(); }); });
    bannerListener = std::make_shared<AdmobAdaptorBannerAdListener>();
    interadListener = std::make_shared<AdmobAdaptorInterstitialAdListener>();
    rewardListener = std::make_shared<AdmobAdaptorRewardVideoAdListener>();
    if (adconfigclient) {
        // A host the sub-client already has is kept. The sub-client is started here and shut down
        // in CleanUp; load, show and query calls are not forwarded to it.
        if (!adconfigclient->Host()) adconfigclient->SetHost(Host());
        adconfigclient->initialize();
    }
}

void ConfigUtilityClientAdmobAdaptor::OnAdmobStarted() {
    Log::Info("<Admob Mediation>: Admob SDK Initialized");
    try {
        // These flags record loads the game asked for before AdMob was ready. They still pass
        // through RequestLoad, so being ready does not bypass consent.
        if (loadInterstitialAfterInit) RequestLoad("interstitial", [this] { CreateInterstitialAdAndLoad(); });
        if (loadRewardAfterInit) RequestLoad("rewarded", [this] { CreateRewardedAdAndLoad(); });
        if (loadBannerAfterInit) RequestLoad("banner", [this] { CreateBannerAndLoad(); });
    } catch (const std::exception& e) {
        Log::Error(std::string("<Admob Mediation>: Error occoured when initial admob\n") + e.what());
    }
    // Reached after an exception too. The flags are cleared and AdMob counts as started, so later
    // Load calls go out directly instead of setting flags that nobody reads again.
    loadInterstitialAfterInit = loadRewardAfterInit = loadBannerAfterInit = false;
    admobInitialFinished = true;
}

void ConfigUtilityClientAdmobAdaptor::OnMaxStarted() {
    Log::Info("<Admob Applovin>Init");
    // MAX starts loading full-screen ads as soon as it is up, without waiting for the game to ask,
    // so that it can step in when AdMob has nothing to show.
    AlInitializeInterstitialAds();
    AlInitializeRewardedAds();
}

// ---- banner ----

void ConfigUtilityClientAdmobAdaptor::UpdateOrientation(int) {}

void ConfigUtilityClientAdmobAdaptor::ShowBanner(int, BannerPosition pos) {
    // After the switch to MAX, its banner is shown from OnMaxBannerLoaded and SetBannerVisibility,
    // so this call has nothing left to do.
    if (useapplovinbanner) return;
    // Stored before the early returns below, so a banner created later, after start-up or after
    // consent, still gets the latest position. Values other than Top are treated as Bottom.
    currBannerPos = pos == BannerPosition::Top ? BannerPosition::Top : BannerPosition::Bottom;
    if (!admobInitialFinished) {
        loadBannerAfterInit = true;
        return;
    }
    if (!bannerView) {
        RequestLoad("banner", [this] { CreateBannerAndLoad(); });
        return;
    }
    bannerView->SetPosition(currBannerPos == BannerPosition::Top);
    bannerView->Show();
}

void ConfigUtilityClientAdmobAdaptor::CreateBannerAndLoad() {
    // Tested again because this load may have been held for consent while the banner moved to MAX.
    if (useapplovinbanner) return;
    if (!bannerView) {
        // The default covers sizes not named in the switch: they get the standard 320x50 banner.
        PrimaryBannerSize size = PrimaryBannerSize::Standard320x50;
        switch (preferedBannerSize) {
            case BannerSize::Banner_Height_Adaptive: size = PrimaryBannerSize::Smart; break;
            case BannerSize::Banner_Height_90: size = PrimaryBannerSize::FullWidth90; break;
            case BannerSize::Banner_Height_50: size = PrimaryBannerSize::FullWidth50; break;
            default: break;
        }
        bannerView = admob_.CreateBanner(ids_.admobBanner, size, currBannerPos == BannerPosition::Top);
        BannerViewHandlers h;
        // The view is created once and keeps these handlers for later loads. They are set before
        // Load() so that its first result is not lost.
        h.loaded = [this, post = Poster()] { post([this] { OnBannerLoaded(); }); };
        h.loadFailed = [this, post = Poster()](const std::string& e) { post([this, e] { OnBannerFailed(e); }); };
        h.clicked = [this, post = Poster()] {
            post([this] {
                Log::Info("<Admob Mediation>: banner ad clicked");
                Banner()->onALBannerClick();
            });
        };
        // Captures no client pointer because the report is static. The poster still drops it if
        // the client is gone when the main thread gets to it.
        h.paid = [post = Poster()](const AdPaidValue& v) {
            post([v] { ReportAdmobRevenue("banner", v, "<<AdmobBanneroAds>>"); });
        };
        bannerView->SetHandlers(std::move(h));
    }
    bannerView->Load();
}

void ConfigUtilityClientAdmobAdaptor::LoadBannerAgain() {
    if (bannerView)
        RequestLoad("banner", [this] {
            // The view is tested a second time because the request may have been held, and CleanUp
            // can destroy the view in the meantime.
            if (bannerView) bannerView->Load();
        });
}

void ConfigUtilityClientAdmobAdaptor::OnBannerLoaded() {
    Log::Info("<Admob Mediation>: banner ad loaded");
    bannerLoaded = true;
    // bannerAlreadyLoaded separates the first load from refreshes. Just the first one sets
    // visibility, so a banner the game hid afterwards stays hidden when new content arrives.
    if (!bannerAlreadyLoaded && bannerView) {
        bannerAlreadyLoaded = true;
        if (needHideAfterLoaded) {
            needHideAfterLoaded = false;
            bannerView->Hide();
        } else {
            bannerView->Show();
        }
    }
    Banner()->onALBannerSuccess();
}

void ConfigUtilityClientAdmobAdaptor::OnBannerFailed(const std::string& error) {
    Log::Info("<Admob Mediation>: Banner failed to display with error code: " + error);
    bannerLoaded = false;
    ++admobbannertrycnt;
    // With a limit of 3, for example, failures 1 and 2 each schedule a reload after 6 seconds and
    // the third moves the banner to MAX. Once switched, a further AdMob failure just raises the
    // event.
    if (admobbannertrycnt < admobbannermaxtry) {
        TryInvoke([this] { LoadBannerAgain(); }, 6);
    } else if (!useapplovinbanner) {
        SwitchBannerToMax();
    }
    Banner()->onALBannerFailure();
}

void ConfigUtilityClientAdmobAdaptor::SwitchBannerToMax() {
    // Set before anything else so that AdMob banner calls return early from now on, including a
    // creation still held for consent.
    useapplovinbanner = true;
    SecondaryAdCallbacks cb;
    cb.loaded = [this, post = Poster()](const std::string&) { post([this] { OnMaxBannerLoaded(); }); };
    cb.loadFailed = [this, post = Poster()](const std::string&, const std::string& e) {
        // No retry is scheduled from here, unlike the AdMob banner: the failure is recorded and
        // passed on to the listener.
        post([this, e] {
            Log::Info("<Admob Applovin>: Banner failed to display with error code: " + e);
            bannerLoaded = false;
            Banner()->onALBannerFailure();
        });
    };
    cb.revenuePaid = [post = Poster()](const std::string&, const SecondaryAdInfo& info) {
        post([info] { ReportMaxRevenue("banner", info); });
    };
    max_.SetBannerCallbacks(std::move(cb));
    RequestLoad("max banner", [this] {
        max_.CreateBanner(ids_.maxBanner);
        max_.SetBannerBackgroundColor(ids_.maxBanner, 0x00000000);
    });
}

void ConfigUtilityClientAdmobAdaptor::OnMaxBannerLoaded() {
    Log::Info("<Admob Applovin>: I got BannerAdLoadedEvent");
    bannerLoaded = true;
    if (bannerView) {
        bannerView->Hide();
        bannerAlreadyLoaded = false;
    } else if (bannerAlreadyLoaded) {
        Banner()->onALBannerSuccess();
        return;
    }
    bannerAlreadyLoaded = true;
    if (needHideAfterLoaded) {
        // The wish to hide is used up by one load. Left set, it would hide the banner again on a
        // later load after the game had asked for it.
        needHideAfterLoaded = false;
        max_.HideBanner(ids_.maxBanner);
        Log::Info("<Admob Applovin> call applovin hide banner after loaded");
    } else {
        max_.ShowBanner(ids_.maxBanner);
    }
    Banner()->onALBannerSuccess();
}

void ConfigUtilityClientAdmobAdaptor::SetBannerVisibility(bool show) {
    if (useapplovinbanner) {
        if (show) {
            max_.ShowBanner(ids_.maxBanner);
            // A later show cancels an earlier hide. If the game calls hide and then show before
            // the first load, the flag goes true, then false, and the loaded banner appears.
            needHideAfterLoaded = false;
        } else {
            max_.HideBanner(ids_.maxBanner);
            // Before the first load there may be nothing to hide yet, so the wish is remembered
            // and OnMaxBannerLoaded carries it out.
            if (!bannerAlreadyLoaded) {
                Log::Info("<Admob Applovin> delay hide applovin banner");
                needHideAfterLoaded = true;
            }
        }
        return;
    }
    if (show) {
        if (bannerView) bannerView->Show();
        needHideAfterLoaded = false;
    } else {
        if (bannerView) bannerView->Hide();
        // Same rule as for MAX: a hide before the first load waits for OnBannerLoaded, which would
        // otherwise show the banner.
        if (!bannerAlreadyLoaded) needHideAfterLoaded = true;
    }
}

void ConfigUtilityClientAdmobAdaptor::SetBannerVisibility(bool show, bool) { SetBannerVisibility(show); }

void ConfigUtilityClientAdmobAdaptor::SetPreferedBannerSize(BannerSize size) {
    // CreateBannerAndLoad reads the size when it first creates the view; an existing view is not
    // resized.
    preferedBannerSize = size;
    if (isInitialed)
        Log::Error("<Admob Mediation>: SetPreferedBannerSize should called before ConfigUtilityClient.initialize()");
}

void ConfigUtilityClientAdmobAdaptor::ForceUpdateBannerPosition(BannerPosition pos) {
    currBannerPos = pos;
    if (bannerView) bannerView->SetPosition(pos != BannerPosition::Bottom);
}

// Reflects the latest load result from whichever network serves the banner. It says nothing about
// whether the banner is visible.
bool ConfigUtilityClientAdmobAdaptor::IsBannerLoaded() { return bannerLoaded; }

// ---- interstitials ----

void ConfigUtilityClientAdmobAdaptor::LoadInterstitial() {
    // Before AdMob is ready the wish is just recorded; OnAdmobStarted turns it into a request.
    if (!admobInitialFinished) {
        loadInterstitialAfterInit = true;
        return;
    }
    // One interstitial is held at a time, so with an ad in hand this does nothing. That makes it
    // suitable for retries and for the reload after a close.
    if (!interstitial) RequestLoad("interstitial", [this] { CreateInterstitialAdAndLoad(); });
}

void ConfigUtilityClientAdmobAdaptor::CreateInterstitialAdAndLoad() {
    // Tested again because the request may have waited for consent, and an ad may have arrived
    // since.
    if (interstitial) return;
    admob_.LoadInterstitial(ids_.admobInterstitial, [this, post = Poster()](std::shared_ptr<PrimaryFullScreenAd> ad,
                                                                            const std::string& error) {
        post([this, ad, error] {
            // Either sign counts as failure: no ad object, or an error text alongside one. An
            // empty error is logged as "no ad".
            if (!ad || !error.empty()) {
                std::string e = error.empty() ? std::string("no ad") : error;
                Log::Error(
                    "<Admob Mediation><<AdmobFullAds>><createInterstitialAdAndLoad> ad failed to load an ad with error "
                    ": " +
                    e);
                // Counted before the delay is worked out, so the first failure waits 2 seconds and
                // the second 4. The retry goes through LoadInterstitial and so checks for consent
                // and a held ad again.
                ++interstitialRetryAttempt;
                double delay = RetryDelay(interstitialRetryAttempt);
                Log::Info("<Admob Mediation>: Interstitial failed to load with error code: " + e);
                TryInvoke([this] { LoadInterstitial(); }, delay);
                Inter()->onALInterstitialFailure();
                return;
            }
            Log::Info(
                "<Admob Mediation><<AdmobFullAds>><createInterstitialAdAndLoad>Interstitial ad loaded with response "
                ": " +
                ad->ResponseInfo());
            // Stored before the success event is raised, so a handler that asks
            // IsInterstitialLoaded sees the new ad.
            interstitial = ad;
            Log::Info("<Admob Mediation>: Interstitial loaded");
            interstitialRetryAttempt = 0;
            AdManager::admob_full_ok = true;
            Inter()->onALInterstitialSuccess();
            FullScreenAdHandlers h;
            h.opened = [this, post = Poster()] {
                post([this] {
                    Log::Info("<Admob Mediation>: I got InterstitialAdShowSucceededEvent");
                    Inter()->onALInterstitialShow();
                });
            };
            // Closed, or failed after the show was accepted: either way whoever waits for the
            // dismissal is released and the next interstitial is requested.
            // The ad keeps its handlers, so they hold it only by address.
            auto finished = [this, raw = ad.get()](const std::string& line) {
                Log::Info(line);
                // Compared by address so that a late report from an older ad does not destroy the
                // one now held. The pointer has to be cleared before LoadInterstitial, which
                // requests nothing while an ad is held.
                if (interstitial.get() == raw) {
                    interstitial->Destroy();
                    interstitial.reset();
                }
                LoadInterstitial();
                Inter()->onALInterstitialDismiss();
            };
            h.closed = [post = Poster(), finished] {
                post([finished] { finished("<Admob Mediation>: Interstitial dismissed"); });
            };
            h.failedToShow = [post = Poster(), finished](const std::string& e) {
                post([finished, e] { finished("<Admob Mediation>: Interstitial failed to display with error: " + e); });
            };
            h.paid = [post = Poster()](const AdPaidValue& v) {
                post([v] { ReportAdmobRevenue("full", v, "<<AdmobFullAds>>"); });
            };
            ad->SetHandlers(std::move(h));
        });
    });
}

bool ConfigUtilityClientAdmobAdaptor::IsInterstitialLoaded(int) {
    // AdMob is asked first. Holding an ad is not enough, since it may no longer be showable; in
    // that case the MAX flag decides.
    if (interstitial && interstitial->CanShow()) return true;
    return alFullIsReady;
}

// True means a network was told to show its ad, not that the ad appeared. How it went comes later
// through the listener events.
bool ConfigUtilityClientAdmobAdaptor::ShowInterstitial(int) {
    if (interstitial && interstitial->CanShow()) {
        interstitial->Show();
        Log::Info("<Admob Mediation>Show full");
        return true;
    }
    if (alFullIsReady) {
        // Cleared at once, without waiting for the displayed callback, so a second call in between
        // cannot ask MAX to show the same ad again.
        alFullIsReady = false;
        max_.ShowInterstitial(ids_.maxInterstitial);
        Log::Info("<Admob Applovin>Show full");
        return true;
    }
    return false;
}

// ---- rewarded videos ----

void ConfigUtilityClientAdmobAdaptor::LoadRewardVideo() {
    if (!admobInitialFinished) {
        loadRewardAfterInit = true;
        return;
    }
    // Works like the interstitial load: one rewarded ad is held at a time, and a new request is
    // made when there is none.
    if (!rewardedAd) RequestLoad("rewarded", [this] { CreateRewardedAdAndLoad(); });
}

void ConfigUtilityClientAdmobAdaptor::CreateRewardedAdAndLoad() {
    if (rewardedAd) return;
    admob_.LoadRewarded(
        ids_.admobRewarded, [this, post = Poster()](std::shared_ptr<PrimaryFullScreenAd> ad, const std::string& error) {
            post([this, ad, error] {
                if (!ad || !error.empty()) {
                    std::string e = error.empty() ? std::string("no ad") : error;
                    Log::Error("Rewarded ad failed to load an ad with error : " + e);
                    ++rewardedRetryAttempt;
                    Log::Info("<Admob Mediation>: Rewarded ad failed to load with error code: " + e);
                    // rewardedRetryAttempt is separate from the interstitial's counter, so trouble
                    // with one format does not lengthen the waits of the other.
                    TryInvoke([this] { LoadRewardVideo(); }, RetryDelay(rewardedRetryAttempt));
                    Reward()->onALRewardVideoFailure();
                    return;
                }
                Log::Info("Rewarded ad loaded with response : " + ad->ResponseInfo());
                rewardedAd = ad;
                Log::Info("<Admob Mediation>: Rewarded ad loaded");
                rewardedRetryAttempt = 0;
                AdManager::admob_video_ok = true;
                Reward()->onALRewardVideoSuccess();
                FullScreenAdHandlers h;
                h.opened = [this, post = Poster()] {
                    post([this] {
                        Log::Info("<Admob Mediation>: Rewarded ad displayed");
                        Reward()->onALRewardVideoShow();
                    });
                };
                auto finished = [this, raw = ad.get()](const std::string& line) {
                    Log::Info(line);
                    // As with interstitials, the held ad has to go before LoadRewardVideo is
                    // called, or that call would find an ad and request nothing. An ad that is no
                    // longer the current one leaves rewardedAd alone.
                    if (rewardedAd.get() == raw) rewardedAd.reset();
                    LoadRewardVideo();
                    Reward()->onALRewardVideoDismiss();
                };
                h.failedToShow = [post = Poster(), finished](const std::string& e) {
                    post([finished, e] {
                        finished("<Admob Mediation>: Rewarded ad failed to display with error code: " + e);
                    });
                };
                h.closed = [post = Poster(), finished] {
                    post([finished] { finished("<Admob Mediation>: Rewarded ad dismissed"); });
                };
                h.paid = [post = Poster()](const AdPaidValue& v) {
                    post([v] { ReportAdmobRevenue("video", v, "<<AdmobVideoAds>>"); });
                };
                ad->SetHandlers(std::move(h));
            });
        });
}

bool ConfigUtilityClientAdmobAdaptor::IsRewardLoaded() {
    if (rewardedAd && rewardedAd->CanShow()) return true;
    return alVideoIsReady;
}

// Pays at most once per show number it remembers. It refuses 0, numbers not yet handed out and
// numbers already paid: if show 5 has paid and its callback fires again, the second call ends in
// the warning.
void ConfigUtilityClientAdmobAdaptor::PayVideoReward(unsigned show, const char* from) {
    if (show == 0 || show > videoShow_ || paidShows_.count(show)) {
        Log::Warning(std::string("<Admob Mediation>: a second reward for one video was ignored (") + from + ")");
        return;
    }
    // Recorded before the event is raised, so a reward reported again from inside a handler is
    // already seen as paid.
    paidShows_.insert(show);
    // Only the last few shows can still report; older entries are dropped.
    while (paidShows_.size() > 32) paidShows_.erase(paidShows_.begin());
    Reward()->onALRewardVideoFinishWithReward();
}

bool ConfigUtilityClientAdmobAdaptor::ShowRewardAd() {
    if (rewardedAd && rewardedAd->CanShow()) {
        // Each show takes its own number, and the reward callback captures it. A reward that
        // arrives late is therefore credited to the show that earned it and not to the newest one.
        unsigned show = ++videoShow_;
        rewardedAd->Show([this, show, post = Poster()] {
            post([this, show] {
                Log::Info("<Admob Mediation>: Rewarded ad received reward");
                PayVideoReward(show, "AdMob");
            });
        });
        Log::Info("<Admob Mediation>Show video");
        return true;
    }
    if (alVideoIsReady) {
        alVideoIsReady = false;
        // The MAX reward callback gives no show number, so the latest MAX show is remembered here.
        // If AdMob takes show 1 and MAX show 2, this holds 2, and an AdMob show 3 leaves it
        // unchanged.
        maxVideoShow_ = ++videoShow_;
        max_.ShowRewarded(ids_.maxRewarded);
        Log::Info("<Admob applovin>Show video");
        return true;
    }
    return false;
}

// ---- the second network ----

void ConfigUtilityClientAdmobAdaptor::LoadMaxInterstitial() {
    // Held under its own name; sharing "interstitial" with AdMob would let one network's held
    // request suppress the other's.
    RequestLoad("max interstitial", [this] { max_.LoadInterstitial(ids_.maxInterstitial); });
}

void ConfigUtilityClientAdmobAdaptor::LoadMaxRewarded() {
    RequestLoad("max rewarded", [this] { max_.LoadRewarded(ids_.maxRewarded); });
}

void ConfigUtilityClientAdmobAdaptor::AlInitializeInterstitialAds() {
    SecondaryAdCallbacks cb;
    cb.loaded = [this, post = Poster()](const std::string&) {
        post([this] {
            // A successful load starts the back-off over, so the next failure waits 2 seconds
            // again.
            alFullRetryAttempt = 0;
            alFullIsReady = true;
            AdManager::applovin_full_ok = true;
            Inter()->onALInterstitialSuccess();
            Log::Info("<Admob Applovin>Full loaded");
        });
    };
    // The game is not told about this failure; the client just retries with growing delays,
    // independently of the AdMob counter.
    cb.loadFailed = [this, post = Poster()](const std::string&, const std::string&) {
        post([this] {
            ++alFullRetryAttempt;
            TryInvoke([this] { LoadMaxInterstitial(); }, RetryDelay(alFullRetryAttempt));
        });
    };
    cb.displayed = [this, post = Poster()](const std::string&) { post([this] { alFullIsReady = false; }); };
    // A display failure waits like a load failure, so a network that keeps failing cannot spin,
    // and it ends the show as a close would, so nothing is left waiting for it.
    cb.displayFailed = [this, post = Poster()](const std::string&, const std::string& e) {
        post([this, e] {
            Log::Info("<Admob Applovin>Full failed to display: " + e);
            alFullIsReady = false;
            ++alFullRetryAttempt;
            TryInvoke([this] { LoadMaxInterstitial(); }, RetryDelay(alFullRetryAttempt));
            Inter()->onALInterstitialDismiss();
        });
    };
    cb.hidden = [this, post = Poster()](const std::string&) {
        post([this] {
            alFullIsReady = false;
            // After a normal close the next ad is requested at once, since nothing failed. The
            // retry counter stays as it is and is cleared when a load succeeds.
            LoadMaxInterstitial();
            Inter()->onALInterstitialDismiss();
        });
    };
    cb.revenuePaid = [post = Poster()](const std::string&, const SecondaryAdInfo& info) {
        post([info] { ReportMaxRevenue("full", info); });
    };
    // The callbacks are registered before the first load so that its result cannot arrive unheard.
    max_.SetInterstitialCallbacks(std::move(cb));
    LoadMaxInterstitial();
}

void ConfigUtilityClientAdmobAdaptor::AlInitializeRewardedAds() {
    SecondaryAdCallbacks cb;
    cb.loaded = [this, post = Poster()](const std::string&) {
        post([this] {
            alVideoRetryAttempt = 0;
            // Set before the success event, so a handler that asks IsRewardLoaded gets true.
            alVideoIsReady = true;
            AdManager::applovin_video_ok = true;
            Reward()->onALRewardVideoSuccess();
            Log::Info("<Admob Applovin>Video loaded");
        });
    };
    cb.loadFailed = [this, post = Poster()](const std::string&, const std::string&) {
        post([this] {
            ++alVideoRetryAttempt;
            TryInvoke([this] { LoadMaxRewarded(); }, RetryDelay(alVideoRetryAttempt));
            Log::Info("<Admob Applovin>Video failed");
        });
    };
    cb.displayed = [this, post = Poster()](const std::string&) { post([this] { alVideoIsReady = false; }); };
    cb.displayFailed = [this, post = Poster()](const std::string&, const std::string& e) {
        post([this, e] {
            Log::Info("<Admob Applovin>Video failed to display: " + e);
            alVideoIsReady = false;
            ++alVideoRetryAttempt;
            TryInvoke([this] { LoadMaxRewarded(); }, RetryDelay(alVideoRetryAttempt));
            // A video that could not be displayed is also reported as dismissed, so code waiting
            // for the end of the show is released. No reward is paid on this path.
            Reward()->onALRewardVideoDismiss();
        });
    };
    cb.hidden = [this, post = Poster()](const std::string&) {
        post([this] {
            alVideoIsReady = false;
            LoadMaxRewarded();
            Reward()->onALRewardVideoDismiss();
        });
    };
    cb.rewardReceived = [this, post = Poster()](const std::string&) {
        // Payment depends on the show number and not on the video being open, so the reward may
        // come before or after the hidden callback.
        post([this] { PayVideoReward(maxVideoShow_, "MAX"); });
    };
    cb.revenuePaid = [post = Poster()](const std::string&, const SecondaryAdInfo& info) {
        post([info] { ReportMaxRevenue("video", info); });
    };
    max_.SetRewardedCallbacks(std::move(cb));
    LoadMaxRewarded();
}

// ---- revenue ----

void ConfigUtilityClientAdmobAdaptor::ReportAdmobRevenue(const std::string& format, const AdPaidValue& paid,
                                                         const std::string& tag) {
    // AdMob gives the value in millionths of the currency unit: 12500 micros become 0.0125. The
    // log line below prints the raw micros, while analytics receive the converted value.
    double value = double(paid.valueMicros) / 1000000.0;
    Log::Info(Format("<Admob Mediation>" + tag + "Received paid event. (currency: {0}, value: {1}", paid.currencyCode,
                     paid.valueMicros));
    Analytics::ReportAdRevenue("admob_sdk", value, paid.currencyCode);
    // The format name, such as "full" or "video", also serves as the ad unit name, and the
    // platform name doubles as the source.
    Analytics::ReportAdImpression("AdmobMedia", "AdmobMedia", format, format, paid.currencyCode, value);
    Log::Info("<Admob Firebase>[AdmobMedia][" + format + "][" + paid.currencyCode + "][" + Number(value) + "]");
}

void ConfigUtilityClientAdmobAdaptor::ReportMaxRevenue(const std::string& format, const SecondaryAdInfo& info) {
    // Formats other than "full" and "video" get the banner tag, so a new format needs its own case
    // here.
    const char* tag = format == "full" ? "<<MaxFullAds>>" : format == "video" ? "<<MaxVideoAds>>" : "<<MaxBannerAds>>";
    Log::Info(Format(std::string("<Admob Mediation>") + tag + "Received paid event. (currency: {0}, value: {1}", "USD",
                     Number(info.revenue)));
    // MAX already reports revenue in whole US dollars, so unlike the AdMob value it is passed on
    // without conversion.
    Analytics::ReportAdRevenue("applovin_max_sdk", info.revenue, "USD");
    // MAX mediates between networks, so the source is the network that filled this ad.
    Analytics::ReportAdImpression("MaxMedia", info.networkName, format, format, "USD", info.revenue);
    Log::Info("<Admob Firebase>[MaxMedia][" + format + "][USD][" + Number(info.revenue) + "]");
}

// ---- deferred forms and clean-up ----

Routine ConfigUtilityClientAdmobAdaptor::IsBannerLoadedCo(std::function<void(bool)> callback) {
    return AnswerLater([this] { return IsBannerLoaded(); }, std::move(callback));
}
Routine ConfigUtilityClientAdmobAdaptor::IsInterstitialLoadedCo(int placeid, std::function<void(bool)> callback) {
    return AnswerLater([this, placeid] { return IsInterstitialLoaded(placeid); }, std::move(callback));
}
Routine ConfigUtilityClientAdmobAdaptor::ShowInterstitialCo(int plaiceid, std::function<void(bool)> callback) {
    // The ad is shown on the next frame, when AnswerLater runs this, and the callback receives
    // ShowInterstitial's result.
    return AnswerLater([this, plaiceid] { return ShowInterstitial(plaiceid); }, std::move(callback));
}
Routine ConfigUtilityClientAdmobAdaptor::IsRewardLoadedCo(std::function<void(bool)> callback) {
    return AnswerLater([this] { return IsRewardLoaded(); }, std::move(callback));
}
Routine ConfigUtilityClientAdmobAdaptor::ShowRewardAdCo(std::function<void(bool)> callback) {
    return AnswerLater([this] { return ShowRewardAd(); }, std::move(callback));
}

void ConfigUtilityClientAdmobAdaptor::CleanUp() {
    if (bannerView) {
        // Handlers are cleared before Destroy so that tearing the ad down cannot call back into
        // the client. For the interstitial below, a close event would otherwise request a new ad
        // during clean-up.
        bannerView->SetHandlers({});
        bannerView->Destroy();
        bannerView.reset();
    }
    if (interstitial) {
        interstitial->SetHandlers({});
        interstitial->Destroy();
        interstitial.reset();
    }
    if (rewardedAd) rewardedAd->SetHandlers({});
    rewardedAd.reset();
    // The sub-client was started last in initialize() and is shut down last here, after this
    // client's own ads are gone.
    if (adconfigclient) adconfigclient->CleanUp();
}

}  // namespace qb
