/*
 * Keeps the set of outside ad services in one process-wide record and reads the ad ids from the
 * build settings. Install must come before the ad controller wakes, because the controller picks
 * its client then.
 */
#include "game/ads/AdSdk.h"

#include "game/core/Settings.h"
#include "sdk/ads/CallbackScheduler.h"

namespace qb {

namespace {
AdSdkServices g_services;
}

// Copies plain pointers and takes no ownership, so the installer keeps the services alive until
// Uninstall.
void AdSdk::Install(const AdSdkServices& services) { g_services = services; }
void AdSdk::Uninstall() { g_services = {}; }
const AdSdkServices& AdSdk::Get() { return g_services; }
// Only the two networks are required; the phone library, consent and clock may be null.
bool AdSdk::Installed() { return g_services.admob && g_services.max; }

void AdSdk::Tick(double realtime) {
    if (g_services.clock) g_services.clock->SetNow(realtime);
}

AdIds AdIds::FromSettings() {
    const auto& raw = Settings::Get().raw;
    // A missing key, or a value that is not a string, gives an empty string instead of an
    // exception.
    auto text = [](const nlohmann::json& j, const char* key) -> std::string {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    AdIds ids;
    ids.admobBanner = text(raw, "admob_banner_id");
    ids.admobInterstitial = text(raw, "admob_interstitial_id");
    ids.admobRewarded = text(raw, "admob_rewarded_id");
    ids.admobAppOpen = text(raw, "admob_app_open_id");
    ids.maxInterstitial = text(raw, "max_interstitial_id");
    ids.maxRewarded = text(raw, "max_rewarded_id");
    ids.maxBanner = text(raw, "max_banner_id");
    ids.maxSdkKey = text(raw, "max_sdk_key");
    if (auto b = raw.find("bridge"); b != raw.end() && b->is_object()) {
        ids.bridgeAdmobBanner = text(*b, "admobbanner");
        ids.bridgeAdmobInter = text(*b, "admobinter");
        ids.bridgeAdmobReward = text(*b, "admobreward");
        ids.bridgeFbBanner = text(*b, "fbbanner");
        ids.bridgeFbInter = text(*b, "fbinter");
        ids.bridgeFbReward = text(*b, "fbreward");
        ids.bridgeHost = text(*b, "host");
    }
    return ids;
}

}  // namespace qb
