/*
 * Writes a session record and event records to the shared log. Build checks the key's shape and
 * passes on only the verdict, and events are recorded whether or not a session was started.
 */
#include "sdk/analytics/FlurryAnalytics.h"

#include "engine/core/Log.h"
#include "sdk/analytics/AnalyticsLog.h"

namespace qb {

bool FlurryAnalytics::IsWellFormedKey(const std::string& key) {
    if (key.size() != 20) return false;
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

void FlurryAnalytics::Build(const Options& options) {
    // Only the first Build counts; a later one is ignored even if its options differ.
    if (started_) return;
    started_ = true;
    const bool keyOk = IsWellFormedKey(options.apiKey);
    // The key itself stays out of every log and file.
    if (!keyOk) Log::Warning("Flurry: the API key is missing or not 20 upper-case letters and digits");
    // A malformed key does not stop the session: the record is still written, with api_key_valid
    // false.
    if (log_)
        log_->Append({{"service", "flurry"},
                      {"kind", "session_start"},
                      {"crash_reporting", options.crashReporting},
                      {"log_enabled", options.logEnabled},
                      {"log_level", options.logLevel},
                      {"api_key_valid", keyOk}});
}

void FlurryAnalytics::LogEvent(const std::string& event) { LogEvent(event, {}); }

void FlurryAnalytics::LogEvent(const std::string& event, const std::map<std::string, std::string>& params) {
    if (!log_) return;
    // Starts as an object so that an event without parameters is written with {} and not null.
    nlohmann::json p = nlohmann::json::object();
    for (auto& [k, v] : params) p[k] = v;
    log_->Append({{"service", "flurry"}, {"kind", "event"}, {"event", event}, {"params", std::move(p)}});
}

}  // namespace qb
