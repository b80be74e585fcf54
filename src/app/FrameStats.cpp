/*
 * Adds up the steady-clock time between begin() and end() and compares the mean with the budget: 8
 * ms at 50 frames a second gives 0.4.
 */
#include "app/FrameStats.h"

#include <algorithm>

namespace app {

// A rate below 1 counts as 1, which avoids dividing by zero.
FrameStats::FrameStats(int frameRate) : budgetSeconds_(1.0 / std::max(1, frameRate)) {}

void FrameStats::begin() { started_ = std::chrono::steady_clock::now(); }

void FrameStats::end() {
    total_ += std::chrono::steady_clock::now() - started_;
    ++frames_;
}

double FrameStats::budgetFraction() const {
    if (frames_ == 0) return 0;
    const double mean = std::chrono::duration<double>(total_).count() / static_cast<double>(frames_);
    return mean / budgetSeconds_;
}

}  // namespace app
