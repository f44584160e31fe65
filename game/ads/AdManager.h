// The game's ad policy: which rewarded video pays what, when an interstitial may show, the ad that
// follows a return to the app (behind a short cover), and the banner request. Kept across scene
// loads; later copies remove themselves.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ads/IConfigUtilityClient.h"

namespace qb {

class ADController;
class GameObject;

class AdManager : public Behaviour {
public:
    static AdManager* _instance;

    // Reward types of a rewarded-video request.
    static constexpr int kRewardShopCoins = 0;
    static constexpr int kRewardShopEnergy = 1;
    static constexpr int kRewardDailyCoins = 2;
    static constexpr int kRewardDailyCard = 3;
    static constexpr int kRewardLevelEnergy = 4;

    Ref<ADController> adm;  // wired in the scene
    std::shared_ptr<IRewardVideoAdListener> rewardedAd;
    std::shared_ptr<IBannerAdListener> bannerView;
    std::shared_ptr<IInterstitialAdListener> interAd;

    // The last request's type: one value for the whole game.
    int rewardType = 0;

    // A network's ad has loaded and the game has not used it yet. The client sets them; showing clears one.
    static bool admob_full_ok;
    static bool admob_video_ok;
    static bool applovin_full_ok;
    static bool applovin_video_ok;

    // Builds the full-screen cover shown before the pause ad as the last child of `parent`.
    std::function<GameObject*(GameObject* parent)> ADcover;
    Ref<GameObject> currentCover;
    static bool isADcovering;
    // The next return to the app was caused by the game itself, so no pause ad follows it.
    static bool applicationPauseByAd;
    // Returns to the app seen so far.
    static int pausecnt;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void RequestBanner();
    bool rewardedAdIsLoaded() const;
    void UserChoseToWatchAd(int type);
    bool interAdIsLoaded() const;
    void ShowInterAd();
    void ShowPauseAd();

    // Pays a finished video by type; other types pay nothing. Failures are logged, never retried.
    void PayReward(int type);

    Routine ADcoverAction();

    // Back to a fresh start (a new process; tests start several in one).
    static void ResetStatics();

private:
    IConfigUtilityClient* Client() const;
    void OnVideoFinished();
    void OnVideoLoaded();
    void OnVideoDismissed();
    static void RefreshOfferButtons();
    static void ClearFullFlag();
    std::vector<std::pair<AdEvent*, int>> subs_;
};

}  // namespace qb
