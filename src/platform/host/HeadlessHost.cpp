/*
 * Steps a stage frame by frame on a clock worked out from the number of frames run. Each tick runs
 * the loop and then recomputes the clock, which the audio engine follows. Touches go straight to
 * the tracker, without waiting for a tick. Under drawWhenRead a tick only marks its picture as
 * owed, and the first frame() after it draws it.
 */
#include "platform/host/HeadlessHost.h"

#include <algorithm>

#include "platform/core/BackgroundJobs.h"
#include "platform/core/Clock.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/host/StageLoop.h"
#include "platform/host/TouchTracker.h"
#include "platform/io/PngCodec.h"
#include "platform/media/AudioEngine.h"

namespace platform::host {

HeadlessHost::HeadlessHost(const HostSettings& settings) : settings_(settings), world_(settings_) {
    // updateClock() divides by the rate, so zero or a negative one becomes 1.
    settings_.frameRate = std::max(1, settings_.frameRate);
    core::BackgroundJobs::main().setDelivery(settings_.backgroundDelivery);
}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::tick(int frames) {
    for (int i = 0; i < frames; ++i) {
        runFrame(!settings_.drawWhenRead);
        frameUndrawn_ = settings_.drawWhenRead;
    }
}

void HeadlessHost::tickUndrawn() { runFrame(false); }

void HeadlessHost::runFrame(bool draw) {
    world_.loop->tick(draw);
    updateClock();
}

int HeadlessHost::renderThreads() const { return world_.renderer->threads(); }

std::int64_t HeadlessHost::frameCount() const { return world_.loop->frameCount(); }

std::int64_t HeadlessHost::framesDrawn() const { return world_.loop->framesDrawn(); }

void HeadlessHost::advanceTime(std::int64_t milliseconds) {
    // A negative amount counts as 0: this call cannot turn the clock back.
    extraMilliseconds_ += std::max<std::int64_t>(0, milliseconds);
    updateClock();
}

void HeadlessHost::updateClock() {
    // Taken from the total count, not added up frame by frame, so rounding does not accumulate: at
    // 60 frames a second the first three give 16, 33 and 50 ms.
    core::Clock::set(world_.loop->frameCount() * 1000 / settings_.frameRate + extraMilliseconds_);
    // Reads the clock set just above, so it has to come second.
    media::AudioEngine::main().advanceTo(core::Clock::getTimer());
}

void HeadlessHost::touchBegin(int touchId, double stageX, double stageY) {
    world_.touches->begin(touchId, stageX, stageY);
}
void HeadlessHost::touchMove(int touchId, double stageX, double stageY) {
    world_.touches->move(touchId, stageX, stageY);
}
void HeadlessHost::touchEnd(int touchId, double stageX, double stageY) { world_.touches->end(touchId, stageX, stageY); }

void HeadlessHost::tap(double stageX, double stageY, int touchId) {
    touchBegin(touchId, stageX, stageY);
    touchEnd(touchId, stageX, stageY);
}

const display::BitmapData& HeadlessHost::frame() const {
    if (frameUndrawn_) {
        world_.loop->draw();
        frameUndrawn_ = false;
    }
    return *world_.frame;
}

bool HeadlessHost::saveFrame(const std::filesystem::path& path) const {
    return io::PngCodec::writeFile(path, frame().toPixelBuffer());
}

}  // namespace platform::host
