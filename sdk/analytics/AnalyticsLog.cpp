/*
 * Opens the report files once, at construction, then numbers each record, adds the time if a clock
 * is there, and writes it to the open files. One mutex covers both numbering and writing, so lines
 * land in a file in "seq" order.
 */
#include "sdk/analytics/AnalyticsLog.h"

#include <filesystem>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace qb {

AnalyticsLog::AnalyticsLog(std::vector<std::string> paths) {
    for (auto& p : paths) {
        if (p.empty()) continue;
        std::error_code ec;
        const auto parent = std::filesystem::path(p).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        auto f = std::make_unique<std::ofstream>(p, std::ios::app | std::ios::binary);
        if (!*f) {
            Log::Error("analytics: cannot open " + p + " for appending; reports will not go there");
            continue;
        }
        files_.push_back(std::move(f));
    }
}

uint64_t AnalyticsLog::count() const {
    std::lock_guard lock(mutex_);
    return seq_;
}

void AnalyticsLog::Append(nlohmann::json record) {
    std::string line;
    {
        std::lock_guard lock(mutex_);
        // Counts up before use: the first record gets 1, and seq_ is then also the number of
        // records so far, which count() returns.
        record["seq"] = ++seq_;
        if (Engine* e = Engine::Current(); e && e->services().clock)
            record["time"] = FormatLocalTime(e->services().clock->NowSeconds());
        // Texts from players or content might not be UTF-8; replace rather than throw.
        line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        for (auto& f : files_) {
            *f << line << '\n';
            f->flush();
        }
    }
    // Runs outside the lock, so with several threads these lines may come out of "seq" order;
    // files_ is fixed after construction and can be read here.
    if (files_.empty()) Log::Info("[analytics] " + line);
}

}  // namespace qb
