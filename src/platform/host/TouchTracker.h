#pragma once

#include <memory>
#include <vector>

namespace platform::display {
class DisplayObject;
class Stage;
}  // namespace platform::display

namespace platform::host {

// Turns a host's finger reports into the stage's touch events: "touchBegin",
// "touchMove", "touchEnd", and "touchTap" after an end on the object the touch began on.
// Reports for a finger that is not down (or already down) are dropped, so one press is
// never seen twice.
class TouchTracker {
public:
    explicit TouchTracker(display::Stage& stage) : stage_(stage) {}

    void begin(int touchId, double stageX, double stageY);
    void move(int touchId, double stageX, double stageY);
    void end(int touchId, double stageX, double stageY);

    bool isDown(int touchId) const;

private:
    struct Down {
        int touchId;
        // Weak: the object may be freed while the finger is down, and another object
        // built at its address must not count as the one the touch began on.
        std::weak_ptr<const display::DisplayObject> target;
    };

    display::Stage& stage_;
    std::vector<Down> down_;
};

}  // namespace platform::host
