#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::core {

// A fixed set of threads that run jobs in the order they were submitted, those needed
// now before those done ahead of need: a file decoded ahead (a whole library, hundreds of
// milliseconds) must not keep a load that a frame waits for in the queue. One thread
// never takes work done ahead, unless the pool has only one. A job touches only what it
// was given: it never calls back into the program's objects, which live on the main
// thread. Destroying the pool drops the jobs no thread has taken and waits for the
// running ones. An exception a job throws ends that job alone; it is kept for the main
// thread, which raises it through the uncaught-error funnel (raiseFailures). A machine
// out of threads gives the pool fewer, and that is told; with none at all, submit() runs each job
// on the caller's thread before it returns.
class WorkerPool {
public:
    using Job = std::function<void()>;
    enum class Priority { Now, Ahead };

    // At least one thread, if the machine can start it.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void submit(Job job, Priority priority = Priority::Now);
    // Runs `each(i)` for every i below `count`, on the calling thread and on whichever of
    // the pool's threads come free meanwhile, and returns when all have run. The pool's
    // threads take one index a turn, with the priority of the caller's job (a job done
    // ahead shares out its work as such). Safe from a job of the pool itself: the caller
    // runs what no thread of the pool took. An exception `each` throws is thrown here
    // once all have run.
    void forEach(std::size_t count, const std::function<void(std::size_t)>& each);
    int threadCount() const { return threadCount_; }

    // On the main thread (the error hook's sink is its): raises each exception the jobs
    // threw since the last call, in turn, through UncaughtErrors.
    void raiseFailures();

    // The pool the platform's decoding shares: a few threads, leaving the main thread
    // and the audio its cores.
    static WorkerPool& shared();

private:
    void work(std::stop_token stop);
    // With no thread to run it: here and now, as a thread would.
    void runInline(const Job& job, Priority priority);
    // With the lock held.
    bool mayTakeAhead() const;
    // With the lock held: a job's exception, for raiseFailures.
    void keepForRaising(std::exception_ptr failure);

    // Fewer than asked for when the machine cannot start them all; set before any job.
    int threadCount_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<Job> now_;
    std::deque<Job> ahead_;
    int runningAhead_ = 0;
    std::vector<std::exception_ptr> failures_;
    // Last: the threads go (and are joined) before the queue they read.
    std::vector<std::jthread> threads_;
};

}  // namespace platform::core
