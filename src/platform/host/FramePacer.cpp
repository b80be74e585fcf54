#include "platform/host/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace platform::host {

FramePacer::FramePacer(int frameRate, int maxCatchUp)
    : frameMilliseconds_(1000.0 / std::max(1, frameRate)), maxCatchUp_(std::max(1, maxCatchUp)) {}

int FramePacer::advance(double elapsedMilliseconds) {
    // A clock that went backwards or a value that is not a number adds nothing.
    if (std::isfinite(elapsedMilliseconds) && elapsedMilliseconds > 0) pending_ += elapsedMilliseconds;
    const double due = std::floor(pending_ / frameMilliseconds_);
    if (due > maxCatchUp_) {
        // What is left of the backlog is less than a frame: the next one keeps its phase.
        pending_ = std::fmod(pending_, frameMilliseconds_);
        return maxCatchUp_;
    }
    pending_ -= due * frameMilliseconds_;
    return static_cast<int>(due);
}

double FramePacer::millisecondsToNextFrame() const { return std::max(0.0, frameMilliseconds_ - pending_); }

}  // namespace platform::host
