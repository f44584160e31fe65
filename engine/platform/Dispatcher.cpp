// Main-thread dispatcher: a locked queue swapped out and run at the dispatcher step of each frame.
#include "engine/platform/Dispatcher.h"

#include <exception>

#include "engine/core/Log.h"

namespace qb {

void MainThreadDispatcher::Enqueue(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(fn));
}

void MainThreadDispatcher::Drain() {
    // An item that drains again would run its own batch out of order; it gets nothing instead.
    if (draining_) return;
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return;
        running_.swap(queue_);
    }
    draining_ = true;
    for (auto& fn : running_) {
        try {
            fn();
        } catch (const std::exception& e) { Log::Exception(e.what()); } catch (...) {
            Log::Exception("unknown exception in a main-thread callback");
        }
        fn = nullptr;  // release what the item captured now, not at the next frame
    }
    running_.clear();
    draining_ = false;
}

size_t MainThreadDispatcher::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace qb
