#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/host/HostSettings.h"
#include "platform/host/HostStage.h"

namespace platform::host {

// The stage without a window, on a virtual clock: a test or a headless run steps its
// frames, injects touches and reads the frames. Starting one resets the clock to 0,
// seeds the random source and drops queued results, so the same inputs give the same
// frames.
class HeadlessHost {
public:
    explicit HeadlessHost(const HostSettings& settings = {});
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    display::Stage& stage() { return *world_.stage; }
    const std::shared_ptr<display::Stage>& stagePtr() const { return world_.stage; }
    const HostSettings& settings() const { return settings_; }
    // The threads that draw each frame, the host's own among them.
    int renderThreads() const;

    // Runs whole frames; the clock moves by the frame time on each (16 or 17 ms at 60
    // frames a second, so that every second of frames is exactly 1000 ms).
    void tick(int frames = 1);
    // Runs one frame and leaves its picture undrawn, for a run that will not look at it:
    // frame() stays the last one drawn. Everything else is as tick() does it.
    void tickUndrawn();
    std::int64_t frameCount() const;
    // How many pictures were drawn: fewer than the frames when some went undrawn.
    std::int64_t framesDrawn() const;
    // Moves the clock without running a frame.
    void advanceTime(std::int64_t milliseconds);

    void touchBegin(int touchId, double stageX, double stageY);
    void touchMove(int touchId, double stageX, double stageY);
    void touchEnd(int touchId, double stageX, double stageY);
    // What turns the touches above into the stage's touch events.
    TouchTracker& touches() { return *world_.touches; }
    // A press and release at one point.
    void tap(double stageX, double stageY, int touchId = 0);

    // The last frame drawn (the background colour before the first tick); with
    // drawWhenRead, the newest frame ticked, drawn now if it was not yet.
    const display::BitmapData& frame() const;
    bool saveFrame(const std::filesystem::path& path) const;

private:
    void runFrame(bool draw);
    void updateClock();

    HostSettings settings_;
    HostStage world_;
    std::int64_t extraMilliseconds_ = 0;
    // A frame ticked under drawWhenRead and not drawn yet.
    mutable bool frameUndrawn_ = false;
};

}  // namespace platform::host
