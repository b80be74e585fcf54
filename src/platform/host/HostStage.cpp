#include "platform/host/HostStage.h"

#include "platform/core/Clock.h"
#include "platform/core/EventQueue.h"
#include "platform/core/Random.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/host/StageLoop.h"
#include "platform/host/TouchTracker.h"
#include "platform/io/SystemBrowser.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/NetStream.h"
#include "platform/media/StageVideoPlane.h"

namespace platform::host {

HostStage::HostStage(const HostSettings& settings) {
    core::Clock::set(0);
    core::Random::seed(settings.seed);
    core::EventQueue::main().clear();
    media::AudioEngine::main().reset();
    // Until a window host says otherwise: exact video frames, browser requests recorded.
    media::NetStream::setExactFrames(true);
    io::SystemBrowser::setOpener(nullptr);
    io::SystemBrowser::clearRequests();

    stage = std::make_shared<display::Stage>(settings.width, settings.height, settings.backgroundColor);
    stage->setStageVideos({std::make_shared<media::StageVideoPlane>()});
    frame = std::make_unique<display::BitmapData>(settings.width, settings.height, false,
                                                  0xFF000000u | settings.backgroundColor);
    renderer = std::make_unique<display::Renderer>(settings.renderThreads);
    // Large images made while the game runs (an animation rasterised at a scene's start)
    // are drawn by as many threads as its frames.
    display::BitmapData::setLargeDrawThreads(settings.renderThreads);
    loop = std::make_unique<StageLoop>(*stage, *frame, *renderer);
    touches = std::make_unique<TouchTracker>(*stage);
}

HostStage::~HostStage() {
    // Listeners of the stage's children may refer to each other: empty the tree so that
    // every object is released with the stage.
    stage->removeChildren();
    stage->setStageVideos({});
    display::BitmapData::setLargeDrawThreads(1);
}

}  // namespace platform::host
