/*
 * Checks when posted tasks run, using a clock that is moved by hand instead of real waiting.
 * Posting only stores a task; deliverDue() then runs those whose delay has passed on that clock.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::Clock;
using platform::core::ErrorCapture;
using platform::core::EventQueue;

TEST(EventQueueTest, DeliversDueTasksInDueOrderAndNeverInsideThePost) {
    // With the clock at 1000 the tasks fall due at 1050, 1010, 1000 and 1010. The delivery at 1020
    // runs both "soon" tasks, in the order they were posted, and the one at 1120 runs "late".
    Clock::set(1000);
    EventQueue queue;
    std::vector<std::string> log;
    queue.post([&] { log.push_back("late"); }, 50);
    queue.post([&] { log.push_back("soon-a"); }, 10);
    queue.post([&] { log.push_back("now"); });
    queue.post([&] { log.push_back("soon-b"); }, 10);
    EXPECT_TRUE(log.empty());

    queue.deliverDue();
    EXPECT_EQ(log, (std::vector<std::string>{"now"}));
    Clock::advance(20);
    queue.deliverDue();
    EXPECT_EQ(log, (std::vector<std::string>{"now", "soon-a", "soon-b"}));
    Clock::advance(100);
    queue.deliverDue();
    EXPECT_EQ(log.back(), "late");
    EXPECT_EQ(queue.pending(), 0u);
}

TEST(EventQueueTest, TaskPostedWhileDeliveringWaitsForTheNextTick) {
    EventQueue queue;
    int inner = 0;
    // The inner task has no delay, so it is due at once, but the running delivery leaves it for
    // the next call.
    queue.post([&] { queue.post([&] { ++inner; }); });
    queue.deliverDue();
    EXPECT_EQ(inner, 0);
    queue.deliverDue();
    EXPECT_EQ(inner, 1);
}

TEST(EventQueueTest, AFailingTaskIsReportedAndTheOthersStillRun) {
    ErrorCapture capture;
    EventQueue queue;
    bool second = false;
    const auto cancelled = queue.post([] {});
    queue.post([] { throw std::runtime_error("boom"); });
    queue.post([&] { second = true; });
    EXPECT_TRUE(queue.cancel(cancelled));
    // The first cancel already took the task out, so there is nothing left to cancel.
    EXPECT_FALSE(queue.cancel(cancelled));
    queue.deliverDue();
    EXPECT_TRUE(second);
    EXPECT_EQ(capture.messages(), (std::vector<std::string>{"Error: Error boom"}));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
