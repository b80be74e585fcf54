#pragma once

#include <memory>

#include "com/kovra/ui/ScaleButton.h"

namespace platform::display {
class DisplayObject;
class MovieClip;
}  // namespace platform::display

namespace orvanta::ui {

// The menu's scaling button to the extras screen. While the saved progress holds an
// extra the player has not looked at yet, it carries the animated "new" badge at its
// top-right corner for as long as it lives (decided once, when it is made).
class PiecesButton : public com::kovra::ui::ScaleButton {
public:
    // Made by Button::create<PiecesButton>(view, ...).
    PiecesButton(Construction construction, std::shared_ptr<platform::display::DisplayObject> view,
                 bool checkPixels = true, bool blockEvents = true, double scale = 0.2, bool isClickable = true);

    void dispose() override;

    bool hasIcon() const { return hasIcon_; }

private:
    std::shared_ptr<platform::display::MovieClip> newIcon_;
    bool hasIcon_ = false;
};

}  // namespace orvanta::ui
