#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/ErrorHook.h"
#include "platform/core/ThreadStart.h"
#include "platform/display/BandWorkers.h"
#include "platform/display/WorkerBudget.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using namespace platform::display;
using platform::core::ThreadStart;

// Counts how often each band is drawn and which workers drew.
class CountingJob final : public BandWorkers::Job {
public:
    explicit CountingJob(int bands) : drawn(static_cast<std::size_t>(bands)) {}
    void drawBand(int band, int worker) override {
        drawn[static_cast<std::size_t>(band)].fetch_add(1);
        if (worker < 0 || worker >= 8) badWorker = true;
        workers.fetch_or(1u << worker);
    }
    std::vector<std::atomic<int>> drawn;
    std::atomic<unsigned> workers{0};
    std::atomic<bool> badWorker{false};
};

TEST(BandWorkersTest, EveryBandIsDrawnOnceByAWorkerOfThePool) {
    const struct {
        int threads;
        int bands;
    } cases[] = {{1, 1}, {1, 5}, {2, 1}, {2, 2}, {3, 7}, {8, 3}, {8, 32}, {8, 200}};
    for (const auto& c : cases) {
        BandWorkers workers(c.threads);
        // The same pool runs job after job.
        for (int round = 0; round < 50; ++round) {
            CountingJob job(c.bands);
            workers.run(job, c.bands);
            for (int band = 0; band < c.bands; ++band) {
                ASSERT_EQ(job.drawn[static_cast<std::size_t>(band)].load(), 1)
                    << c.threads << " threads, " << c.bands << " bands, band " << band << ", round " << round;
            }
            EXPECT_FALSE(job.badWorker);
            EXPECT_LT(job.workers.load(), 1u << c.threads);
        }
    }
}

// Few bands for many threads, job after job: most threads wake when the job they were
// woken for is over, and must neither draw for it nor take a band of the next one.
TEST(BandWorkersTest, AJobIsLeftAloneOnceRunReturns) {
    // Each job notes a band drawn after run returned; all stay alive, so that a late
    // call lands on a job that can tell.
    class WatchedJob final : public BandWorkers::Job {
    public:
        void drawBand(int band, int) override {
            if (over.load()) late = true;
            drawn[static_cast<std::size_t>(band)].fetch_add(1);
        }
        std::atomic<bool> over{false};
        std::atomic<bool> late{false};
        std::atomic<int> drawn[3]{};
    };
    constexpr int rounds = 2000;
    std::vector<WatchedJob> jobs(rounds);
    BandWorkers workers(8);
    for (int round = 0; round < rounds; ++round) {
        WatchedJob& job = jobs[static_cast<std::size_t>(round)];
        const int bands = 2 + round % 2;
        workers.run(job, bands);
        job.over = true;
        for (int band = 0; band < bands; ++band) ASSERT_EQ(job.drawn[band].load(), 1) << "round " << round;
    }
    for (int round = 0; round < rounds; ++round) {
        EXPECT_FALSE(jobs[static_cast<std::size_t>(round)].late) << "round " << round;
    }
}

// A thread that holds every job up, as one the machine does not schedule while it draws
// would, stops being woken: the jobs after are the caller's alone.
TEST(BandWorkersTest, AThreadThatHoldsJobsUpIsNoLongerWoken) {
    class SlowHelperJob final : public BandWorkers::Job {
    public:
        void drawBand(int, int worker) override {
            std::this_thread::sleep_for(std::chrono::milliseconds(worker == 0 ? 1 : 20));
            if (worker != 0) helped = true;
        }
        std::atomic<bool> helped{false};
    };
    BandWorkers workers(2);
    for (int i = 0; i < WorkerBudget::JUDGED_AFTER; ++i) {
        SlowHelperJob job;
        workers.run(job, 8);
    }
    for (int i = 0; i < 8; ++i) {
        SlowHelperJob job;
        workers.run(job, 8);
        EXPECT_FALSE(job.helped) << "job " << i;
    }
}

TEST(BandWorkersTest, NoBandsIsNoWork) {
    BandWorkers workers(4);
    CountingJob job(1);
    workers.run(job, 0);
    EXPECT_EQ(job.drawn[0].load(), 0);
}

// A machine out of threads leaves the pool those that started, the caller alone at the
// least; every band is still drawn once, by a worker that exists. Every pool made short
// meets the same machine: it is told once.
TEST(BandWorkersTest, APoolShortOfThreadsDrawsEveryBandWithThoseThatStarted) {
    platform::core::ErrorCapture errors;
    const struct {
        const char* name;
        ThreadStart::Fault fault;
        int threads;
    } cases[] = {{"the third cannot start", ThreadStart::only(3), 3}, {"none can start", ThreadStart::from(1), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThreadStart::setFault(c.fault);
        BandWorkers workers(5);
        ThreadStart::setFault(nullptr);
        EXPECT_EQ(workers.threads(), c.threads);
        for (int round = 0; round < 20; ++round) {
            CountingJob job(16);
            workers.run(job, 16);
            for (const auto& drawn : job.drawn) ASSERT_EQ(drawn.load(), 1) << "round " << round;
            EXPECT_LT(job.workers.load(), 1u << c.threads);
        }
    }
    EXPECT_EQ(errors.notices(),
              std::vector<std::string>{"renderer: 2 of 4 threads could be started (Resource temporarily unavailable): "
                                       "the main thread draws with those"});
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
