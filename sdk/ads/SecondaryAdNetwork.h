// The second ad network: ads addressed by their ad-unit id, one set of callbacks per format.
// Calls are made on the main thread; callbacks may come on another thread, some time later.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace qb {

struct SecondaryAdInfo {
    std::string adUnitId;
    std::string networkName;  // the network that served the ad
    double revenue = 0;       // US dollars
};

struct SecondaryAdCallbacks {
    std::function<void(const std::string& unit)> loaded;
    std::function<void(const std::string& unit, const std::string& error)> loadFailed;
    std::function<void(const std::string& unit)> displayed;
    std::function<void(const std::string& unit, const std::string& error)> displayFailed;
    std::function<void(const std::string& unit)> clicked;
    std::function<void(const std::string& unit)> hidden;
    std::function<void(const std::string& unit)> rewardReceived;  // rewarded videos only
    std::function<void(const std::string& unit, const SecondaryAdInfo&)> revenuePaid;
};

class SecondaryAdNetwork {
public:
    virtual ~SecondaryAdNetwork() = default;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void Initialize(std::function<void()> onInitialised) = 0;

    virtual void SetInterstitialCallbacks(SecondaryAdCallbacks callbacks) = 0;
    virtual void SetRewardedCallbacks(SecondaryAdCallbacks callbacks) = 0;
    virtual void SetBannerCallbacks(SecondaryAdCallbacks callbacks) = 0;

    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual void ShowInterstitial(const std::string& unit) = 0;
    virtual void LoadRewarded(const std::string& unit) = 0;
    virtual void ShowRewarded(const std::string& unit) = 0;

    // A banner at the bottom centre; the network loads and refreshes it by itself.
    virtual void CreateBanner(const std::string& unit) = 0;
    virtual void SetBannerBackgroundColor(const std::string& unit, uint32_t rgba) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;

    virtual void SetPersonalised(bool personalised) = 0;
};

}  // namespace qb
