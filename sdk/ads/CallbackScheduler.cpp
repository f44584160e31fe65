/*
 * Runs queued callbacks on worker threads against a clock that moves only through SetNow. After
 * files an item under its due time, and SetNow wakes the workers once something is due. Each
 * worker takes the earliest item, runs it with the mutex released and signals WaitIdle when
 * nothing is left to do. One mutex guards the queue, the clock, the running count and the stop
 * flag.
 */
#include "sdk/ads/CallbackScheduler.h"

namespace qb {

CallbackScheduler::CallbackScheduler(int workers) {
    if (workers < 1) workers = 1;
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
}

CallbackScheduler::~CallbackScheduler() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

bool CallbackScheduler::DueLocked() const { return !queue_.empty() && queue_.begin()->first.first <= now_; }

void CallbackScheduler::After(double delay, std::function<void()> fn) {
    if (!fn) return;
    {
        std::lock_guard lock(mutex_);
        // The sequence number keeps keys unique and breaks ties: at clock 2.0, two delays of 0.5
        // become (2.5, 0) and (2.5, 1).
        queue_.emplace(std::make_pair(now_ + (delay > 0 ? delay : 0), seq_++), std::move(fn));
    }
    wake_.notify_one();
}

void CallbackScheduler::SetNow(double t) {
    {
        std::lock_guard lock(mutex_);
        if (t > now_) now_ = t;
        if (!DueLocked()) return;
    }
    wake_.notify_all();
}

void CallbackScheduler::Advance(double dt) { SetNow(Now() + dt); }

double CallbackScheduler::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

size_t CallbackScheduler::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void CallbackScheduler::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return running_ == 0 && !DueLocked(); });
}

void CallbackScheduler::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || DueLocked(); });
        if (stop_) return;
        auto node = queue_.extract(queue_.begin());
        ++running_;
        lock.unlock();
        try {
            node.mapped()();
        } catch (...) {
            // An outside service's own failure stays inside it.
        }
        // Destroys the callable while unlocked, since its captures' destructors may call back in,
        // and before WaitIdle can see the item as finished.
        node = {};
        lock.lock();
        --running_;
        if (running_ == 0 && !DueLocked()) idle_.notify_all();
    }
}

}  // namespace qb
