/*
 * Gives the scaling button its new-extras badge at construction, positioned from the view's
 * measured size, and removes it before the base class is disposed.
 */
#include "orvanta/ui/PiecesButton.h"

#include <utility>

#include "orvanta/ui/NewExtrasBadge.h"
#include "platform/display/MovieClip.h"

namespace orvanta::ui {

PiecesButton::PiecesButton(Construction construction, std::shared_ptr<platform::display::DisplayObject> view,
                           bool checkPixels, bool blockEvents, double scale, bool isClickable)
    : ScaleButton(construction, std::move(view), checkPixels, blockEvents, scale, isClickable) {
    newIcon_ = NewExtrasBadge::attach(Button::view().get(),
                                      [](platform::display::DisplayObject& view, platform::display::MovieClip& badge) {
                                          // Near the top-right corner of a view centred on its origin.
                                          badge.setX(view.width() * 0.5 - 24);
                                          // With y growing downwards, a view 200 wide and 100 high
                                          // puts the badge at x = 100 - 24 = 76 and y = -50 + 26 =
                                          // -24.
                                          badge.setY(-view.height() * 0.5 + 26);
                                      });
    hasIcon_ = newIcon_ != nullptr;
}

void PiecesButton::dispose() {
    // A button made when no badge was due has nothing to detach, and one already disposed does not
    // detach twice.
    if (hasIcon_) {
        NewExtrasBadge::detach(newIcon_, view().get());
        newIcon_.reset();
        hasIcon_ = false;
    }
    ScaleButton::dispose();
}

}  // namespace orvanta::ui
