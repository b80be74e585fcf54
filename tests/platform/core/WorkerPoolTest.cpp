#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/EndsWithin.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/Singletons.h"
#include "platform/core/ThreadStart.h"
#include "platform/core/UsableCores.h"
#include "platform/core/WorkerPool.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::ErrorCapture;
using platform::core::overrideUsableCores;
using platform::core::ThreadStart;
using platform::core::WorkerPool;
using platform::core::testing::endsWithin;

// A bound on a hang only: the jobs waited for take microseconds, and a broken pool fails the
// test instead of blocking the run for ever. The state the jobs touch is made before the
// pool and every gate is opened before a check may end the test, so a pool that lost or
// held up a job still goes away.
constexpr auto HANG_LIMIT = std::chrono::seconds(30);

// Whether `done` came to hold within the limit.
bool waitUntil(const std::function<bool()>& done) {
    const auto started = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::steady_clock::now() - started > HANG_LIMIT) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Whether the job behind `result` ran within the limit.
bool ranInTime(const std::future<void>& result) { return result.wait_for(HANG_LIMIT) == std::future_status::ready; }

TEST(WorkerPoolTest, RunsEveryJobAwayFromTheCallerAndOneThreadKeepsTheOrder) {
    for (const int threads : {1, 4}) {
        constexpr int jobs = 200;
        std::mutex mutex;
        std::vector<int> order;
        std::set<std::thread::id> workers;
        std::atomic<int> ran = 0;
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
                    ++ran;
                });
            }
            ASSERT_TRUE(waitUntil([&] { return ran == jobs; })) << ran << " of " << jobs << " jobs ran";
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
    const std::future<void> hasStarted = started.get_future();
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
        ASSERT_TRUE(ranInTime(hasStarted));
    }
    EXPECT_TRUE(finished) << "the running job was waited for";
    EXPECT_EQ(laterRuns, 0) << "jobs no thread had taken were dropped";
}

// Settled (between two tests), the pool leaves nothing of what came before: the work ahead
// no thread took is dropped, the work under way and needed now is waited for, and what the
// jobs threw, before the settling or while it waited, is forgotten. The pool goes on taking
// work.
TEST(WorkerPoolTest, SettlingDropsWorkAheadWaitsForTheRestAndForgetsWhatWasThrown) {
    ErrorCapture errors;
    std::atomic<bool> threwBefore = false;
    std::promise<void> started;
    const std::future<void> hasStarted = started.get_future();
    std::promise<void> gate;
    const std::shared_future<void> opened = gate.get_future().share();
    std::atomic<bool> runningFinished = false;
    std::atomic<bool> neededRan = false;
    std::atomic<int> aheadRuns = 0;
    std::atomic<bool> settled = false;
    WorkerPool pool(1);
    // Needed now, on the one thread: it has run and thrown once the next job starts.
    pool.submit([&] {
        threwBefore = true;
        throw std::runtime_error("thrown before the settling");
    });
    pool.submit([&] {
        started.set_value();
        opened.wait();
        runningFinished = true;
        throw std::runtime_error("thrown while the settling waited");
    });
    pool.submit([&] { neededRan = true; });
    for (int i = 0; i < 5; ++i) pool.submitAhead([&] { ++aheadRuns; });
    const bool startedInTime = ranInTime(hasStarted);
    std::atomic<bool> waitedForTheRunningJob = false;
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        waitedForTheRunningJob = !settled;
        gate.set_value();
    });
    endsWithin(HANG_LIMIT, "settling", [&] {
        pool.settle();
        settled = true;
    });
    opener.join();
    ASSERT_TRUE(startedInTime);
    EXPECT_TRUE(threwBefore);
    EXPECT_TRUE(waitedForTheRunningJob);
    EXPECT_TRUE(runningFinished);
    EXPECT_TRUE(neededRan) << "work needed now is done, not dropped";
    EXPECT_EQ(aheadRuns, 0) << "work ahead no thread took is dropped";
    pool.raiseFailures();
    EXPECT_EQ(errors.messages(), std::vector<std::string>{}) << "what the jobs threw is not raised after";

    std::promise<void> after;
    const std::future<void> ranAfter = after.get_future();
    pool.submitAhead([&] { after.set_value(); });
    EXPECT_TRUE(ranInTime(ranAfter));
}

