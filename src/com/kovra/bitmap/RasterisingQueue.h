#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

namespace com::kovra::bitmap {

class AnimationsRasterising;

// Image-making work waiting for the frames it is spread over: an image set, an
// animation an image at a time, a library's release once everything is drawn from it.
// A job answers whether it is done and stays at the head until then, so jobs end in
// the order they were queued.
class RasterisingQueue {
public:
    using Job = std::function<bool()>;
    // The clock a frame's share is measured on (tests make the work slow).
    using WorkClock = std::function<std::chrono::steady_clock::time_point()>;

    // Work done in one go.
    void queue(std::function<void()> job);
    void queueAnimations(std::unique_ptr<AnimationsRasterising> animations);

    bool empty() const { return jobs_.empty(); }
    void clear() { jobs_.clear(); }

    // One turn of the job at the head.
    void runOne();
    void runAll();
    // Turns until the queue is empty or the budget is spent; at least one.
    void runWithin(std::chrono::nanoseconds budget);

    // A frame's budget for the work spread over frames: it leaves the frame its drawing
    // and the game's own work.
    static constexpr std::chrono::milliseconds FRAME_SHARE{6};

    void setWorkClock(WorkClock clock) { workClock_ = std::move(clock); }

private:
    std::deque<Job> jobs_;
    WorkClock workClock_ = [] { return std::chrono::steady_clock::now(); };
};

}  // namespace com::kovra::bitmap
