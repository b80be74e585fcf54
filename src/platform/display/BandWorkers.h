#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace platform::display {

// A fixed pool of threads that share out the bands of one job. Bands are taken from a
// shared counter, so a thread that finishes a cheap band early takes the next one and
// uneven scenes balance. The calling thread takes bands too, as worker 0; the pool's
// threads are workers 1 and up. Nothing is allocated per job.
class BandWorkers {
public:
    class Job {
    public:
        // Called once for every band, from any worker; `worker` is below threads().
        virtual void drawBand(int band, int worker) = 0;

    protected:
        ~Job() = default;
    };

    // `threads` counts the calling thread; 1 starts no thread at all.
    explicit BandWorkers(int threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    int threads() const { return static_cast<int>(threads_.size()) + 1; }

    // Draws bands 0 to bands - 1, each once, and returns when every one is done.
    void run(Job& job, int bands);

private:
    void work(const std::stop_token& stop, int worker);
    void takeBands(int worker);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable done_;
    Job* job_ = nullptr;
    int bands_ = 0;
    std::atomic<int> next_{0};
    int busy_ = 0;
    std::uint64_t generation_ = 0;
    // Last, so that the threads are stopped and joined before what they use goes.
    std::vector<std::jthread> threads_;
};

}  // namespace platform::display
