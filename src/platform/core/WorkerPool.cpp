#include "platform/core/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Singletons.h"
#include "platform/core/ThreadStart.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/core/UsableCores.h"

namespace platform::core {
namespace {

// What the threads sharing a forEach take their indices from. A helper that starts after
// every index was taken leaves at once: `each`, which may refer to the caller's frame,
// is only called while the caller waits.
struct SharedIndices {
    SharedIndices(std::size_t total, const std::function<void(std::size_t)>& work) : count(total), each(&work) {}

    void runAll() {
        while (runOne()) {
        }
    }

    // False when every index was taken.
    bool runOne() {
        const std::size_t i = next++;
        if (i >= count) return false;
        std::exception_ptr failure;
        try {
            (*each)(i);
        } catch (...) {
            failure = std::current_exception();
        }
        const std::scoped_lock lock(mutex);
        if (failure && !error) error = failure;
        if (++done == count) finished.notify_all();
        return true;
    }

    bool allTaken() const { return next >= count; }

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

// The shared pool once it is made: settling it never makes it.
std::atomic<WorkerPool*>& sharedPool() {
    static std::atomic<WorkerPool*> made = nullptr;
    return made;
}

// A test's work never runs into the next test's.
[[maybe_unused]] const bool settledWithSingletons = Singletons::atReset([] { WorkerPool::settleShared(); });

// Whether the running thread does work ahead of need: the main thread's is needed now.
thread_local bool runningAhead = false;

// One index a turn, then back in the queue behind what came meanwhile.
void helpWith(WorkerPool& pool, const std::shared_ptr<SharedIndices>& shared, bool ahead) {
    if (shared->runOne() && !shared->allTaken()) {
        WorkerPool::Job again = [&pool, shared, ahead] { helpWith(pool, shared, ahead); };
        if (ahead) {
            pool.submitAhead(std::move(again));
        } else {
            pool.submit(std::move(again));
        }
    }
}

}  // namespace

WorkerPool::WorkerPool(int threads) : threadCount_(std::max(1, threads)) {
    const int wanted = threadCount_;
    threads_.reserve(static_cast<std::size_t>(wanted));
    std::string shortOf;
    try {
        for (int i = 0; i < wanted; ++i) {
            threads_.push_back(ThreadStart::start([this](std::stop_token stop) { work(stop); }));
        }
    } catch (const std::exception& error) {
        shortOf = error.what();
    }
    if (threads_.size() == static_cast<std::size_t>(wanted)) return;
    {
        // The started threads read the count.
        const std::scoped_lock lock(mutex_);
        threadCount_ = static_cast<int>(threads_.size());
    }
    ThreadStart::tellShortfall("worker pool", {threadCount_, wanted, shortOf},
                               threads_.empty() ? "the jobs waited for run on the thread that submits them, "
                                                  "work ahead of need is left undone"
                                                : "the jobs share those");
}

WorkerPool::~WorkerPool() {
    for (auto& thread : threads_) thread.request_stop();
    // The stop requests wake every waiting thread; a running job finishes first.
    threads_.clear();
    now_.clear();
    ahead_.clear();
}

void WorkerPool::submit(Job job) {
    if (threadCount_ == 0) {
        runInline(job);
        return;
    }
    enqueue(std::move(job), Priority::Now);
}

void WorkerPool::submitAhead(Job job) {
    if (threadCount_ == 0) return;
    enqueue(std::move(job), Priority::Ahead);
}

void WorkerPool::enqueue(Job job, Priority priority) {
    {
        const std::scoped_lock lock(mutex_);
        (priority == Priority::Now ? now_ : ahead_).push_back(std::move(job));
    }
    // All of them: the one woken may be the thread kept for work needed now.
    wake_.notify_all();
}

void WorkerPool::forEach(std::size_t count, const std::function<void(std::size_t)>& each) {
    if (count == 0) return;
    auto shared = std::make_shared<SharedIndices>(count, each);
    const std::size_t helpers = std::min(count - 1, static_cast<std::size_t>(threadCount_));
    const bool ahead = runningAhead;
    for (std::size_t i = 0; i < helpers; ++i) {
        enqueue([this, shared, ahead] { helpWith(*this, shared, ahead); }, ahead ? Priority::Ahead : Priority::Now);
    }
    shared->runAll();
    shared->waitForAll();
    if (shared->error) std::rethrow_exception(shared->error);
}

bool WorkerPool::mayTakeAhead() const { return !ahead_.empty() && runningAhead_ < std::max(1, threadCount_ - 1); }

void WorkerPool::work(std::stop_token stop) {
    while (true) {
        Job job;
        Priority priority = Priority::Now;
        {
            std::unique_lock lock(mutex_);
            // A stop leaves the waiting jobs alone, also when there are some.
            wake_.wait(lock, stop, [this] { return !now_.empty() || mayTakeAhead(); });
            if (stop.stop_requested()) return;
            if (now_.empty()) {
                priority = Priority::Ahead;
                ++runningAhead_;
            }
            std::deque<Job>& queue = priority == Priority::Now ? now_ : ahead_;
            job = std::move(queue.front());
            queue.pop_front();
            ++running_;
        }
        runningAhead = priority == Priority::Ahead;
        std::exception_ptr failure;
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
        runningAhead = false;
        // Its captures go before it counts as done: settle() answers for them too.
        job = nullptr;
        {
            const std::scoped_lock lock(mutex_);
            if (failure) keepForRaising(std::move(failure));
            if (priority == Priority::Ahead) --runningAhead_;
            --running_;
        }
        if (priority == Priority::Ahead) wake_.notify_all();
        idle_.notify_all();
    }
}

void WorkerPool::runInline(const Job& job) {
    const bool outer = std::exchange(runningAhead, false);
    std::exception_ptr failure;
    try {
        job();
    } catch (...) {
        failure = std::current_exception();
    }
    runningAhead = outer;
    if (!failure) return;
    const std::scoped_lock lock(mutex_);
    keepForRaising(std::move(failure));
}

void WorkerPool::keepForRaising(std::exception_ptr failure) {
    try {
        failures_.push_back(std::move(failure));
    } catch (...) {
        // No memory left even to keep it: the job ended, the pool goes on.
    }
}

void WorkerPool::raiseFailures() {
    std::vector<std::exception_ptr> failures;
    {
        const std::scoped_lock lock(mutex_);
        failures.swap(failures_);
    }
    for (const std::exception_ptr& failure : failures) {
        UncaughtErrors::guard([&failure] { std::rethrow_exception(failure); });
    }
}

void WorkerPool::settle() {
    // Let go of outside the lock: a job's captures may take locks of their own as they go.
    std::deque<Job> dropped;
    std::vector<std::exception_ptr> forgotten;
    {
        std::unique_lock lock(mutex_);
        // A job under way may still share out work ahead (forEach): that goes too, and its
        // caller does it itself.
        idle_.wait(lock, [this, &dropped] {
            std::move(ahead_.begin(), ahead_.end(), std::back_inserter(dropped));
            ahead_.clear();
            return now_.empty() && running_ == 0;
        });
        forgotten.swap(failures_);
    }
}

WorkerPool& WorkerPool::shared() {
    // Counting the cores asks the system: once, not at every job.
    static WorkerPool pool(sharedThreads());
    [[maybe_unused]] static const bool known = (sharedPool() = &pool, true);
    return pool;
}

void WorkerPool::settleShared() {
    if (WorkerPool* const pool = sharedPool().load()) pool->settle();
}

int WorkerPool::sharedThreads() { return std::clamp(usableCores() - 2, 1, 3); }

}  // namespace platform::core
