#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/core/WorkerPool.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::WorkerPool;

TEST(WorkerPoolTest, RunsEveryJobAwayFromTheCallerAndOneThreadKeepsTheOrder) {
    for (const int threads : {1, 4}) {
        constexpr int jobs = 200;
        std::mutex mutex;
        std::vector<int> order;
        std::set<std::thread::id> workers;
        std::latch done(jobs);
        {
            WorkerPool pool(threads);
            EXPECT_EQ(pool.threadCount(), threads);
            for (int i = 0; i < jobs; ++i) {
                pool.submit([&, i] {
                    {
                        const std::scoped_lock lock(mutex);
                        order.push_back(i);
                        workers.insert(std::this_thread::get_id());
                    }
                    done.count_down();
                });
            }
            done.wait();
        }
        ASSERT_EQ(order.size(), static_cast<std::size_t>(jobs)) << threads << " threads";
        EXPECT_FALSE(workers.contains(std::this_thread::get_id()));
        EXPECT_LE(workers.size(), static_cast<std::size_t>(threads));
        if (threads == 1) {
            for (int i = 0; i < jobs; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
        }
    }
    EXPECT_EQ(WorkerPool(0).threadCount(), 1) << "a pool always has a thread";
}

TEST(WorkerPoolTest, GoingAwayFinishesTheRunningJobAndDropsTheWaitingOnes) {
    std::promise<void> started;
    std::atomic<bool> finished = false;
    std::atomic<int> laterRuns = 0;
    {
        WorkerPool pool(1);
        pool.submit([&] {
            started.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            finished = true;
        });
        for (int i = 0; i < 10; ++i) pool.submit([&] { ++laterRuns; });
        started.get_future().wait();
    }
    EXPECT_TRUE(finished) << "the running job was waited for";
    EXPECT_EQ(laterRuns, 0) << "jobs no thread had taken were dropped";
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
