/*
 * Claims touches in the screen's top-left square, without looking at the picture.
 */
#include "orvanta/levels/PauseButton.h"

#include <utility>

#include "com/kovra/view/ViewController.h"
#include "platform/display/Point.h"

namespace orvanta::levels {

PauseButton::PauseButton(Construction construction, std::shared_ptr<platform::display::DisplayObject> view,
                         bool checkPixels, bool blockEvents)
    : Button(construction, std::move(view), checkPixels, blockEvents, true) {}

bool PauseButton::hasTouched(const com::kovra::input::Touch& touch) const {
    // The side is a whole number: a width of 1024 gives 85, so x = 84 is inside and x = 85
    // outside.
    const int side = com::kovra::view::ViewController::getInstance()->deviceWidth() / 12;
    const platform::display::Point& point = touch.onStage;
    return point.x < side && point.y < side;
}

}  // namespace orvanta::levels
