// The first ad network, simulated: fills, latencies, show outcomes and revenue from its behaviour;
// callbacks on the scheduler's worker threads; what is shown goes to the presenter.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/ads/AdPresenter.h"
#include "sdk/ads/AdSimBehaviour.h"
#include "sdk/ads/CallbackScheduler.h"
#include "sdk/ads/PrimaryAdNetwork.h"

namespace qb {

class SimPrimaryAdNetwork : public PrimaryAdNetwork {
public:
    static inline const std::string kName = "AdMob";

    // The scheduler and presenter must outlive the network; the presenter may be null (nothing drawn,
    // every show is closed at once as if watched to its end).
    SimPrimaryAdNetwork(FirstNetworkBehaviour behaviour, CallbackScheduler& scheduler, AdPresenter* presenter);

    void Initialize(std::function<void()> onStarted) override;
    void LoadInterstitial(const std::string& unitId, LoadDone done) override;
    void LoadRewarded(const std::string& unitId, LoadDone done) override;
    void LoadAppOpen(const std::string& unitId, bool portrait, LoadDone done) override;
    std::shared_ptr<PrimaryBannerView> CreateBanner(const std::string& unitId, PrimaryBannerSize size,
                                                    bool top) override;
    void SetPersonalised(bool personalised) override;

    // Load requests so far, per format (tests).
    int loadRequests(const std::string& format) const;

    struct Shared;  // what the ads of this network share with it

private:
    void LoadFullScreen(const std::string& format, const std::string& unitId, const AdFormatBehaviour& b,
                        std::atomic<size_t>& counter, LoadDone done);
    std::shared_ptr<Shared> shared_;
    FirstNetworkBehaviour behaviour_;
};

}  // namespace qb
