/*
 * Turns ad revenue and token events into JSON records tagged "adjust" and hands them to the shared
 * log; without a log both calls return and nothing is recorded.
 */
#include "sdk/analytics/AdjustAnalytics.h"

#include "sdk/analytics/AnalyticsLog.h"

namespace qb {

void AdjustAnalytics::TrackAdRevenue(const std::string& source, double amount, const std::string& currency) {
    if (!log_) return;
    log_->Append({{"service", "adjust"},
                  {"kind", "ad_revenue"},
                  {"source", source},
                  {"amount", amount},
                  {"currency", currency}});
}

void AdjustAnalytics::TrackEvent(const std::string& token) {
    if (!log_) return;
    log_->Append({{"service", "adjust"}, {"kind", "event"}, {"token", token}});
}

}  // namespace qb
