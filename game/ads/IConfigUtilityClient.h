// The one ad client contract the game talks to, and the listener contracts its events come through.
// Implementations raise every listener event on the main thread.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace qb {

enum class BannerSize { Banner_Smart = 1, Banner_Height_50 = 2, Banner_Height_90 = 3, Banner_Height_Adaptive = 6 };
enum class BannerPosition { Top = 1, Bottom = 2 };

// Event data. Most events carry the empty base.
struct AdEventArgs {
    virtual ~AdEventArgs() = default;
};
struct AdLoadedEventArgs : AdEventArgs {
    std::string Source;  // the network of the ad that was shown
    std::string Id;      // its ad id
};
struct AdErrorEventArgs : AdEventArgs {
    std::string ErrorMsg;
};

class IAdListener {
public:
    virtual ~IAdListener() = default;
};

// (sender, event data); the sender is the listener that raised the event.
using AdEvent = Event<IAdListener*, const AdEventArgs&>;

class IBannerAdListener : public IAdListener {
public:
    AdEvent OnSuccess;  // loaded
    AdEvent OnFailure;  // failed to load
    AdEvent OnClick;
};

class IInterstitialAdListener : public IAdListener {
public:
    AdEvent OnSuccess;  // loaded
    AdEvent OnFailure;  // failed to load
    AdEvent OnShow;
    AdEvent OnClick;
    AdEvent OnDismiss;  // closed
};

class IRewardVideoAdListener : public IAdListener {
public:
    AdEvent OnSuccess;  // loaded
    AdEvent OnFailure;  // failed to load
    AdEvent OnShow;
    AdEvent OnFinishWithReward;  // the reward was earned
    AdEvent OnClick;
    AdEvent OnDismiss;  // closed, or failed to show
};

// Declared for native ads; no client in the game raises these.
class IUniNativeAdListener : public IAdListener {
public:
    AdEvent OnSuccess;
    AdEvent OnFailure;
    AdEvent OnClick;
    AdEvent OnShow;
    AdEvent OnMediaDownloaded;
};

class MainThreadDispatcher;

class IConfigUtilityClient {
public:
    virtual ~IConfigUtilityClient() = default;

    // Set by initialize(); never null afterwards, so subscribers may attach at once.
    std::shared_ptr<IBannerAdListener> bannerListener;
    std::shared_ptr<IInterstitialAdListener> interadListener;
    std::shared_ptr<IRewardVideoAdListener> rewardListener;

    // The behaviour that runs the client's timed routines (the ad controller hands itself over).
    // Called on the main thread; it also takes the engine's main-thread dispatcher.
    void SetHost(Behaviour* host);
    Behaviour* Host() const { return host_.Get(); }

    virtual void initialize() = 0;
    // 1 portrait, 2 landscape.
    virtual void UpdateOrientation(int targetOri) = 0;
    virtual void ShowBanner(int placeid, BannerPosition pos) = 0;
    virtual void SetBannerVisibility(bool show) = 0;
    virtual void SetBannerVisibility(bool show, bool autopause) = 0;
    // Only effective before initialize().
    virtual void SetPreferedBannerSize(BannerSize size) = 0;
    virtual void ForceUpdateBannerPosition(BannerPosition pos) = 0;
    virtual bool IsBannerLoaded() = 0;
    // The deferred forms: run on the main thread, wait at least one frame, then hand the answer of
    // the synchronous twin to `callback` (a null callback: the operation alone).
    virtual Routine IsBannerLoadedCo(std::function<void(bool)> callback) = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialLoaded(int placeid) = 0;
    virtual Routine IsInterstitialLoadedCo(int placeid, std::function<void(bool)> callback) = 0;
    // True when a show was started.
    virtual bool ShowInterstitial(int plaiceid) = 0;
    virtual Routine ShowInterstitialCo(int plaiceid, std::function<void(bool)> callback) = 0;
    virtual void LoadRewardVideo() = 0;
    virtual bool IsRewardLoaded() = 0;
    virtual Routine IsRewardLoadedCo(std::function<void(bool)> callback) = 0;
    virtual bool ShowRewardAd() = 0;
    virtual Routine ShowRewardAdCo(std::function<void(bool)> callback) = 0;
    // Releases banner, interstitial and rewarded objects.
    virtual void CleanUp() = 0;

protected:
    // SDK callbacks come on the SDK's threads; game state is touched only on the main thread.
    // Safe from any thread. Without a dispatcher the callback is logged and dropped.
    void PostToMainThread(std::function<void()> fn) const;
    MainThreadDispatcher* Dispatcher() const { return dispatcher_; }
    // Raises one listener event on the main thread. The listener is held until then.
    template <class L>
    void RaiseOnMainThread(const std::shared_ptr<L>& listener, AdEvent L::*event,
                           std::shared_ptr<const AdEventArgs> args = nullptr) const {
        if (!listener) return;
        PostToMainThread([listener, event, args] {
            static const AdEventArgs kEmpty;
            ((*listener).*event).Emit(listener.get(), args ? *args : kEmpty);
        });
    }

private:
    Ref<Behaviour> host_;
    MainThreadDispatcher* dispatcher_ = nullptr;
};

}  // namespace qb
