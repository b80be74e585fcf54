#include "platform/host/TouchTracker.h"

#include <algorithm>
#include <utility>

#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

namespace platform::host {

using display::TouchEvent;

bool TouchTracker::isDown(int touchId) const {
    return std::any_of(down_.begin(), down_.end(), [touchId](const Down& d) { return d.touchId == touchId; });
}

void TouchTracker::begin(int touchId, double stageX, double stageY) {
    if (isDown(touchId)) return;
    down_.push_back({touchId, stage_.touchTargetAt(stageX, stageY)->weak_from_this()});
    stage_.dispatchTouch(TouchEvent::TOUCH_BEGIN, touchId, stageX, stageY);
}

void TouchTracker::move(int touchId, double stageX, double stageY) {
    if (!isDown(touchId)) return;
    stage_.dispatchTouch(TouchEvent::TOUCH_MOVE, touchId, stageX, stageY);
}

void TouchTracker::end(int touchId, double stageX, double stageY) {
    const auto it = std::find_if(down_.begin(), down_.end(), [touchId](const Down& d) { return d.touchId == touchId; });
    if (it == down_.end()) return;
    const std::weak_ptr<const display::DisplayObject> beganOn = std::move(it->target);
    down_.erase(it);
    stage_.dispatchTouch(TouchEvent::TOUCH_END, touchId, stageX, stageY);
    // Locked after the end's listeners ran, which may have freed the object.
    const std::shared_ptr<const display::DisplayObject> target = beganOn.lock();
    if (target != nullptr && stage_.touchTargetAt(stageX, stageY) == target.get()) {
        stage_.dispatchTouch(TouchEvent::TOUCH_TAP, touchId, stageX, stageY);
    }
}

}  // namespace platform::host
