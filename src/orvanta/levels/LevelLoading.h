#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "com/kovra/bitmap/RasterisingQueue.h"
#include "com/kovra/core/GameComponent.h"
#include "platform/core/Connections.h"
#include "platform/core/Signal.h"

namespace com::kovra::core {
class CoreLoop;
}

namespace orvanta::levels {

class ClockWait;

// Makes a scene's material once its libraries are in: its own parts and animations,
// the place's parts, its composite animations, then the place's composite animation
// files one by one. On the first scene of a place a step runs every second frame and the
// clock moves after each, and the parts and animations are rasterised in the frames
// between (in real time also after the last step, so that no frame is held up; on a
// virtual clock what is left is made at the last step). A later scene has no steps to
// pace: on a virtual clock everything is made inside init(); in real time its images are
// made a share each frame, and it completes with the last.
class LevelLoading : public com::kovra::core::GameComponent {
public:
    LevelLoading(std::string id, bool firstTime, std::shared_ptr<ClockWait> clock);
    // On a loop of the caller's (tests).
    LevelLoading(std::string id, bool firstTime, std::shared_ptr<ClockWait> clock, com::kovra::core::CoreLoop& loop);

    // Subscribe to hasCompleted first: on a later scene it may fire before init returns.
    void init();
    // Leaves the frame loop and drops the clock and the signal; safe from a listener of
    // hasCompleted, inside the loader's own update.
    void dispose() override;

    // How far the clock moves per step.
    double frameUpdate() const { return frameUpdate_; }

    // The clock a frame's share of rasterising is measured on (tests make the work slow).
    using WorkClock = com::kovra::bitmap::RasterisingQueue::WorkClock;
    void setWorkClock(WorkClock clock) { rasterising_.setWorkClock(std::move(clock)); }

    // Once, when every step is done. Null once disposed.
    std::unique_ptr<platform::core::Signal<>> hasCompleted;

protected:
    void update() override;

private:
    void onChangeLoad();
    void onLoad1();
    void onLoad2();
    void onLoad3();
    void onLoad4();
    // The end of every step: the clock moves (first scene) or the next step follows.
    void endStep(void (LevelLoading::*next)());
    // A step's rasterising: made in the frames that follow, a share within a budget each
    // frame, and whatever is left before the loading completes; on a later scene on a
    // virtual clock at once.
    void rasteriseThen(void (LevelLoading::*next)());
    void rasteriseAll();
    // Tells the names of the scene's level file and of the place's inventory that no
    // library or list holds (SceneAssetReferences).
    void checkNames() const;
    // Dispatches hasCompleted, once.
    void complete();

    bool firstTime_;
    std::shared_ptr<ClockWait> clockWait_;
    bool hasToLoad2_ = false;
    bool hasToLoad3_ = false;
    bool hasToLoad4_ = false;
    int current_ = 1;
    int delay_ = 0;
    int j_ = 0;
    std::string id_;
    double frameUpdate_ = 4;
    com::kovra::core::CoreLoop* loop_;
    bool registered_ = false;
    // Frames never wait (real time): what is left after the last step is made over frames.
    bool overFrames_ = false;
    bool completed_ = false;
    // Every step is done; the last images are still being made, a share each frame.
    bool completesWhenRasterised_ = false;
    // No animation list this loading read was lost.
    bool everyListRead_ = true;
    com::kovra::bitmap::RasterisingQueue rasterising_;
    platform::core::Connections connections_;
};

}  // namespace orvanta::levels
