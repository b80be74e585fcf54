/*
 * Slides a modal panel up to its rest height with a tween that update() advances. positionPanel
 * has to set finalY_ before appear runs, because appear takes it as the tween's target.
 */
#include "orvanta/levels/VerticalSlidePanel.h"

#include "com/kovra/view/ViewController.h"
#include "platform/display/MovieClip.h"

namespace orvanta::levels {

using com::kovra::view::ViewController;

void VerticalSlidePanel::positionPanel() {
    // A device height of 1000 gives a rest y of 1000 / 100 * 12 = 120.
    finalY_ = ViewController::getInstance()->deviceHeight() / 100 * 12;
    if (panel_ != nullptr) panel_->setY(finalY_);
}

void VerticalSlidePanel::appear() {
    if (panel_ == nullptr) return;
    panel_->setY(ViewController::getInstance()->deviceHeight() + 20);
    panel_->setCacheAsBitmap(true);
    tween_.addTween(panel_, SLIDE_FRAMES, "y", finalY_, [this] { onPanelMoved(); });
    hasTween_ = true;
}

void VerticalSlidePanel::onPanelMoved() {
    hasTween_ = false;
    // The tween stops one step short of its end value.
    if (panel_ != nullptr) {
        panel_->setY(finalY_);
        panel_->setCacheAsBitmap(false);
    }
}

void VerticalSlidePanel::update() {
    if (hasTween_) tween_.update();
}

void VerticalSlidePanel::dispose() {
    // Stopping the tween first keeps onPanelMoved from being due while the base class disposes.
    tween_.dispose();
    hasTween_ = false;
    ModalPanel::dispose();
}

}  // namespace orvanta::levels
