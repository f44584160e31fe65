// The ad client that does nothing: no ad ever loads or shows, so every offer stays in its
// no-video state and no interstitial appears.
#pragma once
#include <string>
#include <vector>

#include "game/ads/IConfigUtilityClient.h"

namespace qb {

// Holds no state beyond the inherited listeners and host. The immediate queries return false at
// once, while the deferred forms give the same false a frame later through the callback.
class DummyConfigUtilityClient : public IConfigUtilityClient {
public:
    static const std::vector<std::string> BannerADID;
    static const std::vector<std::string> InterADID;

    // Must run before anyone subscribes, because the listener pointers are null until then.
    void initialize() override;
    void UpdateOrientation(int) override {}
    void ShowBanner(int, BannerPosition) override {}
    void SetBannerVisibility(bool) override {}
    void SetBannerVisibility(bool, bool) override {}
    void SetPreferedBannerSize(BannerSize) override {}
    void ForceUpdateBannerPosition(BannerPosition) override {}
    bool IsBannerLoaded() override { return false; }
    // The returned Routine has to be run for the callback to come. The answer takes a frame even
    // here, keeping the contract's wait of at least one frame.
    Routine IsBannerLoadedCo(std::function<void(bool)> callback) override;
    void LoadInterstitial() override {}
    bool IsInterstitialLoaded(int) override { return false; }
    Routine IsInterstitialLoadedCo(int placeid, std::function<void(bool)> callback) override;
    // False means no show was started, so no dismiss event will follow for a caller to wait on.
    bool ShowInterstitial(int) override { return false; }
    Routine ShowInterstitialCo(int plaiceid, std::function<void(bool)> callback) override;
    void LoadRewardVideo() override {}
    bool IsRewardLoaded() override { return false; }
    Routine IsRewardLoadedCo(std::function<void(bool)> callback) override;
    bool ShowRewardAd() override { return false; }
    Routine ShowRewardAdCo(std::function<void(bool)> callback) override;
    void CleanUp() override {}
};

}  // namespace qb
