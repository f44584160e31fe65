// Stand-in for Adjust: ad revenue records and token events.
#pragma once
#include <string>

namespace qb {

class AnalyticsLog;

class AdjustAnalytics {
public:
    explicit AdjustAnalytics(AnalyticsLog* log) : log_(log) {}
    // source: "admob_sdk" or "applovin_max_sdk".
    void TrackAdRevenue(const std::string& source, double amount, const std::string& currency);
    void TrackEvent(const std::string& token);

private:
    AnalyticsLog* log_;
};

}  // namespace qb
