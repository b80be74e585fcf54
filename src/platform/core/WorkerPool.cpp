#include "platform/core/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <utility>

namespace platform::core {
namespace {

// What the threads sharing a forEach take their indices from. A helper that starts after
// every index was taken leaves at once: `each`, which may refer to the caller's frame,
// is only called while the caller waits.
struct SharedIndices {
    SharedIndices(std::size_t total, const std::function<void(std::size_t)>& work) : count(total), each(&work) {}

    void runAll() {
        for (std::size_t i = next++; i < count; i = next++) {
            std::exception_ptr failure;
            try {
                (*each)(i);
            } catch (...) {
                failure = std::current_exception();
            }
            const std::scoped_lock lock(mutex);
            if (failure && !error) error = failure;
            if (++done == count) finished.notify_all();
        }
    }

    void waitForAll() {
        std::unique_lock lock(mutex);
        finished.wait(lock, [this] { return done == count; });
    }

    const std::size_t count;
    const std::function<void(std::size_t)>* const each;
    std::atomic<std::size_t> next = 0;
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t done = 0;
    std::exception_ptr error;
};

}  // namespace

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

void WorkerPool::forEach(std::size_t count, const std::function<void(std::size_t)>& each) {
    if (count == 0) return;
    auto shared = std::make_shared<SharedIndices>(count, each);
    const std::size_t helpers = std::min(count - 1, threads_.size());
    for (std::size_t i = 0; i < helpers; ++i) submit([shared] { shared->runAll(); });
    shared->runAll();
    shared->waitForAll();
    if (shared->error) std::rethrow_exception(shared->error);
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
