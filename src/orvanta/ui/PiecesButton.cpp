#include "orvanta/ui/PiecesButton.h"

#include <utility>

#include "platform/display/MovieClip.h"

namespace orvanta::ui {

PiecesButton::PiecesButton(Construction construction, std::shared_ptr<platform::display::DisplayObject> view,
                           bool checkPixels, bool blockEvents, double scale, bool isClickable)
    : ScaleButton(construction, std::move(view), checkPixels, blockEvents, scale, isClickable) {}

void PiecesButton::dispose() { ScaleButton::dispose(); }

}  // namespace orvanta::ui
