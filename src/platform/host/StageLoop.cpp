/*
 * Runs one frame of the stage in a fixed order and counts the frames run apart from those drawn,
 * since a tick may skip its picture.
 */
#include "platform/host/StageLoop.h"

#include "platform/core/EventQueue.h"
#include "platform/core/WorkerPool.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/media/AudioEngine.h"

namespace platform::host {

StageLoop::StageLoop(display::Stage& stage, display::BitmapData& frame, display::Renderer& renderer)
    : stage_(stage), frame_(frame), renderer_(renderer) {}

void StageLoop::tick(bool draw) {
    media::AudioEngine::main().deliverCompletions();
    core::EventQueue::main().deliverDue();
    core::WorkerPool::shared().raiseFailures();
    stage_.advanceTimelines();
    stage_.dispatchEnterFrame();
    if (draw) this->draw();
    // Counted last: code running inside the first tick still reads 0.
    ++frameCount_;
}

void StageLoop::draw() {
    renderer_.render(stage_, frame_);
    ++framesDrawn_;
}

}  // namespace platform::host
