// Stand-in for Firebase Analytics: named events with text or number parameters, in the order given.
#pragma once
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace qb {

class AnalyticsLog;

struct FirebaseParam {
    std::string name;
    std::variant<std::string, double> value;
};

class FirebaseAnalytics {
public:
    explicit FirebaseAnalytics(AnalyticsLog* log) : log_(log) {}
    void LogEvent(const std::string& name, const std::vector<FirebaseParam>& params);

private:
    AnalyticsLog* log_;
};

}  // namespace qb
