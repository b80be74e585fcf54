#include "platform/library/ClipRegistry.h"

#include <algorithm>

#include "platform/display/MovieClip.h"

namespace platform::library {

void ClipRegistry::add(const std::shared_ptr<display::MovieClip>& clip) {
    if (stopped_) clip->stop();
    // Clips come and go as timelines change frames: the dead links are dropped now and
    // then, so that the list grows with the living clips only.
    if (clips_.size() >= pruneAt_) {
        std::erase_if(clips_, [](const std::weak_ptr<display::MovieClip>& each) { return each.expired(); });
        pruneAt_ = std::max<std::size_t>(64, clips_.size() * 2);
    }
    clips_.push_back(clip);
}

void ClipRegistry::stopAll() {
    stopped_ = true;
    for (const auto& each : clips_) {
        if (const auto clip = each.lock()) clip->stop();
    }
}

std::size_t ClipRegistry::liveCount() const {
    return static_cast<std::size_t>(
        std::count_if(clips_.begin(), clips_.end(), [](const auto& each) { return !each.expired(); }));
}

}  // namespace platform::library
