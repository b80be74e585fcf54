#include "platform/host/TouchTracker.h"

#include <algorithm>

#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

namespace platform::host {

using display::TouchEvent;

bool TouchTracker::isDown(int touchId) const {
    return std::any_of(down_.begin(), down_.end(), [touchId](const Down& d) { return d.touchId == touchId; });
}

void TouchTracker::begin(int touchId, double stageX, double stageY) {
    if (isDown(touchId)) return;
    down_.push_back({touchId, stage_.touchTargetAt(stageX, stageY)});
    stage_.dispatchTouch(TouchEvent::TOUCH_BEGIN, touchId, stageX, stageY);
}

void TouchTracker::move(int touchId, double stageX, double stageY) {
    if (!isDown(touchId)) return;
    stage_.dispatchTouch(TouchEvent::TOUCH_MOVE, touchId, stageX, stageY);
}

void TouchTracker::end(int touchId, double stageX, double stageY) {
    const auto it = std::find_if(down_.begin(), down_.end(), [touchId](const Down& d) { return d.touchId == touchId; });
    if (it == down_.end()) return;
    // Compared by address only: the object the touch began on may be gone by now.
    const display::DisplayObjectContainer* beganOn = it->target;
    down_.erase(it);
    stage_.dispatchTouch(TouchEvent::TOUCH_END, touchId, stageX, stageY);
    if (stage_.touchTargetAt(stageX, stageY) == beganOn) {
        stage_.dispatchTouch(TouchEvent::TOUCH_TAP, touchId, stageX, stageY);
    }
}

}  // namespace platform::host
