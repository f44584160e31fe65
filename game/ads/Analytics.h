// The analytics services the game reports through. The app owns the three stand-ins and hands
// them over with Install; until then reports go to a default set that writes to the engine log.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/AdjustAnalytics.h"
#include "sdk/analytics/FirebaseAnalytics.h"
#include "sdk/analytics/FlurryAnalytics.h"

namespace qb {

// Build settings the reports need (from the shipped settings.json or the --settings file).
struct AnalyticsSettings {
    std::string flurryApiKey;                    // "flurry_api_key"
    std::map<int, std::string> milestoneTokens;  // "adjust_milestone_tokens": {"10": "abc123", ...}

    // Missing or malformed members are left empty and logged; never throws.
    static AnalyticsSettings FromJsonText(const std::string& text, const std::string& source);
};

struct AnalyticsSinks {
    FlurryAnalytics* flurry = nullptr;
    FirebaseAnalytics* firebase = nullptr;
    AdjustAnalytics* adjust = nullptr;
};

class Analytics {
public:
    // A null sink keeps the default one. The sinks must outlive the game (or a later Uninstall).
    static void Install(const AnalyticsSinks& sinks, std::optional<AnalyticsSettings> settings = std::nullopt);
    static void Uninstall();

    static FlurryAnalytics& Flurry();
    static FirebaseAnalytics& Firebase();
    static AdjustAnalytics& Adjust();
    // Installed settings, else the game's loaded build settings, else the shipped "settings".
    static const AnalyticsSettings& Settings();

    // The boot loader's Flurry start: crash reporting and logging on, verbose, the settings' key.
    static void StartFlurry();
    // Flurry events the ad and consent code send directly ("ad_video_show", "consent" ...).
    static void FlurryEvent(const std::string& event);
    static void FlurryEvent(const std::string& event, const std::string& key, const std::string& value);

    // One paid impression: Firebase "ad_impression" and the Adjust revenue record.
    static void ReportAdImpression(const std::string& adPlatform, const std::string& adSource,
                                   const std::string& adUnitName, const std::string& adFormat,
                                   const std::string& currency, double value);
    static void ReportAdRevenue(const std::string& source, double amount, const std::string& currency);

    // Adjust milestone event for a cleared level, when that level has a configured token.
    static constexpr int kMilestones[] = {10, 20, 30, 50, 100, 200, 500, 1000, 2000, 4000};
    static void TrackLevelMilestone(int level);
    // The token that would be sent for level, or nullopt (not a milestone, or not configured).
    static std::optional<std::string> MilestoneToken(int level);
};

}  // namespace qb
