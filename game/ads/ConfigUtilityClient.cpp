// The phone-side bridge client.
#include "game/ads/ConfigUtilityClient.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/ads/MainHandoff.h"

namespace qb {

// ---- the event ----

uint64_t ManualResetEvent::Reset() {
    // Clearing the flag and advancing the ticket under one lock makes the previous ticket stale in
    // the same step. ticket_ starts at 0, so the first call returns 1.
    std::lock_guard lock(mutex_);
    set_ = false;
    return ++ticket_;
}

void ManualResetEvent::Set(uint64_t ticket) {
    {
        std::lock_guard lock(mutex_);
        // A late answer is dropped here: if the wait for ticket 3 timed out and Reset has since
        // handed out 4, Set(3) changes nothing and the wait for 4 goes on.
        if (ticket != ticket_) return;
        set_ = true;
    }
    // The lock is released before notifying, so a woken thread does not run straight into a held
    // mutex.
    cv_.notify_all();
}

bool ManualResetEvent::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wake-ups and also a Set that came before the wait began, in
    // which case this returns at once. False means the timeout passed with set_ still false.
    return cv_.wait_for(lock, timeout, [this] { return set_; });
}

// ---- listener proxies: the phone side calls them on its own thread ----

namespace {

const AdEventArgs kNoData;

// Carries one listener event from the calling thread to the main thread. The lambda holds shared
// ownership of the listener and the event data, so both last until the event has been emitted, and
// it copies the log line for the same reason.
template <class L>
void RaiseOnMain(const MainHandoff& post, std::shared_ptr<IAdListener> listener, AdEvent L::*event,
                 std::string line = {}, std::shared_ptr<AdEventArgs> args = nullptr) {
    post([listener, event, line, args] {
        if (!line.empty()) Log::Info(line);
        // The cast is unchecked. It holds because each proxy is built in initialize() with a
        // listener of exactly the type whose events it names.
        auto* l = static_cast<L*>(listener.get());
        (l->*event).Emit(l, args ? *args : kNoData);
    });
}

// The data is shared rather than passed by reference because the phone-side callback that supplied
// source and id has returned by the time the main thread emits the event.
std::shared_ptr<AdEventArgs> Shown(const std::string& source, const std::string& id) {
    auto a = std::make_shared<AdLoadedEventArgs>();
    a->Source = source;
    a->Id = id;
    return a;
}

// Holds the handoff and the listener but not the client, so a callback from the phone side does
// not touch client members on the phone's thread.
class BannerAdListener : public phone::AdViewListener {
public:
    BannerAdListener(MainHandoff post, std::shared_ptr<IAdListener> l) : post_(post), l_(std::move(l)) {}
    void onSuccess(const void*) override { RaiseOnMain(post_, l_, &IBannerAdListener::OnSuccess, "banner ad loaded"); }
    void onFailure(const void*) override { RaiseOnMain(post_, l_, &IBannerAdListener::OnFailure); }
    void onClick(const void*) override { RaiseOnMain(post_, l_, &IBannerAdListener::OnClick); }

private:
    MainHandoff post_;
    std::shared_ptr<IAdListener> l_;
};

// The base needs its phone:: qualifier because this class has the same name as the interface it
// implements.
class InterstitialAdListener : public phone::InterstitialAdListener {
public:
    InterstitialAdListener(MainHandoff post, std::shared_ptr<IAdListener> l) : post_(post), l_(std::move(l)) {}
    void onSuccess(const void*) override {
        RaiseOnMain(post_, l_, &IInterstitialAdListener::OnSuccess, "inter ad loaded");
    }
    void onFailure(const void*) override {
        RaiseOnMain(post_, l_, &IInterstitialAdListener::OnFailure, "inter ad failed to load");
    }
    // Of the interstitial events this is the one that carries data; the others are emitted with
    // the shared empty kNoData.
    void onShow(const void*, const std::string& source, const std::string& id) override {
        RaiseOnMain(post_, l_, &IInterstitialAdListener::OnShow, {}, Shown(source, id));
    }
    void onClick(const void*) override { RaiseOnMain(post_, l_, &IInterstitialAdListener::OnClick); }
    void onDismiss(const void*) override { RaiseOnMain(post_, l_, &IInterstitialAdListener::OnDismiss); }

private:
    MainHandoff post_;
    std::shared_ptr<IAdListener> l_;
};

class RewardVideoAdListener : public phone::RewardedAdListener {
public:
    RewardVideoAdListener(MainHandoff post, std::shared_ptr<IAdListener> l) : post_(post), l_(std::move(l)) {}
    void onSuccess(const void*) override {
        RaiseOnMain(post_, l_, &IRewardVideoAdListener::OnSuccess, "reward ad loaded");
    }
    void onFailure(const void*) override {
        RaiseOnMain(post_, l_, &IRewardVideoAdListener::OnFailure, "reward ad failed to load");
    }
    void onShow(const void*, const std::string& source, const std::string& id) override {
        RaiseOnMain(post_, l_, &IRewardVideoAdListener::OnShow, {}, Shown(source, id));
    }
    // The reward and the dismissal are separate events, each posted as the phone side reports it.
    // The proxy neither reorders them nor derives one from the other.
    void onFinishWithReward(const void*) override {
        RaiseOnMain(post_, l_, &IRewardVideoAdListener::OnFinishWithReward);
    }
    void onClick(const void*) override { RaiseOnMain(post_, l_, &IRewardVideoAdListener::OnClick); }
    void onDismiss(const void*) override { RaiseOnMain(post_, l_, &IRewardVideoAdListener::OnDismiss); }

private:
    MainHandoff post_;
    std::shared_ptr<IAdListener> l_;
};

}  // namespace

