#pragma once

#include <memory>

#include "com/kovra/ui/Button.h"

namespace platform::display {
class DisplayObject;
}

namespace orvanta::levels {

// The button in the top-left corner that opens the pause menu. A touch is its own by
// where it lands alone (a square of a twelfth of the device width), whatever the picture
// shows there, so a thumb at the corner never misses it on a transparent pixel.
class PauseButton : public com::kovra::ui::Button {
public:
    // Made by Button::create<PauseButton>(view, ...); always starts active.
    PauseButton(Construction construction, std::shared_ptr<platform::display::DisplayObject> view,
                bool checkPixels = true, bool blockEvents = true);

protected:
    bool hasTouched(const com::kovra::input::Touch& touch) const override;
};

}  // namespace orvanta::levels
