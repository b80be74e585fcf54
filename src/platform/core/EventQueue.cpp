/*
 * Holds posted tasks in one unsorted list and, on delivery, repeatedly searches it for the next
 * one that is due and ready.
 */
#include "platform/core/EventQueue.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/core/Singletons.h"
#include "platform/core/UncaughtErrors.h"

namespace platform::core {
namespace {
// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = Singletons::atReset([] { EventQueue::main().clear(); });
}  // namespace

EventQueue& EventQueue::main() {
    static EventQueue queue;
    return queue;
}

EventQueue::TaskId EventQueue::post(Task task, std::int64_t delayMilliseconds) {
    const TaskId id = nextId_++;
    // A negative delay counts as 0: at time 100, a delay of -5 is due at 100 and one of 20 at 120.
    tasks_.push_back({id, Clock::getTimer() + std::max<std::int64_t>(0, delayMilliseconds), std::move(task), {}});
    return id;
}

EventQueue::TaskId EventQueue::postWhenReady(Task task, Readiness ready) {
    const TaskId id = nextId_++;
    tasks_.push_back({id, Clock::getTimer(), std::move(task), std::move(ready)});
    return id;
}

bool EventQueue::cancel(TaskId id) {
    return std::erase_if(tasks_, [id](const Entry& e) { return e.id == id; }) > 0;
}

void EventQueue::deliverDue() {
    const std::int64_t now = Clock::getTimer();
    // Ids only grow, so anything a running task posts has an id at or above this mark and is
    // skipped, which keeps a task that reposts itself from looping here.
    const TaskId firstLater = nextId_;
    while (true) {
        // The earliest due task posted before this delivery started; ids break ties.
        auto next = tasks_.end();
        for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
            // The scan restarts after each task, so `ready` may be asked several times in one
            // delivery; it must not change the queue being walked.
            if (it->id >= firstLater || it->due > now || (it->ready && !it->ready())) continue;
            if (next == tasks_.end() || it->due < next->due || (it->due == next->due && it->id < next->id)) next = it;
        }
        if (next == tasks_.end()) return;
        // Taken out before it runs, because the task may post, cancel or clear and so invalidate
        // the iterator.
        Task task = std::move(next->task);
        tasks_.erase(next);
        UncaughtErrors::guard(task);
    }
}

}  // namespace platform::core
