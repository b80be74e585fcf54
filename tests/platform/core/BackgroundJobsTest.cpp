/*
 * Checks how BackgroundJobs runs work on a WorkerPool and hands each result to its taker through
 * an EventQueue, on the thread that ticks the queue. With AtNextTick the next deliverDue waits for
 * unfinished work and keeps submission order; with WhenFinished a tick passes over unfinished work
 * and a later one brings the result. The tests hold work back with a promise used as a gate, then
 * tick by hand and look at what was taken. Cancelling, errors raised on a worker and the time
 * spent waiting are covered as well.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/BackgroundJobs.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/core/WorkerPool.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::BackgroundJobs;
using platform::core::ErrorCapture;
using platform::core::EventQueue;
using platform::core::WorkerPool;
using Delivery = BackgroundJobs::Delivery;

// A job's own queue and pool, with one or several threads.
class BackgroundJobsTest : public ::testing::TestWithParam<int> {
protected:
    // The jobs are built from the pool and the queue, so both are declared before them; they are
    // also destroyed after them.
    BackgroundJobsTest() : pool(GetParam()), jobs(pool, queue) {}

    // Ticks until `done` holds, a millisecond apart; false when it never did.
    bool tickUntil(const std::function<bool()>& done) {
        // The condition is tested before each round, so one that already holds costs no tick. The
        // 5000 rounds of at least a millisecond give slow work some five seconds.
        for (int i = 0; i < 5000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            queue.deliverDue();
        }
        return done();
    }

    EventQueue queue;
    WorkerPool pool;
    BackgroundJobs jobs;
    std::vector<std::string> taken;
};

TEST_P(BackgroundJobsTest, AtTheNextTickEveryResultIsTakenInInSubmissionOrderWaitingForSlowWork) {
    // With three threads the job of 0 ms finishes first and that of 40 ms last, so only an order
    // kept from submission gives 40, 0, 15.
    for (const int sleep : {40, 0, 15}) {
        jobs.run<std::string>(
            [sleep] {
                std::this_thread::sleep_for(std::chrono::milliseconds(sleep));
                return std::to_string(sleep);
            },
            [this](std::string result) { taken.push_back(result); });
    }
    // An ordinary event posted after the jobs must also come after their results, although it is
    // ready at once.
    queue.post([this] { taken.push_back("posted after"); });
    EXPECT_TRUE(taken.empty()) << "never inside the call";
    queue.deliverDue();
    EXPECT_EQ(taken, (std::vector<std::string>{"40", "0", "15", "posted after"}));
}

TEST_P(BackgroundJobsTest, WhenFinishedNoTickWaitsAndTheResultComesAtTheFirstTickAfter) {
    jobs.setDelivery(Delivery::WhenFinished);
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    // The comma expression waits for the gate and then yields 7. The shared future is captured by
    // value, so the work has its own handle on the gate.
    jobs.run<int>([open] { return open.wait(), 7; }, [this](int result) { taken.push_back(std::to_string(result)); });
    queue.post([this] { taken.push_back("posted after"); });
    // The gate is opened by this same thread further down, so a tick that waited for the job here
    // would never return.
    for (int tick = 0; tick < 3; ++tick) queue.deliverDue();
    EXPECT_EQ(taken, (std::vector<std::string>{"posted after"})) << "the unfinished job held nothing up";
    gate.set_value();
    EXPECT_TRUE(tickUntil([this] { return taken.size() == 2; }));
    EXPECT_EQ(taken.back(), "7");
    queue.deliverDue();
    EXPECT_EQ(taken.size(), 2u) << "taken in once";
}

TEST_P(BackgroundJobsTest, ACancelledResultNeverReachesItsOwner) {
    for (const Delivery delivery : {Delivery::AtNextTick, Delivery::WhenFinished}) {
        jobs.setDelivery(delivery);
        std::promise<void> gate;
        std::shared_future<void> open = gate.get_future().share();
        bool workDone = false;
        auto owner = std::make_unique<std::vector<int>>();
        // The taker holds a bare pointer to the vector, which is gone by the time the work ends,
        // so a delivery after the cancel would write to freed memory.
        const auto id = jobs.run<int>([open] { return open.wait(), 1; },
                                      [owner = owner.get()](int result) { owner->push_back(result); });
        // The owner goes while its work still runs, as a disposed loader does.
        EXPECT_TRUE(queue.cancel(id));
        owner.reset();
        gate.set_value();
        // A second job marks progress: once its result has arrived, the queue has been ticked
        // after the cancel, and nothing may be left pending.
        jobs.run<int>([] { return 0; }, [&workDone](int) { workDone = true; });
        EXPECT_TRUE(tickUntil([&] { return workDone; }));
        EXPECT_EQ(queue.pending(), 0u);
    }
}

TEST_P(BackgroundJobsTest, ReportsAndFailuresOfTheWorkArriveOnTheMainThreadWithTheResult) {
    for (const Delivery delivery : {Delivery::AtNextTick, Delivery::WhenFinished}) {
        jobs.setDelivery(delivery);
        ErrorCapture errors;
        jobs.run<int>(
            [] {
                platform::core::ErrorHook::report("first");
                platform::core::ErrorHook::notice("second");
                return 1;
            },
            [](int) { platform::core::ErrorHook::report("taken in"); });
        // The return type is spelled out because a lambda that only throws would be deduced as
        // returning void.
        jobs.run<int>([]() -> int { throw std::runtime_error("decoder broke"); },
                      [this](int) { taken.push_back("x"); });
        // Gives the workers time to run both jobs while no tick happens, so that an early report
        // would show in the next check.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(errors.empty()) << "nothing reaches the hook from a worker";
        EXPECT_TRUE(tickUntil([&] { return errors.messages().size() >= 4; }));
        ASSERT_EQ(errors.messages().size(), 4u);
        EXPECT_EQ(errors.messages()[0], "first");
        EXPECT_EQ(errors.messages()[1], "second");
        EXPECT_EQ(errors.messages()[2], "taken in");
        // A notice stays a notice on its way from the worker.
        EXPECT_EQ(errors.notices(), std::vector<std::string>{"second"});
        // The failure goes through the uncaught-error funnel like any failing dispatch.
        EXPECT_NE(errors.messages()[3].find("decoder broke"), std::string::npos) << errors.messages()[3];
        EXPECT_TRUE(taken.empty());
    }
}

TEST_P(BackgroundJobsTest, OnlyATickThatStoodStillForUnfinishedWorkCountsAsWaiting) {
    using std::chrono::milliseconds;
    EXPECT_EQ(jobs.waited().count(), 0);
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    jobs.run<int>([open] { return open.wait(), 1; }, [this](int) { taken.push_back("slow"); });
    // Declared after the gate, this thread is joined before the gate is destroyed. The gate must
    // be opened from another thread, as the tick below blocks this one.
    std::jthread opener([&gate] {
        std::this_thread::sleep_for(milliseconds(30));
        gate.set_value();
    });
    queue.deliverDue();
    ASSERT_EQ(taken, (std::vector<std::string>{"slow"}));
    const auto afterSlow = jobs.waited();
    // The 30 ms start running before the tick does, so the tick may wait a little less; 25 leaves
    // room for that.
    EXPECT_GE(afterSlow, milliseconds(25)) << "the tick stood still until the gate opened";

    jobs.setDelivery(Delivery::WhenFinished);
    jobs.run<int>([] { return 2; }, [this](int) { taken.push_back("finished"); });
    EXPECT_TRUE(tickUntil([this] { return taken.size() == 2; }));
    EXPECT_EQ(jobs.waited(), afterSlow) << "work taken in once finished held no tick up";
}

// One thread runs the jobs strictly one after another, while three let them overlap and finish out
// of order.
INSTANTIATE_TEST_SUITE_P(Threads, BackgroundJobsTest, ::testing::Values(1, 3));

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
