// Main-thread dispatcher: other threads queue work here, the engine runs it once per frame.
#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace qb {

class MainThreadDispatcher {
public:
    // Any thread. Items run in the order they were queued.
    void Enqueue(std::function<void()> fn);
    // Main thread. Runs what was queued before the call; items queued meanwhile wait for the next
    // frame, so a callback that re-queues itself cannot stall the frame. A throwing item is logged
    // and the rest still run.
    void Drain();
    // Items waiting for the next Drain.
    size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void()>> running_;  // kept to reuse its storage frame after frame
    bool draining_ = false;
};

}  // namespace qb
