// Where the analytics stand-ins put their reports: one JSON object a line, appended to the
// analytics log in private storage and to the driver's events file. With no file at all each
// line goes to the engine log instead, so a bare run still shows what it would have sent.
#pragma once
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qb {

class AnalyticsLog {
public:
    // Empty paths are skipped; a file that cannot be opened is logged once and skipped.
    explicit AnalyticsLog(std::vector<std::string> paths = {});
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    // Adds "seq" and, when an engine with a clock is running, "time" (local date-time).
    void Append(nlohmann::json record);

    bool writesFiles() const { return !files_.empty(); }
    uint64_t count() const;

private:
    std::vector<std::unique_ptr<std::ofstream>> files_;
    mutable std::mutex mutex_;
    uint64_t seq_ = 0;
};

}  // namespace qb
