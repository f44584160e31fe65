/*
 * Keeps one process-wide list of listeners behind one lock, which writing, adding, removing and
 * clearing all take. Write calls the listeners while holding it, so messages from several threads
 * are delivered one at a time.
 */
#include "engine/core/Log.h"

namespace qb {
namespace {
struct Registry {
    // Recursive because a listener that logs or changes the list from inside Write locks it again
    // on the same thread.
    std::recursive_mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int next = 1;
};
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Log: return "Log";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
        case LogLevel::Assert: return "Assert";
        case LogLevel::Exception: return "Exception";
    }
    return "Log";
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    std::string s(text);
    // Copy so a listener may remove itself while being called.
    auto copy = r.listeners;
    // A listener removed by an earlier one in this loop still gets this message.
    for (auto& [id, fn] : copy) fn(level, s);
}

int Log::AddListener(Listener listener) {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    int id = r.next++;
    r.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.listeners, [id](auto& p) { return p.first == id; });
}

void Log::ClearListeners() {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    r.listeners.clear();
}

}  // namespace qb
