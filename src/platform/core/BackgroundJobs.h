#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/core/EventQueue.h"

namespace platform::core {

class WorkerPool;

// Work done on a worker thread (reading and decoding a file) whose result is taken in
// on the main thread through the event queue, so that listeners still run there and see
// the same events in the same order. Reports made while working reach the error hook
// when the result is taken in, just before it; an exception the work throws is thrown
// there too.
//
// When a result is taken in is the delivery rule: at the next tick after the work was
// submitted, waiting for it if it is not finished (a virtual clock stays deterministic),
// or at the first tick after it finished, never waiting (real time: no frame blocks).
// Cancelling the queue's task drops the result: nothing reaches its owner.
class BackgroundJobs {
public:
    enum class Delivery { AtNextTick, WhenFinished };

    BackgroundJobs(WorkerPool& pool, EventQueue& queue);

    // The shared pool and the main event queue.
    static BackgroundJobs& main();

    void setDelivery(Delivery delivery) { delivery_ = delivery; }
    Delivery delivery() const { return delivery_; }

    // Runs `work` on a worker and hands its result to `take` on the main thread; answers
    // the event queue's task, which the owner cancels when it goes away.
    template <class Result, class Work, class Take>
    EventQueue::TaskId run(Work work, Take take) {
        auto result = std::make_shared<std::optional<Result>>();
        return submit([work = std::move(work), result]() mutable { result->emplace(work()); },
                      [take = std::move(take), result]() mutable { take(std::move(**result)); });
    }

    EventQueue::TaskId submit(std::function<void()> work, std::function<void()> take);

    // How long the main thread has stood still in all, waiting at a tick for work that
    // was not finished: what a frame of the virtual clock spends that a real-time frame
    // never would.
    std::chrono::steady_clock::duration waited() const { return *waited_; }

private:
    WorkerPool& pool_;
    EventQueue& queue_;
    Delivery delivery_ = Delivery::AtNextTick;
    // Shared with the queued tasks, which may be taken in after this object went.
    std::shared_ptr<std::chrono::steady_clock::duration> waited_ =
        std::make_shared<std::chrono::steady_clock::duration>();
};

}  // namespace platform::core
