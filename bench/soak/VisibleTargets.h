#pragma once

#include <vector>

#include "platform/display/Point.h"

namespace platform::display {
class DisplayObject;
class Stage;
}  // namespace platform::display

namespace soak {

// The middles of what a player could aim at on the stage: objects shown (themselves and
// every ancestor visible, not a mask) whose box lies on the screen, also inside layers
// that keep the display list's touches off their children (the game's touch router
// hit-tests its buttons' views itself).
// Buttons are those the art names as such (button, back, play, close, pause, item, main...);
// the others are every smaller shown object.
class VisibleTargets {
public:
    static VisibleTargets of(const platform::display::Stage& stage);

    const std::vector<platform::display::Point>& buttons() const { return buttons_; }
    const std::vector<platform::display::Point>& others() const { return others_; }

private:
    void visit(const platform::display::DisplayObject& object, const platform::display::Stage& stage,
               double screenArea);

    std::vector<platform::display::Point> buttons_;
    std::vector<platform::display::Point> others_;
};

}  // namespace soak
