// Main-thread dispatcher tests: many producers, frame boundaries, throwing items.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Dispatcher.h"

using qb::MainThreadDispatcher;

// Checks the dispatcher's contract: work queued from any thread runs on the thread that calls
// Drain, in each producer's own order, one batch per drain. The first test races six producers
// against a draining main thread and compares what arrived with what was sent. The other two use a
// single thread, where the exact order and the pending count can be predicted: one queues from
// inside an item, the other throws from items.
TEST(DispatcherTest, ProducersKeepTheirOrderAndNothingIsLost) {
    MainThreadDispatcher d;
    const int producers = 6, items = 3000;
    std::vector<std::vector<int>> seen(producers);
    const auto mainThread = std::this_thread::get_id();
    // Atomic because an item run on the wrong thread would write it from there.
    std::atomic<bool> offMain{false};
    std::atomic<int> started{0};

    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p) {
        threads.emplace_back([&, p] {
            ++started;
            while (started < producers) std::this_thread::yield();  // all start together
            for (int i = 0; i < items; ++i)
                d.Enqueue([&, p, i] {
                    if (std::this_thread::get_id() != mainThread) offMain = true;
                    // Needs no lock as long as items run only inside Drain on the main thread,
                    // which is also the thread that reads the sizes in total.
                    seen[p].push_back(i);
                });
        });
    }
    // Drain while they produce, the way frames would.
    auto total = [&] {
        size_t n = 0;
        for (auto& s : seen) n += s.size();
        return n;
    };
    // Runs until 6 x 3000 = 18000 items have arrived.
    while (total() < size_t(producers) * items) {
        d.Drain();
        std::this_thread::yield();
    }
    for (auto& t : threads) t.join();
    // Nothing can be queued after the joins, so an item delivered twice would run here at the
    // latest and push a size past 3000.
    d.Drain();

    EXPECT_FALSE(offMain);
    EXPECT_EQ(d.Pending(), 0u);
    for (int p = 0; p < producers; ++p) {
        ASSERT_EQ(seen[p].size(), size_t(items)) << "producer " << p;
        for (int i = 0; i < items; ++i) ASSERT_EQ(seen[p][i], i) << "producer " << p;
    }
}

TEST(DispatcherTest, ItemsQueuedWhileDrainingWaitForTheNextFrame) {
    MainThreadDispatcher d;
    std::vector<std::string> ran;
    d.Enqueue([&] {
        ran.push_back("a");
        // Queued while the first batch is running, behind "b", so it has to wait for the second
        // Drain.
        d.Enqueue([&] { ran.push_back("c"); });
    });
    d.Enqueue([&] { ran.push_back("b"); });
    EXPECT_EQ(d.Pending(), 2u);

    d.Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(d.Pending(), 1u);
    d.Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(d.Pending(), 0u);
}

TEST(DispatcherTest, AThrowingItemIsLoggedAndTheRestRun) {
    std::vector<std::pair<qb::LogLevel, std::string>> logs;
    int id = qb::Log::AddListener([&](qb::LogLevel l, const std::string& t) { logs.emplace_back(l, t); });
    MainThreadDispatcher d;
    std::vector<int> ran;
    d.Enqueue([&] { ran.push_back(1); });
    d.Enqueue([] { throw std::runtime_error("reward callback failed"); });
    // Not a std::exception, so it has no message to compare. Only its level is checked below.
    d.Enqueue([] { throw 42; });
    d.Enqueue([&] { ran.push_back(4); });
    d.Drain();
    // Removed before the checks, because the listener refers to the local logs and a failing
    // ASSERT leaves the test early.
    qb::Log::RemoveListener(id);

    EXPECT_EQ(ran, (std::vector<int>{1, 4}));
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].first, qb::LogLevel::Exception);
    EXPECT_EQ(logs[0].second, "reward callback failed");
    EXPECT_EQ(logs[1].first, qb::LogLevel::Exception);
    EXPECT_EQ(d.Pending(), 0u);
}
