// The consent service that comes with the first ad network: it updates what it knows about the
// player's consent, answers the consent status, and loads and shows its form when consent is
// required. Calls on the main thread; completions may come on another thread.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qb {

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    // Test mode only: where the player is taken to be, and the devices treated as test devices.
    std::string debugGeography;  // "" none, "EEA"
    std::vector<std::string> testDeviceHashedIds;
};

// The error of a failed update or form, if any.
using ConsentDone = std::function<void(const std::optional<std::string>& error)>;

class ConsentService {
public:
    virtual ~ConsentService() = default;
    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& params, ConsentDone done) = 0;
    virtual ConsentStatus Status() const = 0;
    virtual void LoadAndShowConsentFormIfRequired(ConsentDone dismissed) = 0;
    virtual void ShowPrivacyOptionsForm(ConsentDone dismissed) = 0;
    // The player agreed to personalised ads on the form (false until the form says so).
    virtual bool PersonalisedAdsAgreed() const = 0;
};

}  // namespace qb
