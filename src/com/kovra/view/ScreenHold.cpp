/*
 * Covers a change of screen with a still picture of the old one. The caller uses hold() while the
 * old screen is still drawn and arm() once it is gone; from then on the picture's own frame event
 * looks for content in the layers and removes the picture when it finds some or the frame limit is
 * reached. The pixel memory goes round: a worker prepares the first buffer, and each released
 * picture leaves its buffer for the next hold().
 */
#include "com/kovra/view/ScreenHold.h"

#include <cstdint>
#include <utility>

#include "com/kovra/view/ViewController.h"
#include "platform/core/Event.h"
#include "platform/core/WorkerPool.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"
#include "platform/display/Matrix.h"
#include "platform/display/Rectangle.h"

namespace com::kovra::view {

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::DisplayObject;

namespace {
// What the stage shows where nothing is drawn.
constexpr std::uint32_t EMPTY_SCREEN = 0xFF000000;
}  // namespace

// The root should have measured the screen by now: with a size of 0 no buffer is prepared, and the
// first hold() allocates its own.
ScreenHold::ScreenHold(std::shared_ptr<ViewController> root) : root_(std::move(root)) { makeFirstPixelsAhead(); }

void ScreenHold::makeFirstPixelsAhead() {
    const int width = root_->deviceWidth();
    const int height = root_->deviceHeight();
    if (!BitmapData::validSize(width, height) || width <= 0 || height <= 0) return;
    firstPixels_ = std::make_shared<FirstPixels>();
    // The task shares ownership of the FirstPixels and does not capture this, so it may finish
    // after the ScreenHold is gone.
    platform::core::WorkerPool::shared().submitAhead([first = firstPixels_, width, height] {
        // Filled before the lock is taken, so takeFirstPixels() can wait for no more than a move.
        platform::io::PixelBuffer pixels(width, height, EMPTY_SCREEN);
        const std::lock_guard lock(first->mutex);
        first->pixels = std::move(pixels);
    });
}

std::shared_ptr<BitmapData> ScreenHold::takeFirstPixels(int width, int height) {
    // Moved out, so the prepared buffer is tried only once, whether it fits or not. Declared
    // before the lock, so the mutex is released before its owner can be destroyed.
    const std::shared_ptr<FirstPixels> first = std::move(firstPixels_);
    if (first == nullptr) return nullptr;
    const std::lock_guard lock(first->mutex);
    if (first->pixels.width != width || first->pixels.height != height) return nullptr;
    return std::make_shared<BitmapData>(std::move(first->pixels), false);
}

ScreenHold::~ScreenHold() { letGo(); }

// Disarms even when a picture is already held, so the frames counted for an earlier change do not
// shorten this one.
void ScreenHold::hold() {
    armed_ = false;
    armedFrames_ = 0;
    if (picture_ != nullptr) return;
    const int width = root_->deviceWidth();
    const int height = root_->deviceHeight();
    if (!BitmapData::validSize(width, height) || width <= 0 || height <= 0) return;
    std::shared_ptr<BitmapData> pixels = std::move(spare_);
    if (pixels != nullptr && !pixels->isDisposed() && pixels->width() == width && pixels->height() == height) {
        // Wipes the previous picture, which would otherwise show through wherever the screen draws
        // nothing.
        pixels->fillRect(platform::display::Rectangle(0, 0, width, height), EMPTY_SCREEN);
    } else if (!(pixels = takeFirstPixels(width, height))) {
        pixels = BitmapData::tryCreate(width, height, false, EMPTY_SCREEN);
    }
    // Without memory there is no picture: isHolding() stays false and arm() has no effect.
    if (pixels == nullptr) return;
    // Drawn before the picture joins the root, so it cannot contain itself.
    pixels->draw(*root_, root_->concatenatedMatrix());
    picture_ = std::make_shared<Bitmap>(pixels);
    picture_->addEventListener(platform::core::Event::ENTER_FRAME, this, &ScreenHold::onEnterFrame);
    root_->addView(picture_, ViewController::SPARE_LAYER);
}

void ScreenHold::arm() {
    armed_ = picture_ != nullptr;
    armedFrames_ = 0;
}

// Runs after the frame loop's pass, so what the new screen built in this frame counts.
void ScreenHold::onEnterFrame(platform::core::Event& /*event*/) {
    if (!armed_) return;
    // The count rises only in armed frames that show nothing; the 60th such frame lets go.
    if (othersShowSomething() || ++armedFrames_ >= MAX_FRAMES) letGo();
}

void ScreenHold::letGo() {
    armed_ = false;
    if (picture_ == nullptr) return;
    picture_->removeEventListener(platform::core::Event::ENTER_FRAME, this, &ScreenHold::onEnterFrame);
    if (auto* parent = picture_->parent()) parent->removeChild(picture_.get());
    // Has to be read before picture_ is cleared; hold() checks its size before using it again.
    spare_ = picture_->bitmapData();
    picture_ = nullptr;
}

bool ScreenHold::othersShowSomething() const {
    for (int layer = 0; layer < ViewController::LAYER_COUNT; ++layer) {
        const auto& sprite = root_->layer(layer);
        if (sprite == nullptr) continue;
        for (const auto& child : sprite->children()) {
            // The scan includes the topmost layer, so the held picture must be left out or it
            // would release itself in the first armed frame.
            if (child != picture_ && showsSomething(*child)) return true;
        }
    }
    return false;
}

// A hidden or fully transparent object rules out its whole subtree. A container counts only
// through its own graphics or a showing descendant, so empty sprites do not end the hold.
bool ScreenHold::showsSomething(const DisplayObject& object) {
    if (!object.visible() || object.alpha() <= 0) return false;
    if (const auto* container = object.asContainer()) {
        const auto* graphics = object.graphicsContent();
        if (graphics != nullptr && !graphics->bounds(platform::display::Matrix()).isEmpty()) return true;
        for (const auto& child : container->children()) {
            if (showsSomething(*child)) return true;
        }
        return false;
    }
    // Measured in the object's own space, so its place on the screen does not matter, only whether
    // it has an area.
    return !object.getBounds(&object).isEmpty();
}

}  // namespace com::kovra::view
