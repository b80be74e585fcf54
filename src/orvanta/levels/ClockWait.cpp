/*
 * Paces a waiting animation by the steps given to frameUpdate. A step moves the position and sends
 * the picture to a frame; the picture's own drawing then comes back through hasDrawn to onDrawn,
 * which sends hasMoved. With no picture, frameUpdate sends hasMoved itself. hide drops that
 * signal, and the null signal is what makes later calls to show and frameUpdate return at once.
 */
#include "orvanta/levels/ClockWait.h"

#include <algorithm>

#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/memory/AssetsCommon.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/PieceSource.h"
#include "orvanta/levels/ClockAnimatedBitmap.h"
#include "platform/core/Convert.h"
#include "platform/display/DisplayObject.h"

namespace orvanta::levels {

using com::kovra::view::ViewController;
using platform::core::Convert;

namespace {
constexpr const char* MODAL_BACKGROUND = "modalBackground";
}

ClockWait::ClockWait() : hasMoved(std::make_unique<platform::core::Signal<>>()) {
    if (!com::kovra::bitmap::BitmapLibrary::getInstance().hasAnimation(
            ANIMATION, data::PieceSource::commonParts().playsWithout("its waiting clock"))) {
        // The loading it paces goes on all the same: frameUpdate still answers.
        com::kovra::errors::throwError(std::string("waiting clock: no animation ") + ANIMATION);
        return;
    }
    clock_ = std::make_shared<ClockAnimatedBitmap>();
    clock_->setAnimation(ANIMATION);
    connections_ += clock_->hasDrawn->add(this, &ClockWait::onDrawn);
}

void ClockWait::show() {
    if (hasMoved == nullptr) return;
    const auto& root = ViewController::getInstance();
    // The background is one shared object that CompleteLevelPanel dims to 0.7, so its alpha is set
    // here instead of taken as found.
    if (const auto modal = com::kovra::memory::AssetsCommon::getInstance().getAsset(MODAL_BACKGROUND)) {
        modal->setAlpha(1);
        modal->setCacheAsBitmap(true);
        if (const auto& layer = root->layer(ViewController::UI_LAYER)) layer->addChildAt(modal, 0);
    } else {
        com::kovra::errors::throwError(std::string("waiting clock: no shared ") + MODAL_BACKGROUND);
    }
    // Set even when the background or the picture is missing: hide reads it only to decide whether
    // to look for the background.
    shown_ = true;
    if (clock_ == nullptr) return;
    clock_->setX(Convert::toInt32(root->deviceWidth() * 0.5 - clock_->width() * 0.5));
    clock_->setY(Convert::toInt32(root->deviceHeight() * 0.5 - clock_->height() * 0.5));
    root->addView(clock_, ViewController::UI_LAYER);
}

int ClockWait::shownFrame() const { return clock_ ? clock_->currentFrame() : 0; }

void ClockWait::frameUpdate(double value) {
    if (hasMoved == nullptr) return;
    currentFrame_ += value;
    if (clock_ == nullptr || clock_->totalFrames() <= 0) {
        // No picture draws the position: the step is answered all the same.
        hasMoved->dispatch();
        return;
    }
    // From the start at 1, a step of 0.4 gives 1.4 and frame 1, and a second gives 1.8 and frame
    // 2. Only the frame is held at the last picture; currentFrame_ goes on growing past it.
    const int frame = Convert::toInt32(Convert::roundHalfUp(currentFrame_));
    clock_->gotoAndStop(std::min(frame, clock_->totalFrames()));
}

void ClockWait::onDrawn() {
    if (hasMoved) hasMoved->dispatch();
}

void ClockWait::hide() {
    const auto& root = ViewController::getInstance();
    // Without a show before it, hide leaves the shared background alone, since another screen may
    // be using it.
    if (shown_) {
        if (const auto modal = com::kovra::memory::AssetsCommon::getInstance().getAsset(MODAL_BACKGROUND)) {
            modal->setCacheAsBitmap(false);
            modal->setAlpha(1);
            root->removeView(modal.get(), ViewController::UI_LAYER);
        }
        shown_ = false;
    }
    if (clock_ != nullptr) {
        root->removeView(clock_.get(), ViewController::UI_LAYER);
        clock_->dispose();
        clock_ = nullptr;
    }
    if (hasMoved) hasMoved->removeAll();
    hasMoved.reset();
}

}  // namespace orvanta::levels
