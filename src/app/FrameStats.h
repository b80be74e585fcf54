#pragma once

#include <chrono>
#include <cstdint>

namespace app {

// The wall time of frames (the game's update and the picture), against the time one
// frame may take at the frame rate.
class FrameStats {
public:
    explicit FrameStats(int frameRate);

    void begin();
    void end();

    std::int64_t frames() const { return frames_; }
    // The mean frame's time over the frame budget; 0 before the first frame.
    double budgetFraction() const;

private:
    double budgetSeconds_;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::duration total_{};
    std::int64_t frames_ = 0;
};

}  // namespace app
