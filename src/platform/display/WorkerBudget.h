#pragma once

#include <chrono>

namespace platform::display {

// How many threads a job of bands is shared among, counting the caller. All of them at
// first. A thread that the machine stops scheduling while it holds a band holds the whole
// job up, and on a loaded machine that costs more than the thread gave: each job drawn by
// several is compared with what the caller alone would have taken (its own bands' time,
// scaled to all the bands), and once the jobs of a run have taken longer on the whole,
// one thread fewer is woken. After a while one more is tried again, since the load may
// have gone.
class WorkerBudget {
public:
    // Jobs at one thread count before it is judged.
    static constexpr int JUDGED_AFTER = 8;
    // Jobs at a count that pays (or drawn alone) before one more thread is tried.
    static constexpr int RETRIED_AFTER = 120;

    explicit WorkerBudget(int threads);

    // The threads to share the next job among, from 1 to the pool's.
    int threads() const { return threads_; }

    // A job shared among threads(): the caller drew `callerBands` of `bands` in
    // `callerDrawing`, and the whole job took `whole`.
    void shared(std::chrono::nanoseconds callerDrawing, int callerBands, int bands, std::chrono::nanoseconds whole);
    // A job the caller drew alone because threads() is 1.
    void alone();

private:
    void moveTo(int threads);

    int pool_;
    int threads_;
    // The mean over recent jobs of the caller-alone estimate over the job's time: above 1
    // the other threads pay.
    double gain_ = 1;
    int judged_ = 0;
    int sinceChange_ = 0;
};

}  // namespace platform::display
