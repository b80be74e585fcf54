#pragma once

namespace platform::host {

// Keeps the game at its fixed frame rate whatever the monitor does: real time is added
// up, and a frame is due for every whole frame time in the sum. After a stall (a
// dragged window, a slow machine) at most maxCatchUp frames are run at once and the rest
// of the backlog is dropped, so the game slows down instead of racing to catch up.
class FramePacer {
public:
    explicit FramePacer(int frameRate = 60, int maxCatchUp = 4);

    // Adds the real time that passed and answers how many frames to run now.
    int advance(double elapsedMilliseconds);
    // How long until the next frame is due.
    double millisecondsToNextFrame() const;
    double frameMilliseconds() const { return frameMilliseconds_; }

private:
    double frameMilliseconds_;
    int maxCatchUp_;
    double pending_ = 0;
};

}  // namespace platform::host
