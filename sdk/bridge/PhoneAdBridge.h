// The app's phone-side ad library as the game reaches it: a configuration entry class, an ad
// manager with class-wide calls, an interstitial object, and the listener interfaces the library
// calls back on its own thread. This small typed bridge stands where a native call bridge would.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qb::phone {

// The app's activity: the UI thread runs what is posted to it, in order.
class Activity {
public:
    virtual ~Activity() = default;
    virtual void runOnUiThread(std::function<void()> runnable) = 0;
};

class InterstitialAd;

// Listener interfaces; the library calls them by these names on its callback thread.
class AdViewListener {
public:
    virtual ~AdViewListener() = default;
    virtual void onSuccess(const void* interstitialAd) = 0;
    virtual void onFailure(const void* interstitialAd) = 0;
    virtual void onClick(const void* interstitialAd) = 0;
};

class InterstitialAdListener {
public:
    virtual ~InterstitialAdListener() = default;
    virtual void onSuccess(const void* interstitialAd) = 0;
    virtual void onFailure(const void* interstitialAd) = 0;
    virtual void onShow(const void* interstitialAd, const std::string& source, const std::string& id) = 0;
    virtual void onClick(const void* interstitialAd) = 0;
    virtual void onDismiss(const void* interstitialAd) = 0;
};

class RewardedAdListener {
public:
    virtual ~RewardedAdListener() = default;
    virtual void onSuccess(const void* interstitialAd) = 0;
    virtual void onFailure(const void* interstitialAd) = 0;
    virtual void onShow(const void* interstitialAd, const std::string& source, const std::string& id) = 0;
    virtual void onFinishWithReward(const void* interstitialAd) = 0;
    virtual void onClick(const void* interstitialAd) = 0;
    virtual void onDismiss(const void* interstitialAd) = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void load(std::shared_ptr<InterstitialAdListener> listener) = 0;
    virtual bool isLoaded() = 0;
};

class ConfigUtility {
public:
    virtual ~ConfigUtility() = default;
    virtual void initialize(Activity* activity, const std::string& hostName, const std::string& localConfig,
                            const std::vector<std::string>& list) = 0;
};

// Class-wide calls of the library's ad manager.
class AdManager {
public:
    virtual ~AdManager() = default;
    virtual void setPreferedBannerSize(int size) = 0;
    virtual std::shared_ptr<InterstitialAd> getInterstitialAd(const std::string& name) = 0;
    virtual void onCreate(Activity* activity) = 0;
    virtual void onStart(Activity* activity) = 0;
    virtual void onResume(Activity* activity) = 0;
    virtual void onPause(Activity* activity) = 0;
    virtual void onStop(Activity* activity) = 0;
    virtual void onDestroy(Activity* activity) = 0;
    virtual void onOritationChange(int targetOrientation) = 0;
    virtual bool showInterAd(const std::string& name, int placement) = 0;
    virtual void loadRewardAd(std::shared_ptr<RewardedAdListener> listener) = 0;
    virtual bool isRewardAdLoaded() = 0;
    virtual bool showReward() = 0;
};

class PhoneBridge {
public:
    virtual ~PhoneBridge() = default;
    virtual Activity* currentActivity() = 0;
    virtual ConfigUtility& ConfigUtility_getInstance() = 0;
    virtual AdManager& adManager() = 0;
};

}  // namespace qb::phone
