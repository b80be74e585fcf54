#pragma once

#include <functional>
#include <memory>

#include "com/kovra/bitmap/RasterisingQueue.h"
#include "com/kovra/core/IUpdatable.h"

namespace com::kovra::core {
class CoreLoop;
}

namespace com::kovra::bitmap {

// Images a screen needs before it shows, made before `done` is told, once. Where frames
// never wait for work (real time) they are made a share each frame, so that the screen's
// start holds no frame up; on a virtual clock at once, so that the screen starts on the
// same frame on every run.
class RasterisingOverFrames : public com::kovra::core::IUpdatable,
                              public std::enable_shared_from_this<RasterisingOverFrames> {
public:
    RasterisingOverFrames(com::kovra::core::CoreLoop& loop, std::function<void()> done);
    ~RasterisingOverFrames() override = default;
    RasterisingOverFrames(const RasterisingOverFrames&) = delete;
    RasterisingOverFrames& operator=(const RasterisingOverFrames&) = delete;

    RasterisingQueue& queue() { return queue_; }

    // Over frames where the host never holds a frame back for work, else at once.
    void start();
    // Makes everything now, or registers with the loop to make it over frames.
    void start(bool overFrames);
    // Leaves the loop; `done` never follows.
    void cancel();
    bool running() const { return registered_; }

    void coreUpdate() override;

    // The host runs on the real clock: work done in a frame delays that frame.
    static bool framesNeverWait();

private:
    void finish();

    com::kovra::core::CoreLoop& loop_;
    std::function<void()> done_;
    RasterisingQueue queue_;
    bool registered_ = false;
};

}  // namespace com::kovra::bitmap
