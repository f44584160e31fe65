// The ad client over the app's phone-side ad library: hands it a local ad configuration, forwards
// the activity's start and end to it, and turns each contract operation into a call on the phone's
// UI thread. Queries wait for the UI thread's answer on one event, for at most blockingTimeout;
// the deferred forms poll instead. Phone-side failures are caught here and answered as false.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "game/ads/IConfigUtilityClient.h"
#include "sdk/bridge/PhoneAdBridge.h"

namespace qb {

// One event that any number of waits share: set by the UI thread, reset before each wait. A set
// carries the ticket of the wait it answers, so an answer that comes too late cannot end a later wait.
class ManualResetEvent {
public:
    explicit ManualResetEvent(bool signalled) : set_(signalled) {}
    // Returns the ticket for the wait that follows.
    uint64_t Reset();
    void Set(uint64_t ticket);
    bool WaitFor(std::chrono::milliseconds timeout);

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool set_;
    uint64_t ticket_ = 0;
};

class ConfigUtilityClient : public IConfigUtilityClient {
public:
    // Per network and format ids for the local configuration, and the host name; empty by default.
    static std::string admobbanner, admobinter, admobreward, fbbanner, fbinter, fbreward;
    static std::string testbanner, testinter, testreward;
    static std::string hostName;
    static void ResetStatics();

    explicit ConfigUtilityClient(phone::PhoneBridge& bridge);
    ~ConfigUtilityClient() override;

    // How long a query waits for the phone side before it answers false.
    std::chrono::milliseconds blockingTimeout{2000};

    phone::AdManager* admanager = nullptr;
    std::shared_ptr<void> adview;  // the phone-side banner view: no call obtains it, so banner calls skip it
    std::shared_ptr<phone::InterstitialAd> interad;
    bool isInitialed = false;
    BannerSize preferedBannerSize = BannerSize::Banner_Height_Adaptive;

    // The local configuration handed to the phone side, logged as it is built.
    std::string getLocalConfig() const;

    void initialize() override;
    void UpdateOrientation(int targetOri) override;
    void ShowBanner(int placeid, BannerPosition pos) override;
    void SetBannerVisibility(bool show) override;
    void SetBannerVisibility(bool show, bool autopause) override;
    void SetPreferedBannerSize(BannerSize size) override;
    void ForceUpdateBannerPosition(BannerPosition pos) override;
    bool IsBannerLoaded() override;
    Routine IsBannerLoadedCo(std::function<void(bool)> callback) override;
    void LoadInterstitial() override;
    bool IsInterstitialLoaded(int placeid) override;
    Routine IsInterstitialLoadedCo(int placeid, std::function<void(bool)> callback) override;
    bool ShowInterstitial(int plaiceid) override;
    Routine ShowInterstitialCo(int plaiceid, std::function<void(bool)> callback) override;
    void LoadRewardVideo() override;
    bool IsRewardLoaded() override;
    Routine IsRewardLoadedCo(std::function<void(bool)> callback) override;
    bool ShowRewardAd() override;
    Routine ShowRewardAdCo(std::function<void(bool)> callback) override;
    void CleanUp() override;

private:
    // Runs call on the UI thread and waits for its answer (false on a time-out or a failure).
    bool Blocking(const char* op, std::function<bool()> call);
    // Runs call on the UI thread without waiting; a failure is logged with op.
    void OnUiThread(const char* op, std::function<void()> call);
    Routine Poll(const char* op, bool needsInterstitial, std::function<bool()> call,
                 std::function<void(bool)> callback);

    phone::PhoneBridge& bridge_;
    phone::Activity* activity_ = nullptr;
    std::shared_ptr<ManualResetEvent> _mre = std::make_shared<ManualResetEvent>(true);
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::shared_ptr<phone::AdViewListener> bannerProxy_;
    std::shared_ptr<phone::InterstitialAdListener> interProxy_;
    std::shared_ptr<phone::RewardedAdListener> rewardProxy_;
};

}  // namespace qb
