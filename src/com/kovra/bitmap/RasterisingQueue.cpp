/*
 * Runs jobs from the head of a deque, a turn at a time, until it is empty or a time budget is
 * spent. The budget is checked between turns, so one long turn can overrun it.
 */
#include "com/kovra/bitmap/RasterisingQueue.h"

#include <utility>

#include "com/kovra/bitmap/AnimationsRasterising.h"

namespace com::kovra::bitmap {

void RasterisingQueue::queue(std::function<void()> job) {
    jobs_.emplace_back([job = std::move(job)] {
        job();
        return true;
    });
}

void RasterisingQueue::queueAnimations(std::unique_ptr<AnimationsRasterising> animations) {
    // std::function needs a copyable callable, hence the shared_ptr; copies of the job step the
    // same animations.
    jobs_.emplace_back(
        [animations = std::shared_ptr<AnimationsRasterising>(std::move(animations))] { return animations->step(); });
}

void RasterisingQueue::runOne() {
    if (jobs_.empty()) return;
    // Held apart while it runs: a job may lead its owner to clear the queue.
    const Job job = jobs_.front();
    // The second check covers a job that cleared the queue.
    if (job() && !jobs_.empty()) jobs_.pop_front();
}

void RasterisingQueue::runAll() {
    while (!jobs_.empty()) runOne();
}

void RasterisingQueue::runWithin(std::chrono::nanoseconds budget) {
    if (jobs_.empty()) return;
    const auto start = workClock_();
    do {
        runOne();
    } while (!jobs_.empty() && workClock_() - start < budget);
}

}  // namespace com::kovra::bitmap
