#include "platform/host/HeadlessHost.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/core/EventQueue.h"
#include "platform/core/Random.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/host/StageLoop.h"
#include "platform/host/TouchTracker.h"
#include "platform/io/PngCodec.h"

namespace platform::host {

HeadlessHost::HeadlessHost(const HostSettings& settings) : settings_(settings) {
    settings_.frameRate = std::max(1, settings_.frameRate);
    core::Clock::set(0);
    core::Random::seed(settings_.seed);
    core::EventQueue::main().clear();

    stage_ = std::make_shared<display::Stage>(settings_.width, settings_.height, settings_.backgroundColor);
    frame_ = std::make_unique<display::BitmapData>(settings_.width, settings_.height, false,
                                                   0xFF000000u | settings_.backgroundColor);
    renderer_ = std::make_unique<display::Renderer>();
    loop_ = std::make_unique<StageLoop>(*stage_, *frame_, *renderer_);
    touches_ = std::make_unique<TouchTracker>(*stage_);
}

HeadlessHost::~HeadlessHost() {
    // Listeners of the stage's children may refer to each other: empty the tree so that
    // every object is released with the stage.
    stage_->removeChildren();
}

void HeadlessHost::tick(int frames) {
    for (int i = 0; i < frames; ++i) {
        loop_->tick();
        updateClock();
    }
}

std::int64_t HeadlessHost::frameCount() const { return loop_->frameCount(); }

void HeadlessHost::advanceTime(std::int64_t milliseconds) {
    extraMilliseconds_ += std::max<std::int64_t>(0, milliseconds);
    updateClock();
}

void HeadlessHost::updateClock() {
    core::Clock::set(loop_->frameCount() * 1000 / settings_.frameRate + extraMilliseconds_);
}

void HeadlessHost::touchBegin(int touchId, double stageX, double stageY) { touches_->begin(touchId, stageX, stageY); }
void HeadlessHost::touchMove(int touchId, double stageX, double stageY) { touches_->move(touchId, stageX, stageY); }
void HeadlessHost::touchEnd(int touchId, double stageX, double stageY) { touches_->end(touchId, stageX, stageY); }

void HeadlessHost::tap(double stageX, double stageY, int touchId) {
    touchBegin(touchId, stageX, stageY);
    touchEnd(touchId, stageX, stageY);
}

bool HeadlessHost::saveFrame(const std::filesystem::path& path) const {
    return io::PngCodec::writeFile(path, frame_->toPixelBuffer());
}

}  // namespace platform::host
