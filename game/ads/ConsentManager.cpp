/*
 * Asks the consent service for the player's answer at start-up and passes the result to both ad
 * networks, the ad controller and the app-open ads. Start requests a consent update; if the status
 * then allows ads, the news goes out at once, otherwise the form is loaded first. Every successful
 * path, and the privacy options form, ends in ConsentChanged, which does nothing while ads may not
 * be requested. Service callbacks go through a MainHandoff before they act.
 */
#include "game/ads/ConsentManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/ADController.h"
#include "game/ads/AdSdk.h"
#include "game/ads/Analytics.h"
#include "game/ads/MainHandoff.h"
#include "game/ads/OpenAdsManager.h"
#include "game/core/GameData.h"
#include "game/core/Settings.h"
#include "sdk/ads/PrimaryAdNetwork.h"
#include "sdk/ads/SecondaryAdNetwork.h"
#include "sdk/consent/ConsentService.h"

namespace qb {

ConsentManager* ConsentManager::single = nullptr;

// Without a consent service ads are allowed. With one, only Obtained and NotRequired pass; any
// other status holds ads back.
bool ConsentManager::CanRequestAds() {
    auto* consent = AdSdk::Get().consent;
    if (!consent) return true;
    auto s = consent->Status();
    return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
}

// The first instance wins and survives scene changes; a later one destroys its own game object and
// leaves the pointer alone.
void ConsentManager::Awake() {
    if (single && single != this) {
        Destroy(gameObject());
        return;
    }
    single = this;
    DontDestroyOnLoad(gameObject());
}

void ConsentManager::Start() {
    // A duplicate rejected in Awake must not send a second consent request.
    if (single != this) return;
    GatherConsent([this](const std::string& m) { consentComplete(m); },
                  [this](const std::string& m) { consentError(m); });
}

void ConsentManager::OnDestroy() {
    // Only the registered instance clears the pointer, so the end of a duplicate does not
    // unregister the survivor.
    if (single == this) single = nullptr;
}

void ConsentManager::GatherConsent(std::function<void(const std::string&)> onComplete,
                                   std::function<void(const std::string&)> onError) {
    Log::Error("<Consent>GatherConsent");
    auto* consent = AdSdk::Get().consent;
    if (!consent) {
        Log::Warning("<Consent> no consent service in this run");
        // Neither callback runs on this path.
        return;
    }
    ConsentRequestParameters params;
    params.tagForUnderAgeOfConsent = false;
    // The debug geography and the test devices would make a real player a tester: test mode only.
    if (GameData::TestMode) {
        params.debugGeography = "EEA";
        // A missing or non-array setting adds no test devices, and entries that are not strings
        // are skipped.
        if (auto it = Settings::Get().raw.find("consent_test_device_ids");
            it != Settings::Get().raw.end() && it->is_array())
            for (auto& id : *it)
                if (id.is_string()) params.testDeviceHashedIds.push_back(id.get<std::string>());
    }
    auto* engine = Engine::Current();
    MainHandoff post{engine ? engine->services().dispatcher : nullptr, alive_};
    consent->RequestConsentInfoUpdate(params, [this, post, onComplete, onError](const std::optional<std::string>& err) {
        post([this, post, err, onComplete, onError] {
            if (err) {
                if (onError) onError(*err);
                reportFlurry("update_consent_error");
                return;
            }
            Log::Error("<Consent>Consent information updated.");
            // The update alone can settle the matter, for instance when the status is NotRequired;
            // no form is requested then.
            if (CanRequestAds()) {
                if (onComplete) onComplete("gathered or not required");
                Log::Error("<Consent>has already been gathered or not required.");
                reportFlurry("gathered_or_not_required");
                ConsentChanged();
                return;
            }
            reportFlurry("load_and_show_consent");
            Log::Error("<Consent>LoadAndShowConsentFormIfRequired");
            // Fetched again because this runs later than the request, when the service may no
            // longer be set.
            auto* consent = AdSdk::Get().consent;
            if (!consent) return;
            consent->LoadAndShowConsentFormIfRequired([post, onError](const std::optional<std::string>& formErr) {
                post([formErr, onError] {
                    if (formErr) {
                        if (onError) onError(*formErr);
                        reportFlurry("show_consent_error");
                        return;
                    }
                    reportFlurry("show_consent_success");
                    Log::Error("<Consent>Load and show form success");
                    ConsentChanged();
                });
            });
        });
    });
}

void ConsentManager::ShowPrivacyOptionsForm(std::function<void(const std::string&)> onComplete) {
    Log::Info("Showing privacy options form.");
    auto* consent = AdSdk::Get().consent;
    if (!consent) return;
    auto* engine = Engine::Current();
    MainHandoff post{engine ? engine->services().dispatcher : nullptr, alive_};
    consent->ShowPrivacyOptionsForm([post, onComplete](const std::optional<std::string>& err) {
        post([err, onComplete] {
            if (err && onComplete) onComplete(*err);
            // Runs even after an error, so the networks are brought in line with whatever status
            // the service now holds.
            ConsentChanged();
        });
    });
}

void ConsentManager::consentComplete(const std::string& message) { Log::Error("<Consent><Complete>" + message); }
void ConsentManager::consentError(const std::string& message) { Log::Error("<Consent><Error>" + message); }

void ConsentManager::reportFlurry(const std::string& flag) { Analytics::FlurryEvent("consent", "flag", flag); }

// Obtained means that an answer exists, not that the player agreed: with Obtained and
// PersonalisedAdsAgreed false, ads still run but personalised is false.
void ConsentManager::ConsentChanged() {
    if (!CanRequestAds()) return;
    const auto& sdk = AdSdk::Get();
    bool personalised =
        !sdk.consent || sdk.consent->Status() == ConsentStatus::NotRequired || sdk.consent->PersonalisedAdsAgreed();
    if (!personalised) Log::Info("<Consent> ads are served without personal data");
    // Both networks get the choice before the controller and the app-open ads are told, so loads
    // started by that news already follow it.
    if (sdk.admob) sdk.admob->SetPersonalised(personalised);
    if (sdk.max) sdk.max->SetPersonalised(personalised);
    if (ADController::_instance) ADController::_instance->ConsentChanged();
    OpenAdsManager::ConsentChanged();
}

}  // namespace qb
