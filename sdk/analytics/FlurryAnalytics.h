// Stand-in for the Flurry SDK: a session started with options, and events with string parameters.
#pragma once
#include <map>
#include <string>

namespace qb {

class AnalyticsLog;

class FlurryAnalytics {
public:
    struct Options {
        std::string apiKey;
        bool crashReporting = false;
        bool logEnabled = false;
        std::string logLevel = "verbose";
    };

    explicit FlurryAnalytics(AnalyticsLog* log) : log_(log) {}

    // Starts the session. The key is checked for shape and never written anywhere.
    void Build(const Options& options);
    bool started() const { return started_; }

    void LogEvent(const std::string& event);
    void LogEvent(const std::string& event, const std::map<std::string, std::string>& params);

    // Twenty upper-case letters or digits.
    static bool IsWellFormedKey(const std::string& key);

private:
    AnalyticsLog* log_;
    bool started_ = false;
};

}  // namespace qb
