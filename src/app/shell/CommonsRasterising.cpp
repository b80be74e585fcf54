/*
 * Runs the queued image work either at once or in timed shares from the core loop, then calls the
 * completion callback. The queue has to be filled before the start, because an empty one finishes
 * immediately.
 */
#include "app/shell/CommonsRasterising.h"

#include <utility>

#include "com/kovra/core/CoreLoop.h"

namespace app::shell {

CommonsRasterising::CommonsRasterising(com::kovra::core::CoreLoop& loop, std::function<void()> done)
    : loop_(loop), done_(std::move(done)) {}

void CommonsRasterising::start(bool overFrames) {
    if (registered_) return;
    if (!overFrames || queue_.empty()) {
        queue_.runAll();
        finish();
        return;
    }
    registered_ = true;
    loop_.addObject(shared_from_this());
}

void CommonsRasterising::cancel() {
    done_ = nullptr;
    queue_.clear();
    if (!registered_) return;
    registered_ = false;
    loop_.removeObject(this);
}

void CommonsRasterising::coreUpdate() {
    if (!registered_) return;
    queue_.runWithin(FRAME_SHARE);
    if (!queue_.empty()) return;
    registered_ = false;
    loop_.removeObject(this);
    finish();
}

void CommonsRasterising::finish() {
    // The callback is taken out of the field before it runs, so it cannot be called twice, even if
    // it leads back here.
    if (const std::function<void()> done = std::exchange(done_, nullptr)) done();
}

}  // namespace app::shell
