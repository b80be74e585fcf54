#include "orvanta/prizes/ExtraButton.h"

#include <cstdlib>
#include <utility>

#include "com/kovra/bitmap/BitmapFrame.h"
#include "platform/core/Convert.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"

namespace orvanta::prizes {

using com::kovra::input::Touch;
using platform::core::Convert;

ExtraButton::ExtraButton(Construction construction, std::shared_ptr<platform::display::DisplayObject> grid,
                         std::shared_ptr<platform::display::DisplayObject> cell, int idx, std::string id,
                         const std::shared_ptr<com::kovra::bitmap::BitmapFrame>& badge, bool isNew, TouchGate gate)
    : Button(construction, cell, false, false, true),
      grid_(std::move(grid)),
      idx_(idx),
      id_(std::move(id)),
      gate_(std::move(gate)) {
    auto* container = cell != nullptr ? cell->asContainer() : nullptr;
    if (!isNew || badge == nullptr || badge->bitmapData == nullptr || container == nullptr) return;
    badge_ = std::make_shared<platform::display::Bitmap>(badge->bitmapData);
    // The picture was drawn at the cell's display scale: shown at its inverse it keeps
    // one texel per device pixel.
    const double zoom = badge->zoom > 0 ? badge->zoom : 1;
    badge_->setScaleX(1 / zoom);
    badge_->setScaleY(1 / zoom);
    badge_->setX(BADGE_X);
    badge_->setY(BADGE_Y);
    container->addChild(badge_);
}

int ExtraButton::gridY() const {
    const auto grid = grid_.lock();
    return grid != nullptr ? Convert::toPosition(grid->y()) : 0;
}

bool ExtraButton::onDown(const Touch& touch) {
    if (gate_ && !gate_(touch.id)) return false;
    const bool wasDown = isDown();
    const bool taken = Button::onDown(touch);
    if (!wasDown && isDown()) {
        pressTouch_ = touch.id;
        positionParent_ = gridY();
    }
    return taken;
}

// Never takes the touch: the grid and the other cells hear its end too. A tap takes the
// badge off, also one on a cell outside the window, which the grid then does not select.
bool ExtraButton::onUp(const Touch& touch) {
    if (!isDown() || touch.id != pressTouch_) return false;
    setDown(false);
    if (!hasTouched(touch) || std::abs(positionParent_ - gridY()) > TAP_MOVEMENT) return false;
    disposeIcon();
    const auto keepAlive = weak_from_this().lock();
    if (const auto signal = hasMouseUp) signal->dispatch(*this);
    return false;
}

void ExtraButton::disposeIcon() {
    if (badge_ == nullptr) return;
    if (auto* parent = badge_->parent()) parent->removeChild(badge_.get());
    badge_ = nullptr;
}

void ExtraButton::dispose() {
    gate_ = nullptr;
    grid_.reset();
    badge_ = nullptr;
    Button::dispose();
}

}  // namespace orvanta::prizes
