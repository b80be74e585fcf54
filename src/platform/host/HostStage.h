#pragma once

#include <memory>

#include "platform/host/HostSettings.h"

namespace platform::display {
class BitmapData;
class Renderer;
class Stage;
}  // namespace platform::display

namespace platform::host {

class StageLoop;
class TouchTracker;

// What every host runs: the stage at the device size, the frame it is drawn into, the
// renderer with its drawing threads, the stage loop and the touch tracker. Making one
// starts a run afresh: the clock goes to 0, the random source is seeded and queued
// results are dropped, so the same inputs give the same frames.
struct HostStage {
    explicit HostStage(const HostSettings& settings);
    ~HostStage();
    HostStage(const HostStage&) = delete;
    HostStage& operator=(const HostStage&) = delete;

    std::shared_ptr<display::Stage> stage;
    std::unique_ptr<display::BitmapData> frame;
    std::unique_ptr<display::Renderer> renderer;
    std::unique_ptr<StageLoop> loop;
    std::unique_ptr<TouchTracker> touches;
};

}  // namespace platform::host
