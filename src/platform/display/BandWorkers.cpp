#include "platform/display/BandWorkers.h"

#include <algorithm>

#include "platform/display/RenderThreads.h"

namespace platform::display {

BandWorkers::BandWorkers(int threads) {
    const int count = std::clamp(threads, 1, MAX_RENDER_THREADS);
    threads_.reserve(static_cast<std::size_t>(count - 1));
    for (int worker = 1; worker < count; ++worker) {
        threads_.emplace_back([this, worker](const std::stop_token& stop) { work(stop, worker); });
    }
}

BandWorkers::~BandWorkers() {
    for (auto& thread : threads_) thread.request_stop();
    wake_.notify_all();
}

void BandWorkers::run(Job& job, int bands) {
    if (threads_.empty() || bands <= 1) {
        for (int band = 0; band < bands; ++band) job.drawBand(band, 0);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        job_ = &job;
        bands_ = bands;
        next_.store(0, std::memory_order_relaxed);
        busy_ = static_cast<int>(threads_.size());
        ++generation_;
    }
    wake_.notify_all();
    takeBands(0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
    job_ = nullptr;
}

void BandWorkers::work(const std::stop_token& stop, int worker) {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (!wake_.wait(lock, stop, [&] { return generation_ != seen; })) return;
            seen = generation_;
        }
        takeBands(worker);
        std::lock_guard lock(mutex_);
        if (--busy_ == 0) done_.notify_one();
    }
}

void BandWorkers::takeBands(int worker) {
    // job_ and bands_ were set under the lock this thread last took: they stay put until
    // every worker has reported back.
    for (int band = next_.fetch_add(1, std::memory_order_relaxed); band < bands_;
         band = next_.fetch_add(1, std::memory_order_relaxed)) {
        job_->drawBand(band, worker);
    }
}

}  // namespace platform::display
