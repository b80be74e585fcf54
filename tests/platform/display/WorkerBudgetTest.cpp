#include <gtest/gtest.h>

#include <chrono>

#include "platform/display/WorkerBudget.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using namespace platform::display;
using std::chrono::milliseconds;

// Jobs of 8 bands in which the caller drew 4 bands in 4 ms: alone it would have taken 8.
void shareJobs(WorkerBudget& budget, int jobs, milliseconds whole) {
    for (int i = 0; i < jobs; ++i) budget.shared(milliseconds(4), 4, 8, whole);
}

TEST(WorkerBudgetTest, ThreadsThatPayAreAllKept) {
    WorkerBudget budget(4);
    shareJobs(budget, 1000, milliseconds(5));
    EXPECT_EQ(budget.threads(), 4);
}

// Jobs that took 12 ms where the caller alone would have taken 8.
TEST(WorkerBudgetTest, ThreadsThatHoldJobsUpAreLetGoOneAtATime) {
    WorkerBudget budget(4);
    for (int expected : {4, 3, 2}) {
        shareJobs(budget, WorkerBudget::JUDGED_AFTER - 1, milliseconds(12));
        EXPECT_EQ(budget.threads(), expected);
        shareJobs(budget, 1, milliseconds(12));
    }
    EXPECT_EQ(budget.threads(), 1);
}

// One job whose thread slept a whole time slice is not a run of them.
TEST(WorkerBudgetTest, OneSlowJobAmongGoodOnesKeepsTheThreads) {
    WorkerBudget budget(2);
    for (int i = 0; i < 100; ++i) {
        budget.shared(milliseconds(4), 4, 8, milliseconds(i % 10 == 0 ? 14 : 5));
        ASSERT_EQ(budget.threads(), 2) << "job " << i;
    }
}

TEST(WorkerBudgetTest, AThreadLetGoIsTriedAgainLater) {
    WorkerBudget budget(2);
    shareJobs(budget, WorkerBudget::JUDGED_AFTER, milliseconds(12));
    ASSERT_EQ(budget.threads(), 1);
    for (int i = 1; i < WorkerBudget::RETRIED_AFTER; ++i) budget.alone();
    EXPECT_EQ(budget.threads(), 1);
    budget.alone();
    EXPECT_EQ(budget.threads(), 2);

    // Between one and the whole pool, a count that pays is tried one higher.
    WorkerBudget pool(3);
    shareJobs(pool, WorkerBudget::JUDGED_AFTER, milliseconds(12));
    ASSERT_EQ(pool.threads(), 2);
    shareJobs(pool, WorkerBudget::RETRIED_AFTER, milliseconds(5));
    EXPECT_EQ(pool.threads(), 3);
}

// Jobs the other threads drew whole say nothing of what the caller alone would take.
TEST(WorkerBudgetTest, AJobTheCallerDrewNoBandOfIsNotJudged) {
    WorkerBudget budget(2);
    for (int i = 0; i < 100; ++i) budget.shared(milliseconds(0), 0, 8, milliseconds(50));
    EXPECT_EQ(budget.threads(), 2);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
