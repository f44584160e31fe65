// How the simulated ad networks, the app-open ad, the consent service and the phone-side ad
// library behave: read from the "ads" member of the build settings, or from the file given with
// --ads. Every member is optional; what is left out keeps the default below (ads that fill).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qb {

enum class AdShowOutcome {
    Completed,     // watched to the end (a rewarded video pays)
    FailedToShow,  // accepted, then it never reaches the screen
    ClosedEarly,   // the close control is there at once; closing before the countdown pays nothing
};

struct AdFormatBehaviour {
    // One entry per load request: true fills, false fails; the last entry repeats for ever.
    std::vector<bool> fill{true};
    double latency = 1.0;  // seconds from the load request to its callback
    AdShowOutcome show = AdShowOutcome::Completed;
    double revenue = 0.002;  // US dollars per impression
    double duration = 0;     // the countdown of a rewarded video, seconds (0: closable at once)

    // The answer to the n-th load request (n from 0).
    bool FillsAt(size_t n) const { return fill.empty() || fill[n < fill.size() ? n : fill.size() - 1]; }
};

struct FirstNetworkBehaviour {
    double startLatency = 0.5;
    std::string currency = "USD";  // paid events come in micro-units of this currency
    AdFormatBehaviour interstitial, rewarded, banner, appOpen;
};

struct SecondNetworkBehaviour {
    double startLatency = 0.8;
    std::string networkName = "TestExchange";  // the name reported with each revenue event
    AdFormatBehaviour interstitial, rewarded, banner;
};

enum class SimConsentStatus { Unknown, Required, NotRequired, Obtained };

struct ConsentBehaviour {
    SimConsentStatus status = SimConsentStatus::NotRequired;  // what the update finds
    std::string updateError;                                  // "" none: the update fails with it
    std::string formError;                                    // "" none: the form fails with it
    bool formAccepts = true;  // the player's answer on the form: personalised ads or not
    double latency = 0.3;
};

struct PhoneLibraryBehaviour {
    AdFormatBehaviour interstitial, rewarded;
    double uiLatency = 0;                    // seconds the UI thread takes for each posted call
    std::vector<std::string> throwingCalls;  // phone-side methods that throw when called
};

struct AdSimBehaviour {
    FirstNetworkBehaviour first;
    SecondNetworkBehaviour second;
    ConsentBehaviour consent;
    PhoneLibraryBehaviour phone;

    // The defaults with what `j` sets laid over them. On a bad member: nullopt, and `error` names
    // it ("ads.first.rewarded.fill[2]: ...").
    static std::optional<AdSimBehaviour> FromJson(const nlohmann::json& j, std::string& error);
    static std::optional<AdSimBehaviour> FromText(const std::string& text, std::string& error);
    static std::optional<AdSimBehaviour> FromFile(const std::string& path, std::string& error);
};

}  // namespace qb
