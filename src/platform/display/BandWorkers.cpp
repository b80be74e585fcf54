#include "platform/display/BandWorkers.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "platform/core/ThreadStart.h"
#include "platform/display/RenderThreads.h"

namespace platform::display {

BandWorkers::BandWorkers(int threads)
    : budget_(std::clamp(threads, 1, MAX_RENDER_THREADS)),
      wake_(std::make_unique<std::condition_variable_any[]>(static_cast<std::size_t>(budget_.threads()))) {
    const int count = budget_.threads();
    threads_.reserve(static_cast<std::size_t>(count - 1));
    try {
        for (int worker = 1; worker < count; ++worker) {
            threads_.push_back(
                core::ThreadStart::start([this, worker](const std::stop_token& stop) { work(stop, worker); }));
        }
    } catch (const std::exception& error) {
        // Out of threads: the bands are shared among those that started, the caller alone
        // at the least.
        const int started = static_cast<int>(threads_.size());
        budget_ = WorkerBudget(started + 1);
        core::ThreadStart::tellShortfall(
            "renderer", {started, count - 1, error.what()},
            started == 0 ? "the main thread draws alone" : "the main thread draws with those");
    }
}

// A stop request wakes a thread waiting on its condition.
BandWorkers::~BandWorkers() {
    for (auto& thread : threads_) thread.request_stop();
}

void BandWorkers::run(Job& job, int bands) {
    const int woken = budget_.threads();
    if (threads_.empty() || bands <= 1 || woken == 1) {
        for (int band = 0; band < bands; ++band) job.drawBand(band, 0);
        if (bands > 1 && !threads_.empty()) budget_.alone();
        return;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::uint32_t round = 0;
    {
        std::lock_guard lock(mutex_);
        round = ++round_;
        job_ = &job;
        bands_ = bands;
        woken_ = woken;
        drawn_.store(0, std::memory_order_relaxed);
        next_.store(std::uint64_t{round} << 32, std::memory_order_relaxed);
    }
    for (int worker = 1; worker < woken; ++worker) wake_[static_cast<std::size_t>(worker)].notify_one();
    const int callerBands = takeBands(&job, bands, round, 0);
    const Clock::time_point callerDone = Clock::now();
    // Only bands taken by threads that are drawing them now are waited for. The
    // acquire pairs with each worker's count of its band, so its pixels are seen here.
    for (int drawn = drawn_.load(std::memory_order_acquire); drawn < bands;
         drawn = drawn_.load(std::memory_order_acquire)) {
        drawn_.wait(drawn, std::memory_order_acquire);
    }
    budget_.shared(callerDone - start, callerBands, bands, Clock::now() - start);
}

void BandWorkers::work(const std::stop_token& stop, int worker) {
    std::uint32_t seen = 0;
    for (;;) {
        Job* job = nullptr;
        int bands = 0;
        {
            std::unique_lock lock(mutex_);
            // A worker left out of a round sleeps through it; it joins the next one it is
            // woken for.
            if (!wake_[static_cast<std::size_t>(worker)].wait(lock, stop,
                                                              [&] { return round_ != seen && worker < woken_; })) {
                return;
            }
            seen = round_;
            job = job_;
            bands = bands_;
        }
        // The job may be over already, and `job` gone with it: it is used only once a
        // band of its round has been taken, which keeps it running until that band is
        // counted.
        takeBands(job, bands, seen, worker);
    }
}

int BandWorkers::takeBands(Job* job, int bands, std::uint32_t round, int worker) {
    int taken = 0;
    std::uint64_t next = next_.load(std::memory_order_relaxed);
    for (;;) {
        const auto band = static_cast<int>(next & 0xFFFFFFFFu);
        if (next >> 32 != round || band >= bands) return taken;
        if (!next_.compare_exchange_weak(next, next + 1, std::memory_order_relaxed)) continue;
        job->drawBand(band, worker);
        ++taken;
        // The last band ends the job: the caller may return and the job go at once.
        if (drawn_.fetch_add(1, std::memory_order_release) + 1 == bands) drawn_.notify_one();
        next = next_.load(std::memory_order_relaxed);
    }
}

}  // namespace platform::display
