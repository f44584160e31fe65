// The consent service, simulated: the status an update finds, its errors and the player's answer
// on the form come from the behaviour; completions on the scheduler's worker threads.
#pragma once
#include <atomic>
#include <mutex>

#include "sdk/ads/AdSimBehaviour.h"
#include "sdk/ads/CallbackScheduler.h"
#include "sdk/consent/ConsentService.h"

namespace qb {

class SimConsentService : public ConsentService {
public:
    SimConsentService(ConsentBehaviour behaviour, CallbackScheduler& scheduler)
        : behaviour_(std::move(behaviour)), scheduler_(scheduler) {}

    void RequestConsentInfoUpdate(const ConsentRequestParameters& params, ConsentDone done) override;
    ConsentStatus Status() const override { return status_; }
    void LoadAndShowConsentFormIfRequired(ConsentDone dismissed) override;
    void ShowPrivacyOptionsForm(ConsentDone dismissed) override;
    bool PersonalisedAdsAgreed() const override { return agreed_; }

    ConsentRequestParameters lastParameters() const {
        std::lock_guard lock(mutex_);
        return last_;
    }

private:
    ConsentBehaviour behaviour_;
    CallbackScheduler& scheduler_;
    std::atomic<ConsentStatus> status_{ConsentStatus::Unknown};
    std::atomic<bool> agreed_{false};
    mutable std::mutex mutex_;
    ConsentRequestParameters last_;
};

}  // namespace qb
