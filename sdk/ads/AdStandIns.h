// Every simulated ad-side service of a run, over one timer queue with two worker threads: the two
// networks, the consent service and the phone-side ad library. The presenter draws what they show.
#pragma once
#include "sdk/ads/AdPresenter.h"
#include "sdk/ads/AdSimBehaviour.h"
#include "sdk/ads/CallbackScheduler.h"
#include "sdk/ads/SimPrimaryAdNetwork.h"
#include "sdk/ads/SimSecondaryAdNetwork.h"
#include "sdk/bridge/SimPhoneAdLibrary.h"
#include "sdk/consent/SimConsentService.h"

namespace qb {

struct AdStandIns {
    AdStandIns(const AdSimBehaviour& b, AdPresenter* presenter, int workers = 2)
        : scheduler(workers),
          first(b.first, scheduler, presenter),
          second(b.second, scheduler, presenter),
          consent(b.consent, scheduler),
          phone(b.phone, scheduler) {}

    CallbackScheduler scheduler;
    SimPrimaryAdNetwork first;
    SimSecondaryAdNetwork second;
    SimConsentService consent;
    phone::SimPhoneAdLibrary phone;
};

}  // namespace qb
