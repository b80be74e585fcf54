/*
 * Drains a queue of image jobs, then calls the completion callback: inside start(), or after a
 * share of work per coreUpdate() while registered with the loop. The registered_ flag tells the
 * two apart and makes a repeated start() do nothing.
 */
#include "com/kovra/bitmap/RasterisingOverFrames.h"

#include <utility>

#include "com/kovra/core/CoreLoop.h"
#include "platform/core/BackgroundJobs.h"

namespace com::kovra::bitmap {

RasterisingOverFrames::RasterisingOverFrames(com::kovra::core::CoreLoop& loop, std::function<void()> done)
    : loop_(loop), done_(std::move(done)) {}

bool RasterisingOverFrames::framesNeverWait() {
    return platform::core::BackgroundJobs::main().delivery() == platform::core::BackgroundJobs::Delivery::WhenFinished;
}

void RasterisingOverFrames::start() { start(framesNeverWait()); }

void RasterisingOverFrames::start(bool overFrames) {
    if (registered_) return;
    if (!overFrames || queue_.empty()) {
        queue_.runAll();
        finish();
        return;
    }
    registered_ = true;
    // shared_from_this() needs this object to be owned by a shared_ptr already.
    loop_.addObject(shared_from_this());
}

void RasterisingOverFrames::cancel() {
    done_ = nullptr;
    queue_.clear();
    if (!registered_) return;
    registered_ = false;
    loop_.removeObject(this);
}

void RasterisingOverFrames::coreUpdate() {
    if (!registered_) return;
    queue_.runWithin(RasterisingQueue::FRAME_SHARE);
    if (!queue_.empty()) return;
    registered_ = false;
    loop_.removeObject(this);
    finish();
}

void RasterisingOverFrames::finish() {
    // done_ is emptied before the call, so a callback that re-enters this object cannot be told
    // twice.
    if (const std::function<void()> done = std::exchange(done_, nullptr)) done();
}

}  // namespace com::kovra::bitmap
