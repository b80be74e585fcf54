#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "platform/display/WorkerBudget.h"

namespace platform::display {

// A fixed pool of threads that share out the bands of one job. Bands are taken from a
// shared counter, so a thread that finishes a cheap band early takes the next one and
// uneven scenes balance. The calling thread takes bands too, as worker 0; the pool's
// threads are workers 1 and up. A job ends when its last band is drawn: a thread that
// wakes after that finds nothing left and never touches the job. A job waits only for
// bands being drawn, so on a loaded machine a thread that is not scheduled while it holds
// one holds the job up: `WorkerBudget` wakes fewer threads while that costs more than
// they give. Nothing is allocated per job.
class BandWorkers {
public:
    class Job {
    public:
        // Called once for every band, from any worker; `worker` is below threads().
        virtual void drawBand(int band, int worker) = 0;

    protected:
        ~Job() = default;
    };

    // `threads` counts the calling thread; 1 starts no thread at all. A machine that cannot
    // start them all leaves fewer (told once a run).
    explicit BandWorkers(int threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    int threads() const { return static_cast<int>(threads_.size()) + 1; }

    // Draws bands 0 to bands - 1, each once, and returns when every one is done, however
    // many of the pool's threads have woken by then.
    void run(Job& job, int bands);

private:
    void work(const std::stop_token& stop, int worker);
    // Draws bands of the job of `round` until none is left; returns how many it drew.
    int takeBands(Job* job, int bands, std::uint32_t round, int worker);

    WorkerBudget budget_;
    std::mutex mutex_;
    // One for each worker, so that only the workers a job is shared with wake.
    std::unique_ptr<std::condition_variable_any[]> wake_;
    // Workers 1 to woken_ - 1 take part in the current round.
    int woken_ = 1;
    // The job being drawn, as a thread reads it when it wakes (under the mutex).
    Job* job_ = nullptr;
    int bands_ = 0;
    std::uint32_t round_ = 0;
    // The round in the high half, the next band to hand out in the low half: a band is
    // taken only for the round the thread woke to, so a thread that slept through the
    // end of a job can neither draw for it nor take a band of the next one.
    std::atomic<std::uint64_t> next_{0};
    // Bands of the current round drawn so far; the caller waits on it.
    std::atomic<int> drawn_{0};
    // Last, so that the threads are stopped and joined before what they use goes.
    std::vector<std::jthread> threads_;
};

}  // namespace platform::display
