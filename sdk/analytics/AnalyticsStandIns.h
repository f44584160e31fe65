// The three analytics stand-ins over one shared log, as the app sets them up: the analytics log in
// private storage (<home>/analytics.jsonl) and, when given, the driver's events file.
#pragma once
#include <string>

#include "sdk/analytics/AdjustAnalytics.h"
#include "sdk/analytics/AnalyticsLog.h"
#include "sdk/analytics/FirebaseAnalytics.h"
#include "sdk/analytics/FlurryAnalytics.h"

namespace qb {

struct AnalyticsStandIns {
    static inline const std::string kLogFile = "analytics.jsonl";

    // home "" and events "": no files, every report goes to the engine log.
    AnalyticsStandIns(const std::string& home, const std::string& eventsFile)
        : log({home.empty() ? std::string() : home + "/" + kLogFile, eventsFile}) {}

    AnalyticsLog log;
    FlurryAnalytics flurry{&log};
    FirebaseAnalytics firebase{&log};
    AdjustAnalytics adjust{&log};
};

}  // namespace qb
