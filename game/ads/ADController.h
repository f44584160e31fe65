// Owns the one ad client: creates it, starts it, asks for the banner, an interstitial and a
// rewarded video, and cleans it up at the end. Kept across scene loads; later copies remove themselves.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "game/ads/IConfigUtilityClient.h"

namespace qb {

class ADController : public Behaviour {
public:
    static ADController* _instance;

    // Makes the client the controller owns. The app (or a test) may set it before the controller
    // is created; left empty, the two-network client over the installed networks is used (the
    // do-nothing client when none are installed).
    static std::function<std::unique_ptr<IConfigUtilityClient>()> clientFactory;

    std::unique_ptr<IConfigUtilityClient> configclient;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The consent answer now allows ads: the loads held back until then are made.
    void ConsentChanged();

    void showBanner();
    void onOrientationChange();
    void forceUpdateBannerPos();
    void loadInterstitial();
    void loadRewardVideo();

    void InterstitialAdOnClosed(IAdListener* sender, const AdEventArgs& e);
    void RewardAdOnClosed(IAdListener* sender, const AdEventArgs& e);
    void RewardAdOnFinishWithRewarded(IAdListener* sender, const AdEventArgs& e);

    void SetBannerVisibility(bool show);
    bool showInterstitialAd();
    bool showRewardAd();
    // The deferred shows; each logs its result when the client answers.
    Routine showInterstitialAdCo();
    Routine showRewardAdCo();

private:
    void Unsubscribe();
    std::shared_ptr<IInterstitialAdListener> interListener_;
    std::shared_ptr<IRewardVideoAdListener> rewardListener_;
    std::vector<int> interSubs_, rewardFinishSubs_, rewardDismissSubs_;
};

}  // namespace qb