// The shared pool is settled with the platform's state: a test's work ahead never runs into
// the next test, which would find the decodings it made.
TEST(WorkerPoolTest, TheSharedPoolIsSettledWithThePlatformsState) {
    WorkerPool& pool = WorkerPool::shared();
    std::promise<void> gate;
    const std::shared_future<void> opened = gate.get_future().share();
    std::atomic<int> started = 0;
    std::atomic<bool> aheadRan = false;
    // Every thread busy, so that the work ahead waits in the queue.
    for (int i = 0; i < pool.threadCount(); ++i) {
        pool.submit([&] {
            ++started;
            opened.wait();
        });
    }
    pool.submitAhead([&] { aheadRan = true; });
    const bool allBusy = waitUntil([&] { return started == pool.threadCount(); });
    std::thread opening([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.set_value();
    });
    endsWithin(HANG_LIMIT, "the reset", [] { platform::core::Singletons::resetAll(); });
    opening.join();
    ASSERT_TRUE(allBusy);
    // Work ahead runs in the order it came: had the first been kept, it would have been
    // taken before this one.
    std::promise<void> after;
    const std::future<void> ranAfter = after.get_future();
    pool.submitAhead([&] { after.set_value(); });
    ASSERT_TRUE(ranInTime(ranAfter));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(aheadRan);
}

// A job that throws (short of memory for the pixels it makes) ends alone: the thread
// takes the next job, and the main thread hears of it at its next turn.
TEST(WorkerPoolTest, AJobThatThrowsEndsAloneAndIsRaisedOnTheMainThreadLater) {
    ErrorCapture errors;
    std::promise<void> ranOn;
    const std::future<void> wentOn = ranOn.get_future();
    WorkerPool pool(1);
    // Done ahead, one at a time: the one that failed no longer counts as running.
    pool.submitAhead([] { throw std::runtime_error("no pixels"); });
    pool.submitAhead([] { throw std::bad_alloc(); });
    pool.submitAhead([&] { ranOn.set_value(); });
    ASSERT_TRUE(ranInTime(wentOn)) << "the thread took the job after those that threw";
    EXPECT_TRUE(errors.empty()) << "the sink is the main thread's";
    pool.raiseFailures();
    EXPECT_EQ(errors.messages(),
              (std::vector<std::string>{"Error: Error no pixels", "Error: MemoryError std::bad_alloc"}));
    pool.raiseFailures();
    EXPECT_EQ(errors.messages().size(), 2u) << "each once";
}

