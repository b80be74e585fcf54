#include "platform/core/BackgroundJobs.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/DeferredReports.h"
#include "platform/core/Singletons.h"
#include "platform/core/WorkerPool.h"

namespace platform::core {
namespace {
// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons =
    Singletons::atReset([] { BackgroundJobs::main().setDelivery(BackgroundJobs::Delivery::AtNextTick); });

// What a worker leaves for the main thread. Written by the worker until `finished` is
// set, read by the main thread only after that.
struct Outcome {
    std::atomic<bool> finished = false;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<ErrorHook::Report> reports;
    std::exception_ptr error;

    void finish() {
        {
            const std::scoped_lock lock(mutex);
            finished = true;
        }
        changed.notify_all();
    }

    void waitUntilFinished() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return finished.load(); });
    }
};

}  // namespace

BackgroundJobs::BackgroundJobs(WorkerPool& pool, EventQueue& queue) : pool_(pool), queue_(queue) {}

BackgroundJobs& BackgroundJobs::main() {
    static BackgroundJobs jobs(WorkerPool::shared(), EventQueue::main());
    return jobs;
}

EventQueue::TaskId BackgroundJobs::submit(std::function<void()> work, std::function<void()> take) {
    auto outcome = std::make_shared<Outcome>();
    pool_.submit([outcome, work = std::move(work)]() mutable {
        {
            const DeferredReports reports;
            try {
                work();
            } catch (...) {
                outcome->error = std::current_exception();
            }
            // Whatever happens, the result is finished: a tick waits for it.
            try {
                outcome->reports = reports.taken();
            } catch (...) {
                if (!outcome->error) outcome->error = std::current_exception();
            }
        }
        // The work's own captures go on this thread, not on whichever thread lets go last.
        work = nullptr;
        outcome->finish();
    });
    EventQueue::Task deliver = [outcome, take = std::move(take), waited = waited_]() mutable {
        if (!outcome->finished.load()) {
            const auto start = std::chrono::steady_clock::now();
            outcome->waitUntilFinished();
            *waited += std::chrono::steady_clock::now() - start;
        }
        DeferredReports::replay(outcome->reports);
        if (outcome->error) std::rethrow_exception(outcome->error);
        take();
    };
    if (delivery_ == Delivery::AtNextTick) return queue_.post(std::move(deliver));
    return queue_.postWhenReady(std::move(deliver), [outcome] { return outcome->finished.load(); });
}

}  // namespace platform::core