// ---- the client ----

std::string ConfigUtilityClient::admobbanner, ConfigUtilityClient::admobinter, ConfigUtilityClient::admobreward;
std::string ConfigUtilityClient::fbbanner, ConfigUtilityClient::fbinter, ConfigUtilityClient::fbreward;
std::string ConfigUtilityClient::testbanner, ConfigUtilityClient::testinter, ConfigUtilityClient::testreward;
std::string ConfigUtilityClient::hostName = "placeholder.example.com";

// The ids are static and so outlast a client; without this they would carry over to the next one.
// The host literal repeats the initial value above, so the two have to change together.
void ConfigUtilityClient::ResetStatics() {
    admobbanner = admobinter = admobreward = fbbanner = fbinter = fbreward = "";
    testbanner = testinter = testreward = "";
    hostName = "placeholder.example.com";
}

// Nothing is called on the bridge until initialize(). The bridge is held by reference and has to
// outlive that call.
ConfigUtilityClient::ConfigUtilityClient(phone::PhoneBridge& bridge) : bridge_(bridge) {}

ConfigUtilityClient::~ConfigUtilityClient() = default;

std::string ConfigUtilityClient::getLocalConfig() const {
    using J = nlohmann::ordered_json;
    // Google comes first, Facebook second. With ids A and B the result is
    // [{"type":"google","id":"A"},{"type":"facebook","id":"B"}]. An unset id is written as an
    // empty string; its entry is not left out.
    auto list = [](const std::string& google, const std::string& facebook) {
        return J::array({J{{"type", "google"}, {"id", google}}, J{{"type", "facebook"}, {"id", facebook}}});
    };
    J banner = {{"type", "priority"}, {"_orient", 1}, {"ad", list(admobbanner, fbbanner)}};
    J inter = {{"type", "priority"}, {"ad", list(admobinter, fbinter)}, {"_orient", 1}};
    J rewarded = {{"type", "priority"}, {"_orient", 1}, {"ad", list(admobreward, fbreward)}};
    J config = {{"ad", {{"banner", banner}, {"inter", inter}, {"_rewarded", rewarded}}}};
    // ordered_json keeps insertion order, so the text follows the order written above. dump()
    // throws on strings that are not valid UTF-8; initialize() calls this method inside its try
    // block and logs that.
    std::string text = config.dump();
    Log::Info(text);
    return text;
}

