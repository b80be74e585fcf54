#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::core {

// Asynchronous results of the platform (loader and sound completions, timers, video
// status, service results) wait here until the host delivers them at the start of a
// tick, so that a result never arrives inside the call that asked for it.
class EventQueue {
public:
    using Task = std::function<void()>;
    using TaskId = std::uint64_t;

    static EventQueue& main();

    using Readiness = std::function<bool()>;

    // Due at the clock's time plus the delay; a delay of 0 is due at the next tick.
    TaskId post(Task task, std::int64_t delayMilliseconds = 0);
    // Due at the next tick at which `ready` answers true; until then it waits its turn
    // without holding up the tasks behind it.
    TaskId postWhenReady(Task task, Readiness ready);
    bool cancel(TaskId id);

    // Runs every task due at the clock's present time, in the order they became due
    // (then in the order they were posted). Each runs through the uncaught-error funnel.
    // Tasks posted while delivering wait for the next call.
    void deliverDue();

    std::size_t pending() const { return tasks_.size(); }
    void clear() { tasks_.clear(); }

private:
    struct Entry {
        TaskId id;
        std::int64_t due;
        Task task;
        Readiness ready;
    };
    std::vector<Entry> tasks_;
    TaskId nextId_ = 1;
};

}  // namespace platform::core
