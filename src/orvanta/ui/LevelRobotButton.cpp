#include "orvanta/ui/LevelRobotButton.h"

#include <utility>

#include "platform/display/MovieClip.h"

namespace orvanta::ui {

LevelRobotButton::LevelRobotButton(Construction construction, std::shared_ptr<platform::display::DisplayObject> view,
                                   bool checkPixels, bool blockEvents, bool isActive)
    : Button(construction, std::move(view), checkPixels, blockEvents, isActive) {}

void LevelRobotButton::dispose() { Button::dispose(); }

}  // namespace orvanta::ui
