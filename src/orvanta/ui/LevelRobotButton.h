#pragma once

#include <memory>

#include "com/kovra/ui/Button.h"

namespace platform::display {
class DisplayObject;
class MovieClip;
}  // namespace platform::display

namespace orvanta::ui {

// The extras button of the level-complete panel. While the saved progress holds an extra
// the player has not looked at yet, it carries the animated "new" badge near its corner
// for as long as it lives (decided once, when it is made).
class LevelRobotButton : public com::kovra::ui::Button {
public:
    // Made by Button::create<LevelRobotButton>(view, ...).
    LevelRobotButton(Construction construction, std::shared_ptr<platform::display::DisplayObject> view,
                     bool checkPixels = true, bool blockEvents = true, bool isActive = true);

    void dispose() override;

    bool hasIcon() const { return hasIcon_; }

private:
    std::shared_ptr<platform::display::MovieClip> newIcon_;
    bool hasIcon_ = false;
};

}  // namespace orvanta::ui
