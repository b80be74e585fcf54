/*
 * Hangs the new-extras badge on the button while it is being constructed and takes it off again on
 * disposal, leaving the choice of whether there is a badge to NewExtrasBadge.
 */
#include "orvanta/ui/LevelRobotButton.h"

#include <utility>

#include "orvanta/ui/NewExtrasBadge.h"
#include "platform/display/MovieClip.h"

namespace orvanta::ui {

LevelRobotButton::LevelRobotButton(Construction construction, std::shared_ptr<platform::display::DisplayObject> view,
                                   bool checkPixels, bool blockEvents, bool isActive)
    : Button(construction, std::move(view), checkPixels, blockEvents, isActive) {
    newIcon_ = NewExtrasBadge::attach(Button::view().get(),
                                      [](platform::display::DisplayObject&, platform::display::MovieClip& badge) {
                                          // A fixed offset from the view's own origin, whatever
                                          // the view's size, since the badge is already its child.
                                          badge.setY(13);
                                          badge.setX(23);
                                      });
    hasIcon_ = newIcon_ != nullptr;
}

void LevelRobotButton::dispose() {
    // Clearing the pointer and the flag makes a repeated dispose skip the badge and go straight to
    // the base class.
    if (hasIcon_) {
        NewExtrasBadge::detach(newIcon_, view().get());
        newIcon_.reset();
        hasIcon_ = false;
    }
    Button::dispose();
}

}  // namespace orvanta::ui
