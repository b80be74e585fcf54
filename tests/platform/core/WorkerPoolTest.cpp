#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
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

TEST(WorkerPoolTest, ForEachRunsEveryIndexOnceAlsoFromAJobOfThePoolWithNoThreadFree) {
    constexpr std::size_t count = 500;
    for (const int threads : {1, 3}) {
        WorkerPool pool(threads);
        std::vector<std::atomic<int>> runs(count);
        pool.forEach(count, [&](std::size_t i) { ++runs[i]; });
        for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(runs[i], 1) << "index " << i << ", " << threads << " threads";

        // Every thread of the pool is inside a job that calls forEach: the callers run
        // what no free thread takes, so none waits for ever.
        std::vector<std::atomic<int>> nested(count * static_cast<std::size_t>(threads));
        std::latch done(threads);
        for (int t = 0; t < threads; ++t) {
            pool.submit([&, t] {
                pool.forEach(count, [&](std::size_t i) { ++nested[static_cast<std::size_t>(t) * count + i]; });
                done.count_down();
            });
        }
        done.wait();
        for (const auto& run : nested) ASSERT_EQ(run, 1) << threads << " threads";
    }
}

TEST(WorkerPoolTest, ForEachThrowsWhatAnIndexThrewOnceAllHaveRun) {
    WorkerPool pool(2);
    std::atomic<int> runs = 0;
    EXPECT_THROW(pool.forEach(50,
                              [&](std::size_t i) {
                                  ++runs;
                                  if (i == 7) throw std::runtime_error("seven");
                              }),
                 std::runtime_error);
    EXPECT_EQ(runs, 50);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
