#pragma once

#include <string>

#include "platform/core/Event.h"

namespace platform::display {

// A touch on the stage. It bubbles: the target's listeners run first, then those of
// each ancestor up to the stage, unless one of them stops the propagation. The local
// point is in the target's space, as the target saw it when the touch arrived.
class TouchEvent : public core::Event {
public:
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_END = "touchEnd";
    static constexpr const char* TOUCH_TAP = "touchTap";

    TouchEvent(std::string type, int touchPointID, bool isPrimaryTouchPoint, double stageX, double stageY,
               double localX, double localY)
        : Event(std::move(type)),
          touchPointID_(touchPointID),
          isPrimaryTouchPoint_(isPrimaryTouchPoint),
          stageX_(stageX),
          stageY_(stageY),
          localX_(localX),
          localY_(localY) {}

    int touchPointID() const { return touchPointID_; }
    bool isPrimaryTouchPoint() const { return isPrimaryTouchPoint_; }
    double stageX() const { return stageX_; }
    double stageY() const { return stageY_; }
    double localX() const { return localX_; }
    double localY() const { return localY_; }

    bool bubbles() const { return true; }
    // The listeners of the current object still run; no further object is reached.
    void stopPropagation() { propagationStopped_ = true; }
    bool isPropagationStopped() const { return propagationStopped_; }

private:
    int touchPointID_;
    bool isPrimaryTouchPoint_;
    double stageX_;
    double stageY_;
    double localX_;
    double localY_;
    bool propagationStopped_ = false;
};

}  // namespace platform::display
