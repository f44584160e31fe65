/*
 * Plays out the consent flow from the configured behaviour: an update sets the status, and the
 * form acts only if that status is Required. Answers arrive through the scheduler after the
 * behaviour's latency, which is why status and agreement are atomics. The callbacks hold a plain
 * this, so the service must outlive them.
 */
#include "sdk/consent/SimConsentService.h"

namespace qb {

void SimConsentService::RequestConsentInfoUpdate(const ConsentRequestParameters& params, ConsentDone done) {
    {
        std::lock_guard lock(mutex_);
        last_ = params;
    }
    scheduler_.After(behaviour_.latency, [this, done = std::move(done)] {
        // A failed update leaves the status and the agreement as they were.
        if (!behaviour_.updateError.empty()) {
            if (done) done(behaviour_.updateError);
            return;
        }
        switch (behaviour_.status) {
            case SimConsentStatus::Unknown: status_ = ConsentStatus::Unknown; break;
            case SimConsentStatus::Required: status_ = ConsentStatus::Required; break;
            case SimConsentStatus::NotRequired: status_ = ConsentStatus::NotRequired; break;
            case SimConsentStatus::Obtained:
                status_ = ConsentStatus::Obtained;
                agreed_ = true;
                break;
        }
        if (done) done(std::nullopt);
    });
}

void SimConsentService::LoadAndShowConsentFormIfRequired(ConsentDone dismissed) {
    scheduler_.After(behaviour_.latency, [this, dismissed = std::move(dismissed)] {
        // Tested when the callback runs, not at the call, so an update that completes in between
        // counts. If no form is required, dismissed is still called, without an error.
        if (status_ == ConsentStatus::Required) {
            if (!behaviour_.formError.empty()) {
                if (dismissed) dismissed(behaviour_.formError);
                return;
            }
            // Either answer is an answer: the status is obtained, with or without personal data.
            agreed_ = behaviour_.formAccepts;
            // Stored after agreed_, so a thread that sees this Obtained also finds the answer: a
            // refusal gives Obtained with agreed_ false.
            status_ = ConsentStatus::Obtained;
        }
        if (dismissed) dismissed(std::nullopt);
    });
}

void SimConsentService::ShowPrivacyOptionsForm(ConsentDone dismissed) {
    scheduler_.After(behaviour_.latency, [this, dismissed = std::move(dismissed)] {
        if (!behaviour_.formError.empty()) {
            if (dismissed) dismissed(behaviour_.formError);
            return;
        }
        if (dismissed) dismissed(std::nullopt);
    });
}

}  // namespace qb
