#pragma once

#include <functional>

namespace playthrough {

// The fsync and fdatasync calls made on the main thread over a run
// (bench_support::mainThreadSyncs), by where they fell: before the first frame, from the
// making of this count on; in the frames; at the stop.
class RunSyncs {
public:
    RunSyncs();

    // The frames begin: what was synced until now was synced before the first.
    void framesBegin();
    // Runs one frame's work and answers the syncs made in it, which count as the frames'.
    int inFrame(const std::function<void()>& frame);
    // Runs the stop: its syncs are the stop's.
    void stop(const std::function<void()>& stop);

    int beforeFirstFrame() const { return beforeFirstFrame_; }
    int inFrames() const { return inFrames_; }
    int atStop() const { return atStop_; }

private:
    int start_;
    int beforeFirstFrame_ = 0;
    int inFrames_ = 0;
    int atStop_ = 0;
};

}  // namespace playthrough