void ConfigUtilityClient::OnUiThread(const char* op, std::function<void()> call) {
    // Without an activity there is no UI thread to post to. The call is dropped silently, which is
    // also what happens before initialize().
    if (!activity_) return;
    std::string name = op;
    // The dispatcher is read here, on the caller's thread. The posted lambda then needs no access
    // to the client.
    MainHandoff post{Dispatcher(), alive_};
    try {
        activity_->runOnUiThread([call = std::move(call), name, post] {
            // No exception may escape into the phone's UI thread. The message is copied because it
            // dies with the exception, while the log line is written later on the main thread.
            try {
                call();
            } catch (const std::exception& e) {
                std::string what = e.what();
                post([name, what] { Log::Error("<Bridge> " + name + " failed on the phone side: " + what); });
            } catch (...) {
                post([name] { Log::Error("<Bridge> " + name + " failed on the phone side"); });
            }
        });
    } catch (const std::exception& e) { Log::Error("<Bridge> " + name + " could not be posted: " + e.what()); }
}

// A time-out, a failed post and an exception look the same to the caller as a plain "no"; the log
// tells them apart. A time-out does not cancel the posted call, which may still run later with its
// answer discarded.
bool ConfigUtilityClient::Blocking(const char* op, std::function<bool()> call) {
    if (!activity_) return false;
    struct Answer {
        std::atomic<bool> value{false};
        std::mutex mutex;
        std::string error;
    };
    // Shared because the UI thread may write its answer after this method has timed out and
    // returned. The event is copied into the lambda for the same reason.
    auto answer = std::make_shared<Answer>();
    auto event = _mre;
    // The ticket has to be taken before the call is posted. If the UI thread answered first, Reset
    // would wipe that answer and the wait would run to its full length.
    uint64_t ticket = event->Reset();
    try {
        activity_->runOnUiThread([call = std::move(call), answer, event, ticket] {
            try {
                answer->value = call();
            } catch (const std::exception& e) {
                std::lock_guard lock(answer->mutex);
                answer->error = e.what();
            } catch (...) {
                std::lock_guard lock(answer->mutex);
                answer->error = "unknown failure";
            }
            // Placed after the handlers so that a call that throws also ends the wait at once
            // instead of using up the timeout.
            event->Set(ticket);
        });
    } catch (const std::exception& e) {
        Log::Error(std::string("<Bridge> ") + op + " could not be posted: " + e.what());
        // Nothing was posted, so nothing would set the event; waiting here would just cost the
        // whole timeout.
        return false;
    }
    // The phone side may hang; the game must not.
    if (!event->WaitFor(blockingTimeout)) {
        Log::Error(std::string("<Bridge> ") + op + " got no answer from the phone side in " +
                   std::to_string(blockingTimeout.count()) + " ms; answering false");
        return false;
    }
    std::lock_guard lock(answer->mutex);
    if (!answer->error.empty()) {
        Log::Error(std::string("<Bridge> ") + op + " failed on the phone side: " + answer->error);
        return false;
    }
    return answer->value;
}

Routine ConfigUtilityClient::Poll(const char* op, bool needsInterstitial, std::function<bool()> call,
                                  std::function<void(bool)> callback) {
    struct Record {
        std::atomic<bool> answer{false};
        std::atomic<bool> finished{false};
        std::mutex mutex;
        std::string error;
    };
    // The record is shared with the UI thread's lambda, so either side may finish first. After the
    // first NextFrame below, the routine works on this record and its own locals and no longer
    // reads client members.
    auto rec = std::make_shared<Record>();
    std::string name = op;
    // The interstitial forms capture interad without testing it. This check keeps a null ad from
    // being called on the UI thread.
    if (needsInterstitial && !interad) {
        Log::Info("initial error");
        // Marking the record finished with its answer still false sends this case down the normal
        // path: one frame later the callback gets false.
        rec->finished = true;
    } else if (!activity_) {
        rec->finished = true;
    } else {
        try {
            activity_->runOnUiThread([call = std::move(call), rec] {
                try {
                    rec->answer.store(call(), std::memory_order_relaxed);
                } catch (const std::exception& e) {
                    std::lock_guard lock(rec->mutex);
                    rec->error = e.what();
                } catch (...) {
                    std::lock_guard lock(rec->mutex);
                    rec->error = "unknown failure";
                }
                // The answer is stored before the flag; the main thread reads it only after the flag.
                rec->finished.store(true, std::memory_order_release);
            });
        } catch (const std::exception& e) {
            Log::Error("<Bridge> " + name + " could not be posted: " + e.what());
            rec->finished = true;
        }
    }
    // Without a callback nobody needs the answer, so the routine ends here while the posted call
    // still runs. An exception in it is then not logged.
    if (!callback) co_return;
    // One frame passes even if the answer is already in, so the callback does not run before the
    // first wait. Blocking's timeout does not apply to the loop that follows.
    co_await NextFrame();
    while (!rec->finished.load(std::memory_order_acquire)) co_await NextFrame();
    bool result = rec->answer.load(std::memory_order_relaxed);
    {
        std::lock_guard lock(rec->mutex);
        if (!rec->error.empty()) {
            Log::Error("<Bridge> " + name + " failed on the phone side: " + rec->error);
            result = false;
        }
    }
    callback(result);
}

