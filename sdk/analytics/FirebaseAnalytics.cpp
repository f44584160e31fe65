/*
 * Packs an event's parameters into one JSON object, keeping text as text and numbers as numbers,
 * and appends it to the shared log if there is one.
 */
#include "sdk/analytics/FirebaseAnalytics.h"

#include "sdk/analytics/AnalyticsLog.h"

namespace qb {

void FirebaseAnalytics::LogEvent(const std::string& name, const std::vector<FirebaseParam>& params) {
    if (!log_) return;
    nlohmann::json p = nlohmann::json::object();
    for (auto& param : params) {
        if (auto* s = std::get_if<std::string>(&param.value)) p[param.name] = *s;
        else p[param.name] = std::get<double>(param.value);
    }
    log_->Append({{"service", "firebase"}, {"kind", "event"}, {"event", name}, {"params", std::move(p)}});
}

}  // namespace qb
