#include "platform/core/WorkerPool.h"

#include <algorithm>
#include <utility>

namespace platform::core {

WorkerPool::WorkerPool(int threads) {
    const int count = std::max(1, threads);
    threads_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) threads_.emplace_back([this](std::stop_token stop) { work(stop); });
}

WorkerPool::~WorkerPool() {
    for (auto& thread : threads_) thread.request_stop();
    // The stop requests wake every waiting thread; a running job finishes first.
    threads_.clear();
    jobs_.clear();
}

void WorkerPool::submit(Job job) {
    {
        const std::scoped_lock lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::work(std::stop_token stop) {
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // A stop leaves the waiting jobs alone, also when there are some.
            wake_.wait(lock, stop, [this] { return !jobs_.empty(); });
            if (stop.stop_requested()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

WorkerPool& WorkerPool::shared() {
    const auto cores = static_cast<int>(std::thread::hardware_concurrency());
    static WorkerPool pool(std::clamp(cores - 2, 1, 3));
    return pool;
}

}  // namespace platform::core