// ---- start-up and the contract ----

void ConfigUtilityClient::initialize() {
    // Set first, so SetPreferedBannerSize refuses changes from here on, even if a phone-side step
    // below fails.
    isInitialed = true;
    activity_ = bridge_.currentActivity();
    try {
        bridge_.ConfigUtility_getInstance().initialize(activity_, hostName, getLocalConfig(), {});
    } catch (const std::exception& e) {
        Log::Error(std::string("<Bridge> initialize failed on the phone side: ") + e.what());
    }
    // A non-null admanager is what the other operations take as the sign that initialize() has
    // run.
    admanager = &bridge_.adManager();
    try {
        // This is where the preferred size reaches the phone side, so it has to be chosen before
        // initialize().
        admanager->setPreferedBannerSize(int(preferedBannerSize));
    } catch (const std::exception& e) {
        Log::Error(std::string("<Bridge> setPreferedBannerSize failed on the phone side: ") + e.what());
    }
    // The listeners are created anew here, and the proxies below are bound to these objects.
    // Handlers have to be attached after initialize(), and replacing a listener later would leave
    // its proxy on the old one.
    bannerListener = std::make_shared<IBannerAdListener>();
    interadListener = std::make_shared<IInterstitialAdListener>();
    rewardListener = std::make_shared<IRewardVideoAdListener>();
    MainHandoff post{Dispatcher(), alive_};
    bannerProxy_ = std::make_shared<BannerAdListener>(post, bannerListener);
    interProxy_ = std::make_shared<InterstitialAdListener>(post, interadListener);
    rewardProxy_ = std::make_shared<RewardVideoAdListener>(post, rewardListener);
    try {
        // On an exception interad stays null; interstitial queries and shows then answer false and
        // loads do nothing.
        interad = admanager->getInterstitialAd("inter");
    } catch (const std::exception& e) {
        Log::Error(std::string("<Bridge> getInterstitialAd failed on the phone side: ") + e.what());
    }
    // Copied into locals so that the lambdas do not capture the client, which may be gone when the
    // UI thread runs them.
    auto* am = admanager;
    auto* activity = activity_;
    // The three steps follow the activity's start order. They are posted separately, so a failure
    // in one is logged and the next still runs.
    OnUiThread("onCreate", [am, activity] { am->onCreate(activity); });
    OnUiThread("onStart", [am, activity] { am->onStart(activity); });
    OnUiThread("onResume", [am, activity] { am->onResume(activity); });
}

void ConfigUtilityClient::UpdateOrientation(int targetOri) {
    if (!admanager) return;
    auto* am = admanager;
    // The banner view's setPosition(2) would follow; there is no banner view to move.
    OnUiThread("onOritationChange", [am, targetOri] { am->onOritationChange(targetOri); });
}

