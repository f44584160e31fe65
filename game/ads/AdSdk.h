// The outside ad services the game was handed at start (the simulated networks, consent, the
// phone-side library) and the clock they call back on. The app installs them; tests install
// their own. With nothing installed the ad controller falls back to the do-nothing client.
#pragma once
#include <string>

namespace qb {

class PrimaryAdNetwork;
class SecondaryAdNetwork;
class ConsentService;
class CallbackScheduler;
namespace phone {
class PhoneBridge;
}

struct AdSdkServices {
    PrimaryAdNetwork* admob = nullptr;
    SecondaryAdNetwork* max = nullptr;
    ConsentService* consent = nullptr;
    phone::PhoneBridge* phone = nullptr;
    CallbackScheduler* clock = nullptr;  // moved to the game's real time every frame
};

// Ad-unit ids and keys, from the build settings.
struct AdIds {
    std::string admobBanner, admobInterstitial, admobRewarded, admobAppOpen;
    std::string maxInterstitial, maxRewarded, maxBanner, maxSdkKey;
    // The phone-side library's ids per network and format, and its host name.
    std::string bridgeAdmobBanner, bridgeAdmobInter, bridgeAdmobReward;
    std::string bridgeFbBanner, bridgeFbInter, bridgeFbReward;
    std::string bridgeHost;
    // From the loaded build settings (missing members stay empty).
    static AdIds FromSettings();
};

class AdSdk {
public:
    static void Install(const AdSdkServices& services);
    static void Uninstall();
    static const AdSdkServices& Get();
    static bool Installed();
    // Main thread, once a frame: the services' clock follows the game's real time.
    static void Tick(double realtime);
};

}  // namespace qb
