// The ad client the game uses: interstitials and rewarded videos from both networks at once, shown
// from the first network when it holds one; the banner from the first network until its third
// failure, then from the second; capped back-off retries; paid impressions reported. Every network
// callback is handed to the main thread before it touches any state. Loads wait for consent.
#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/ads/AdSdk.h"
#include "game/ads/IConfigUtilityClient.h"
#include "sdk/ads/PrimaryAdNetwork.h"
#include "sdk/ads/SecondaryAdNetwork.h"

namespace qb {

class AdmobAdaptorBannerAdListener : public IBannerAdListener {
public:
    void onALBannerSuccess();
    void onALBannerFailure();
    void onALBannerClick();
};

class AdmobAdaptorInterstitialAdListener : public IInterstitialAdListener {
public:
    void onALInterstitialSuccess();
    void onALInterstitialFailure();
    void onALInterstitialShow();
    void onALInterstitialClick();
    void onALInterstitialDismiss();
};

class AdmobAdaptorRewardVideoAdListener : public IRewardVideoAdListener {
public:
    void onALRewardVideoSuccess();
    void onALRewardVideoFailure();
    void onALRewardVideoShow();
    void onALRewardVideoFinishWithReward();
    void onALRewardVideoClick();
    void onALRewardVideoDismiss();
};

class ConfigUtilityClientAdmobAdaptor : public IConfigUtilityClient {
public:
    // The networks must outlive the client. The sub-client (the phone-side bridge) may be null.
    ConfigUtilityClientAdmobAdaptor(PrimaryAdNetwork& admob, SecondaryAdNetwork& max, AdIds ids,
                                    std::unique_ptr<IConfigUtilityClient> subClient = nullptr);
    ~ConfigUtilityClientAdmobAdaptor() override;

    // Whether ads may be requested yet (the consent answer); null: always. While it answers false
    // every load is held back, in order, and carried out by OnConsentChanged once it answers true.
    std::function<bool()> canRequestAds;
    void OnConsentChanged();
    size_t HeldLoads() const { return held_.size(); }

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

    void LoadBannerAgain();
    void AlInitializeInterstitialAds();
    void AlInitializeRewardedAds();

    // 2 to the power min(6, n) seconds after the n-th consecutive failure.
    static double RetryDelay(int attempt);
    // Runs action on the main thread after delay seconds of game time, on the host.
    void TryInvoke(std::function<void()> action, double delay);

    // A paid impression of either network: the Adjust record, the Firebase event, two log lines.
    // format: "full", "video", "banner" or "open".
    static void ReportAdmobRevenue(const std::string& format, const AdPaidValue& paid, const std::string& tag);
    static void ReportMaxRevenue(const std::string& format, const SecondaryAdInfo& info);

    bool isInitialed = false;
    bool admobInitialFinished = false;
    BannerSize preferedBannerSize = BannerSize::Banner_Height_Adaptive;
    BannerPosition currBannerPos = BannerPosition::Bottom;
    bool bannerLoaded = false;
    bool bannerAlreadyLoaded = false;
    bool needHideAfterLoaded = false;
    bool loadBannerAfterInit = false, loadInterstitialAfterInit = false, loadRewardAfterInit = false;
    int interstitialRetryAttempt = 0, rewardedRetryAttempt = 0;
    int alFullRetryAttempt = 0, alVideoRetryAttempt = 0;
    bool alFullIsReady = false, alVideoIsReady = false;
    std::unique_ptr<IConfigUtilityClient> adconfigclient;
    std::shared_ptr<PrimaryBannerView> bannerView;
    std::shared_ptr<PrimaryFullScreenAd> interstitial;
    std::shared_ptr<PrimaryFullScreenAd> rewardedAd;

    static bool useapplovinbanner;
    static int admobbannertrycnt;
    static constexpr int admobbannermaxtry = 3;
    static void ResetStatics();

private:
    // Hands work to the main thread from any thread; it is dropped if the client is gone by then.
    // Captured by value in every network callback, so a late callback never touches a dead client.
    struct MainPoster {
        MainThreadDispatcher* dispatcher = nullptr;
        std::weak_ptr<int> alive;
        void operator()(std::function<void()> fn) const;
    };
    MainPoster Poster() const;
    void Main(std::function<void()> fn);
    // Carries out a load now, or holds it back until consent allows ads. One held load per name.
    void RequestLoad(const std::string& name, std::function<void()> load);
    bool MayRequestAds() const { return !canRequestAds || canRequestAds(); }

    void CreateInterstitialAdAndLoad();
    void CreateRewardedAdAndLoad();
    void CreateBannerAndLoad();
    void OnAdmobStarted();
    void OnMaxStarted();
    void OnBannerLoaded();
    void OnBannerFailed(const std::string& error);
    void SwitchBannerToMax();
    void OnMaxBannerLoaded();
    void LoadMaxInterstitial();
    void LoadMaxRewarded();
    // The reward of one shown video: paid once, however often or late the network reports it.
    void PayVideoReward(unsigned show, const char* from);

    AdmobAdaptorBannerAdListener* Banner() const;
    AdmobAdaptorInterstitialAdListener* Inter() const;
    AdmobAdaptorRewardVideoAdListener* Reward() const;

    PrimaryAdNetwork& admob_;
    SecondaryAdNetwork& max_;
    AdIds ids_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::vector<std::pair<std::string, std::function<void()>>> held_;
    unsigned videoShow_ = 0;     // shows of a rewarded video so far, numbered from 1
    unsigned maxVideoShow_ = 0;  // the last of them on the second network (its reward names no show)
    std::set<unsigned> paidShows_;
};

}  // namespace qb