TEST(WorkerPoolTest, ForEachRunsEveryIndexOnceAlsoFromAJobOfThePoolWithNoThreadFree) {
    constexpr std::size_t count = 500;
    for (const int threads : {1, 3}) {
        std::vector<std::atomic<int>> runs(count);
        std::vector<std::atomic<int>> nested(count * static_cast<std::size_t>(threads));
        std::atomic<int> jobsDone = 0;
        WorkerPool pool(threads);
        pool.forEach(count, [&](std::size_t i) { ++runs[i]; });
        for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(runs[i], 1) << "index " << i << ", " << threads << " threads";

        // Every thread of the pool is inside a job that calls forEach: the callers run
        // what no free thread takes, so none waits for ever.
        for (int t = 0; t < threads; ++t) {
            pool.submit([&, t] {
                pool.forEach(count, [&](std::size_t i) { ++nested[static_cast<std::size_t>(t) * count + i]; });
                ++jobsDone;
            });
        }
        ASSERT_TRUE(waitUntil([&] { return jobsDone == threads; }))
            << jobsDone << " of " << threads << " jobs finished, " << threads << " threads";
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

TEST(WorkerPoolTest, WorkNeededNowGoesBeforeWorkAheadAndAlwaysFindsAThread) {
    std::promise<void> gate;
    const std::shared_future<void> open = gate.get_future().share();
    std::atomic<int> aheadStarted = 0;
    std::atomic<int> aheadDone = 0;
    std::promise<void> ranNow;
    const std::future<void> nowRan = ranNow.get_future();
    WorkerPool pool(3);
    for (int i = 0; i < 3; ++i) {
        pool.submitAhead([&, open] {
            ++aheadStarted;
            open.wait();
            ++aheadDone;
        });
    }
    EXPECT_TRUE(waitUntil([&] { return aheadStarted >= 2; }));
    // Two threads hold work done ahead: the third waits for work needed now.
    pool.submit([&] { ranNow.set_value(); });
    EXPECT_TRUE(ranInTime(nowRan));
    EXPECT_EQ(aheadStarted, 2) << "the third waits for one of them";
    gate.set_value();
    ASSERT_TRUE(waitUntil([&] { return aheadDone == 3; })) << aheadDone << " of 3 done ahead";

    // Queued together, what is needed now runs first.
    std::promise<void> held;
    const std::shared_future<void> release = held.get_future().share();
    std::mutex mutex;
    std::vector<std::string> order;
    std::atomic<int> done = 0;
    WorkerPool one(1);
    one.submit([release, &done] {
        release.wait();
        ++done;
    });
    for (const char* name : {"ahead 1", "ahead 2"}) {
        one.submitAhead([&, name] {
            {
                const std::scoped_lock lock(mutex);
                order.emplace_back(name);
            }
            ++done;
        });
    }
    one.submit([&] {
        {
            const std::scoped_lock lock(mutex);
            order.emplace_back("now");
        }
        ++done;
    });
    held.set_value();
    ASSERT_TRUE(waitUntil([&] { return done == 4; })) << done << " of 4 jobs ran";
    EXPECT_EQ(order, (std::vector<std::string>{"now", "ahead 1", "ahead 2"}));
}

TEST(WorkerPoolTest, ForEachFromWorkAheadRunsEveryIndexOnceAndLeavesAThreadFree) {
    constexpr std::size_t count = 300;
    std::vector<std::atomic<int>> runs(count);
    std::atomic<int> indicesStarted = 0;
    std::promise<void> indicesGoOn;
    const std::shared_future<void> goOn = indicesGoOn.get_future().share();
    std::promise<void> finished;
    const std::future<void> allRan = finished.get_future();
    std::promise<void> ranNow;
    const std::future<void> nowRan = ranNow.get_future();
    WorkerPool pool(3);
    pool.submitAhead([&, goOn] {
        pool.forEach(count, [&](std::size_t i) {
            ++indicesStarted;
            goOn.wait();
            ++runs[i];
        });
        finished.set_value();
    });
    // The job's thread and the one more that may do work ahead each hold an index: every
    // helper is queued before the job needed now.
    EXPECT_TRUE(waitUntil([&] { return indicesStarted >= 2; }));
    // Its helpers are work ahead too: a thread stays free for work needed now.
    pool.submit([&] { ranNow.set_value(); });
    EXPECT_TRUE(ranInTime(nowRan)) << "no thread was left for work needed now";
    EXPECT_EQ(indicesStarted, 2) << "the thread kept for work needed now took an index done ahead";
    indicesGoOn.set_value();
    ASSERT_TRUE(ranInTime(allRan));
    for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(runs[i], 1) << "index " << i;
}

// A machine out of threads leaves the pool those that started: they run every job, the
// work done ahead too, and the shortfall is told once a run, however many pools meet it.
TEST(WorkerPoolTest, APoolShortOfThreadsRunsEveryJobWithThoseItHas) {
    ErrorCapture errors;
    // Before the pool: its threads may still run a job when a failed check ends the test.
    constexpr int jobs = 60;
    std::atomic<int> ran = 0;
    std::promise<void> allRan;
    ThreadStart::setFault(ThreadStart::only(3));
    WorkerPool pool(3);
    ThreadStart::setFault(nullptr);
    EXPECT_EQ(pool.threadCount(), 2);
    const std::string notice =
        "worker pool: 2 of 3 threads could be started (Resource temporarily unavailable): the jobs share those";
    EXPECT_EQ(errors.notices(), std::vector<std::string>{notice});

    const auto job = [&] {
        if (++ran == jobs) allRan.set_value();
    };
    for (int i = 0; i < jobs; ++i) {
        if (i % 2 == 0) {
            pool.submit(job);
        } else {
            pool.submitAhead(job);
        }
    }
    ASSERT_TRUE(ranInTime(allRan.get_future())) << ran << " of " << jobs << " jobs ran";
    std::vector<std::atomic<int>> runs(100);
    pool.forEach(runs.size(), [&](std::size_t i) { ++runs[i]; });
    for (const auto& run : runs) ASSERT_EQ(run, 1);

    ThreadStart::setFault(ThreadStart::from(1));
    const WorkerPool another(3);
    ThreadStart::setFault(nullptr);
    EXPECT_EQ(another.threadCount(), 0);
    EXPECT_EQ(errors.notices(), std::vector<std::string>{notice}) << "told once a run";
}

// With no thread at all, a job someone waits for runs on the caller before submit returns,
// and one done ahead of need is dropped there and then, with all it holds: the caller is
// the thread that work ahead was to spare. forEach shares with nobody, and a job's
// exception is raised as ever.
TEST(WorkerPoolTest, APoolWithNoThreadRunsOnTheCallerOnlyTheJobsWaitedFor) {
    ErrorCapture errors;
    ThreadStart::setFault(ThreadStart::from(1));
    WorkerPool pool(3);
    ThreadStart::setFault(nullptr);
    EXPECT_EQ(pool.threadCount(), 0);
    EXPECT_EQ(errors.notices(),
              std::vector<std::string>{"worker pool: 0 of 3 threads could be started (Resource temporarily "
                                       "unavailable): the jobs waited for run on the thread that submits them, work "
                                       "ahead of need is left undone"});

    std::thread::id ranOn;
    pool.submit([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id()) << "run before submit returned";

    bool ranAhead = false;
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> heldByTheJob = held;
    pool.submitAhead([&ranAhead, held = std::move(held)] { ranAhead = true; });
    EXPECT_FALSE(ranAhead);
    EXPECT_TRUE(heldByTheJob.expired()) << "what the dropped job held is let go at once";

    std::vector<std::atomic<int>> runs(100);
    pool.forEach(runs.size(), [&](std::size_t i) { ++runs[i]; });
    for (const auto& run : runs) ASSERT_EQ(run, 1);

    // Kept as a thread's would be, for the main thread's next turn.
    pool.submit([] { throw std::runtime_error("no pixels"); });
    errors.clear();
    pool.raiseFailures();
    EXPECT_EQ(errors.messages(), std::vector<std::string>{"Error: Error no pixels"});
}

// The shared pool leaves the main thread and the audio their cores out of those the process
// may run on (taskset, a container's limit), not out of the machine's: pinned to one core,
// three threads would only take turns with the main thread.
TEST(WorkerPoolTest, TheSharedPoolIsSizedByTheCoresTheProcessMayRunOn) {
    struct Case {
        int cores;
        int threads;
    };
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 2}, Case{5, 3}, Case{64, 3}}) {
        overrideUsableCores(c.cores);
        EXPECT_EQ(WorkerPool::sharedThreads(), c.threads) << c.cores << " usable cores";
    }
}

