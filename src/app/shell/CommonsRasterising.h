#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "com/kovra/bitmap/RasterisingQueue.h"
#include "com/kovra/core/IUpdatable.h"

namespace com::kovra::core {
class CoreLoop;
}

namespace app::shell {

// The images every screen shares, made before the title starts. Where frames never wait
// for work (real time) they are made a share each frame, so that the title's start holds
// no frame up; on a virtual clock at once, so that the title starts on the same frame on
// every run. `done` follows the last image, once.
class CommonsRasterising : public com::kovra::core::IUpdatable,
                           public std::enable_shared_from_this<CommonsRasterising> {
public:
    CommonsRasterising(com::kovra::core::CoreLoop& loop, std::function<void()> done);
    ~CommonsRasterising() override = default;
    CommonsRasterising(const CommonsRasterising&) = delete;
    CommonsRasterising& operator=(const CommonsRasterising&) = delete;

    com::kovra::bitmap::RasterisingQueue& queue() { return queue_; }

    // Makes everything now, or registers with the loop to make it over frames.
    void start(bool overFrames);
    // Leaves the loop; `done` never follows.
    void cancel();
    bool running() const { return registered_; }

    void coreUpdate() override;

    // Leaves the frame its drawing and the game's own work.
    static constexpr std::chrono::milliseconds FRAME_SHARE{6};

private:
    void finish();

    com::kovra::core::CoreLoop& loop_;
    std::function<void()> done_;
    com::kovra::bitmap::RasterisingQueue queue_;
    bool registered_ = false;
};

}  // namespace app::shell
