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
    display::DisplayObjectContainer* target = stage_.touchTargetAt(stageX, stageY);
    down_.push_back({touchId, target->weak_from_this()});
    stage_.dispatchTouch(TouchEvent::TOUCH_BEGIN, touchId, stageX, stageY, *target);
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
    // The tap is decided by where the finger lifted, not by what the end's listeners made
    // of the tree: it goes to the end's own target.
    display::DisplayObjectContainer* target = stage_.touchTargetAt(stageX, stageY);
    const std::weak_ptr<display::DisplayObject> endedOn = target->weak_from_this();
    stage_.dispatchTouch(TouchEvent::TOUCH_END, touchId, stageX, stageY, *target);
    // Locked after the end's listeners ran, which may have freed either object or taken
    // it off the stage.
    const std::shared_ptr<const display::DisplayObject> began = beganOn.lock();
    const std::shared_ptr<display::DisplayObject> ended = endedOn.lock();
    if (began == nullptr || ended != began || ended->stage() != &stage_) return;
    stage_.dispatchTouch(TouchEvent::TOUCH_TAP, touchId, stageX, stageY, *ended->asContainer());
}

}  // namespace platform::host
