// The second ad network, simulated: one ad slot per ad-unit id, filled by its behaviour; callbacks
// on the scheduler's worker threads; what is shown goes to the presenter.
#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/ads/AdPresenter.h"
#include "sdk/ads/AdSimBehaviour.h"
#include "sdk/ads/CallbackScheduler.h"
#include "sdk/ads/SecondaryAdNetwork.h"

namespace qb {

class SimSecondaryAdNetwork : public SecondaryAdNetwork {
public:
    static inline const std::string kName = "MAX";
    static constexpr double kBannerRefresh = 30;  // seconds between banner loads

    SimSecondaryAdNetwork(SecondNetworkBehaviour behaviour, CallbackScheduler& scheduler, AdPresenter* presenter);
    ~SimSecondaryAdNetwork() override;

    void SetSdkKey(const std::string& key) override;
    void Initialize(std::function<void()> onInitialised) override;
    void SetInterstitialCallbacks(SecondaryAdCallbacks callbacks) override;
    void SetRewardedCallbacks(SecondaryAdCallbacks callbacks) override;
    void SetBannerCallbacks(SecondaryAdCallbacks callbacks) override;
    void LoadInterstitial(const std::string& unit) override;
    void ShowInterstitial(const std::string& unit) override;
    void LoadRewarded(const std::string& unit) override;
    void ShowRewarded(const std::string& unit) override;
    void CreateBanner(const std::string& unit) override;
    void SetBannerBackgroundColor(const std::string& unit, uint32_t rgba) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    void SetPersonalised(bool personalised) override;

    int loadRequests(const std::string& format) const;
    bool sdkKeySet() const { return keySet_; }

    struct State;

private:
    std::shared_ptr<State> state_;
    std::atomic<bool> keySet_{false};
};

}  // namespace qb
