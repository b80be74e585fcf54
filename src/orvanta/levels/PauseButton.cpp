#include "orvanta/levels/PauseButton.h"

#include <utility>

namespace orvanta::levels {

PauseButton::PauseButton(Construction construction, std::shared_ptr<platform::display::DisplayObject> view,
                         bool checkPixels, bool blockEvents)
    : Button(construction, std::move(view), checkPixels, blockEvents, true) {}

bool PauseButton::hasTouched() const { return false; }

}  // namespace orvanta::levels