// No call hands the game the phone-side banner view, so the banner operations have nothing to act on.
void ConfigUtilityClient::ShowBanner(int, BannerPosition) {}
void ConfigUtilityClient::SetBannerVisibility(bool) {}
void ConfigUtilityClient::SetBannerVisibility(bool, bool) {}
void ConfigUtilityClient::ForceUpdateBannerPosition(BannerPosition) {}
bool ConfigUtilityClient::IsBannerLoaded() { return false; }
Routine ConfigUtilityClient::IsBannerLoadedCo(std::function<void(bool)> callback) {
    // The constant answer still takes the usual route through Poll, so the callback arrives at
    // least a frame later, like that of the other deferred queries.
    return Poll(
        "isLoaded", false, [] { return false; }, std::move(callback));
}

void ConfigUtilityClient::SetPreferedBannerSize(BannerSize size) {
    if (isInitialed) {
        Log::Error("SetPreferedBannerSize should called before ConfigUtilityClient.initialize()");
        return;
    }
    preferedBannerSize = size;
}

void ConfigUtilityClient::LoadInterstitial() {
    if (!interad) return;
    auto ad = interad;
    // The proxy is captured by shared pointer and stays alive until the UI thread has passed it to
    // load().
    auto proxy = interProxy_;
    OnUiThread("load", [ad, proxy] { ad->load(proxy); });
}

bool ConfigUtilityClient::IsInterstitialLoaded(int) {
    if (!interad) {
        Log::Info("initial error");
        return false;
    }
    auto ad = interad;
    return Blocking("isLoaded", [ad] { return ad->isLoaded(); });
}

Routine ConfigUtilityClient::IsInterstitialLoadedCo(int, std::function<void(bool)> callback) {
    auto ad = interad;
    return Poll(
        "isLoaded", true, [ad] { return ad->isLoaded(); }, std::move(callback));
}

bool ConfigUtilityClient::ShowInterstitial(int plaiceid) {
    if (!interad) {
        Log::Info("initial error");
        return false;
    }
    auto* am = admanager;
    // interad serves as the guard here; the show itself goes through the manager, under the same
    // "inter" name that initialize() used to get the ad.
    return Blocking("showInterAd", [am, plaiceid] { return am->showInterAd("inter", plaiceid); });
}

Routine ConfigUtilityClient::ShowInterstitialCo(int plaiceid, std::function<void(bool)> callback) {
    auto* am = admanager;
    return Poll(
        "showInterAd", true, [am, plaiceid] { return am->showInterAd("inter", plaiceid); }, std::move(callback));
}

void ConfigUtilityClient::LoadRewardVideo() {
    if (!admanager) return;
    auto* am = admanager;
    auto proxy = rewardProxy_;
    OnUiThread("loadRewardAd", [am, proxy] { am->loadRewardAd(proxy); });
}

bool ConfigUtilityClient::IsRewardLoaded() {
    if (!admanager) return false;
    auto* am = admanager;
    return Blocking("isRewardAdLoaded", [am] { return am->isRewardAdLoaded(); });
}

Routine ConfigUtilityClient::IsRewardLoadedCo(std::function<void(bool)> callback) {
    auto* am = admanager;
    // Poll guards the interstitial but not the manager, so the lambda tests am itself and answers
    // false when it is null.
    return Poll(
        "isRewardAdLoaded", false, [am] { return am && am->isRewardAdLoaded(); }, std::move(callback));
}

bool ConfigUtilityClient::ShowRewardAd() {
    if (!admanager) return false;
    auto* am = admanager;
    return Blocking("showReward", [am] { return am->showReward(); });
}

Routine ConfigUtilityClient::ShowRewardAdCo(std::function<void(bool)> callback) {
    auto* am = admanager;
    return Poll(
        "showReward", false, [am] { return am && am->showReward(); }, std::move(callback));
}

void ConfigUtilityClient::CleanUp() {
    if (!admanager) return;
    auto* am = admanager;
    auto* activity = activity_;
    // Blocking is used so that the phone side has normally finished before this returns, or the
    // timeout has passed. The three steps share one call and run in order; if one throws, those
    // after it are skipped.
    Blocking("onPause/onStop/onDestroy", [am, activity] {
        am->onPause(activity);
        am->onStop(activity);
        am->onDestroy(activity);
        return true;
    });
}

}  // namespace qb
