// A small timer queue for the simulated outside services: work is queued with a latency and run on
// one of the service's own worker threads once the service's clock has passed its time, the way
// a real SDK calls back late and off the main thread. The clock is pushed in from outside (the
// game moves it each frame, a test moves it by hand), so nothing here sleeps on a wall clock.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace qb {

class CallbackScheduler {
public:
    explicit CallbackScheduler(int workers = 1);
    ~CallbackScheduler();
    CallbackScheduler(const CallbackScheduler&) = delete;
    CallbackScheduler& operator=(const CallbackScheduler&) = delete;

    // Any thread. Runs fn on a worker once Now() >= the current time + delay. Items due at the
    // same time start in the order they were queued. A throwing item is swallowed.
    void After(double delay, std::function<void()> fn);
    // Moves the clock (never back).
    void SetNow(double t);
    void Advance(double dt);
    double Now() const;
    // Blocks until nothing is due and no item is running (tests and shutdown).
    void WaitIdle();
    // Items not yet run.
    size_t Pending() const;

private:
    void Work();
    bool DueLocked() const;

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::map<std::pair<double, uint64_t>, std::function<void()>> queue_;
    uint64_t seq_ = 0;
    double now_ = 0;
    int running_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace qb