// The first `count` of the cores this thread may run on; nothing when it may run on fewer.
std::optional<cpu_set_t> firstAllowedCores(int count) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return std::nullopt;
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    int taken = 0;
    for (int core = 0; core < CPU_SETSIZE && taken < count; ++core) {
        if (CPU_ISSET(core, &allowed)) {
            CPU_SET(core, &chosen);
            ++taken;
        }
    }
    if (taken < count) return std::nullopt;
    return chosen;
}

// A process pinned to a few cores (taskset) counts those, not the machine's, and its shared
// pool starts two threads fewer, one at least. Each case runs in a fresh process: the shared
// pool is made once a process, and the pinning goes with the process.
TEST(WorkerPoolTest, AProcessPinnedToFewCoresCountsThoseAndSizesItsSharedPoolByThem) {
    struct Case {
        int cores;
        int threads;
    };
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{4, 2}}) {
        // A machine, or a run, with fewer cores skips the case.
        const std::optional<cpu_set_t> pinned = firstAllowedCores(c.cores);
        if (!pinned) continue;
        EXPECT_EXIT(
            {
                if (sched_setaffinity(0, sizeof *pinned, &*pinned) != 0) {
                    std::fprintf(stderr, "not pinned: %s\n", std::strerror(errno));
                    std::_Exit(1);
                }
                std::fprintf(stderr, "usable cores: %d, shared pool: %d threads\n", platform::core::usableCores(),
                             WorkerPool::shared().threadCount());
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0),
            "usable cores: " + std::to_string(c.cores) + ", shared pool: " + std::to_string(c.threads) + " threads")
            << "pinned to " << c.cores << " cores";
    }
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
