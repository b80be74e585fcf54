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
// (submit) before those done ahead of need (submitAhead): a file decoded ahead (a whole
// library, hundreds of milliseconds) must not keep a load that a frame waits for in the
// queue. One thread never takes work done ahead, unless the pool has only one. A job
// touches only what it was given: it never calls back into the program's objects, which
// live on the main thread. Destroying the pool drops the jobs no thread has taken and
// waits for the running ones. An exception a job throws ends that job alone; it is kept
// for the main thread, which raises it through the uncaught-error funnel (raiseFailures).
// A machine out of threads gives the pool fewer, and that is told; with none at all,
// submit() runs each job on the caller's thread before it returns and submitAhead()
// leaves its job undone.
class WorkerPool {
public:
    using Job = std::function<void()>;

    // At least one thread, if the machine can start it.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Work a caller waits for, or that has to be done: with no thread in the pool, it runs
    // on the caller's thread before this returns.
    void submit(Job job);
    // Work done ahead of need, which nobody waits for: the use it prepares does the work
    // itself when it finds it undone. With no thread in the pool it is dropped at once,
    // as a pool going away drops what no thread took: run on the caller's thread, it
    // would hold up the very thread it is meant to spare (a 60 MiB library decoded on the
    // main thread while a video plays).
    void submitAhead(Job job);
    // Runs `each(i)` for every i below `count`, on the calling thread and on whichever of
    // the pool's threads come free meanwhile, and returns when all have run. The pool's
    // threads take one index a turn, as work of the kind the caller's job is (a job done
    // ahead shares out its work as work ahead). Safe from a job of the pool itself: the caller
    // runs what no thread of the pool took. An exception `each` throws is thrown here
    // once all have run.
    void forEach(std::size_t count, const std::function<void(std::size_t)>& each);
    int threadCount() const { return threadCount_; }

    // On the main thread (the error hook's sink is its): raises each exception the jobs
    // threw since the last call, in turn, through UncaughtErrors.
    void raiseFailures();
    // Lets go of the work ahead of need that no thread has taken, waits for the jobs under
    // way and those needed now, and forgets what they threw: the pool as a fresh process
    // has it, but for its threads.
    void settle();

    // The pool the platform's decoding shares: a few threads, leaving the main thread
    // and the audio its cores.
    static WorkerPool& shared();
    // The threads shared() starts: one to three, two fewer than the cores the process may
    // run on (a process pinned to one core gets one, not three taking turns with the main
    // thread).
    static int sharedThreads();
    // Settles the shared pool, when it has been made. Every reset of the platform's state
    // does, so that one test's work never runs into the next test's; a store that the jobs
    // fill asks first, before it is emptied, whichever reset runs first.
    static void settleShared();

private:
    enum class Priority { Now, Ahead };

    void enqueue(Job job, Priority priority);
    void work(std::stop_token stop);
    // With no thread to run it: here and now, as a thread would.
    void runInline(const Job& job);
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
    // Jobs under way; settle() waits on `idle_` until there are none.
    int running_ = 0;
    std::condition_variable_any idle_;
    std::vector<std::exception_ptr> failures_;
    // Last: the threads go (and are joined) before the queue they read.
    std::vector<std::jthread> threads_;
};

}  // namespace platform::core
