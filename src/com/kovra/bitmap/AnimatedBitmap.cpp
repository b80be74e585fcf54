/*
 * Plays an animation from the bitmap library by showing one ready image at a time in a child
 * Bitmap. setAnimation fetches the record and shows its first frame; from then on update steps a
 * playing animation and the goto methods jump. They all draw through drawSpriteSheet, which finds
 * the image by way of the record's frames list, normal or glowing. currentFrame_ counts from 0,
 * while callers and labels count from 1.
 */
#include "com/kovra/bitmap/AnimatedBitmap.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/errors/throwError.h"

namespace com::kovra::bitmap {

using errors::throwError;
using platform::display::Bitmap;
using platform::display::PixelSnapping;

namespace {

// Drops the fraction and stays within int: 3.9 gives 3, -3.9 gives -3, and a value out of range
// gives the nearer limit. NaN is caught first, since clamping would not remove it and casting it
// to int is undefined.
int truncated(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

double AnimatedBitmap::dataZoom() const { return animatedBitmapData_ ? animatedBitmapData_->zoom : 1; }

void AnimatedBitmap::dispose() {
    if (isPlaying_) stop();
    if (bitmap_) {
        // A setAnimation that found no record leaves a bitmap that was never added, hence the
        // check of the parent.
        if (bitmap_->parent() == this) removeChild(bitmap_.get());
        bitmap_->setBitmapData(nullptr);
    }
    animatedBitmapData_.reset();
    bitmap_.reset();
}

std::optional<std::string> AnimatedBitmap::label() const {
    if (!animatedBitmapData_) return std::nullopt;
    // Labels are keyed from 1: with currentFrame_ at 4, the key looked up is 5.
    const auto it = animatedBitmapData_->labels.find(currentFrame_ + 1);
    if (it == animatedBitmapData_->labels.end()) return std::nullopt;
    return it->second;
}

void AnimatedBitmap::setAnimation(const std::string& animation) {
    animation_ = animation;
    bitmap_ = std::make_shared<Bitmap>(nullptr, PixelSnapping::Never, false);
    animatedBitmapData_ = BitmapLibrary::getInstance().getAnimation(animation);
    if (!animatedBitmapData_) {
        throwError("null animatedBitmapData: " + animation);
        return;
    }
    // Undoes the enlargement of the images: at zoom 2 the scale is 0.5.
    bitmap_->setScaleY(1 / animatedBitmapData_->zoom);
    bitmap_->setScaleX(1 / animatedBitmapData_->zoom);
    totalFrames_ = static_cast<int>(animatedBitmapData_->frames.size());
    onGlow_ = false;
    // With a single frame, update has nothing to step to and returns early even while playing.
    hasUpdate_ = totalFrames_ > 1;
    // Draws the first frame before the bitmap joins the display list.
    gotoAndStop(1);
    addChild(bitmap_);
}

void AnimatedBitmap::play() {
    isPlaying_ = true;
    drawSpriteSheet();
}

void AnimatedBitmap::stop() { isPlaying_ = false; }

void AnimatedBitmap::pause() { isPlaying_ = false; }

int AnimatedBitmap::currentFrame() const { return currentFrame_ + 1; }

int AnimatedBitmap::totalFrames() const { return totalFrames_; }

void AnimatedBitmap::update() {
    if (!isPlaying_ || !hasUpdate_) return;
    int next = currentFrame_ + 1;
    // Wraps to the start: with 3 frames, currentFrame_ runs 0, 1, 2, 0.
    if (next >= totalFrames_) next = 0;
    if (next != currentFrame_) {
        currentFrame_ = next;
        drawSpriteSheet();
    }
}

void AnimatedBitmap::drawSpriteSheet() {
    if (!animatedBitmapData_) {
        throwError("missing AnimatedBitmap: " + animation_);
        return;
    }
    const std::vector<int>& frames = animatedBitmapData_->frames;
    if (frames.empty()) {
        throwError(" no frames on AnimatedBitmap: " + animation_);
        return;
    }
    // checkedFrame tests only the lower bound, so a frame past the end is caught here:
    // gotoAndStop(9) on 5 frames shows the first.
    if (currentFrame_ >= static_cast<int>(frames.size())) currentFrame_ = 0;
    const BitmapFrame* image = currentImage();
    // Only a record someone disposed, or one not made by the rasteriser, gets here.
    if (image == nullptr) {
        throwError("missing AnimatedBitmap: " + animation_);
        return;
    }
    drawBitmapFrame(*image);
}

void AnimatedBitmap::drawBitmapFrame(const BitmapFrame& bitmapFrame) {
    if (!bitmap_ || !animatedBitmapData_) return;
    bitmap_->setBitmapData(bitmapFrame.bitmapData);
    // The bounds are in enlarged pixels: a boundsX of -30 at zoom 2 places the bitmap at -15.
    bitmap_->setX(bitmapFrame.boundsX / animatedBitmapData_->zoom);
    bitmap_->setY(bitmapFrame.boundsY / animatedBitmapData_->zoom);
}

const BitmapFrame* AnimatedBitmap::currentImage() const {
    // showGlow on an animation without glow images keeps showing the normal ones.
    return imageOfCurrentFrame(onGlow_ && animatedBitmapData_ && animatedBitmapData_->hasGlow);
}

const BitmapFrame* AnimatedBitmap::currentNormalImage() const { return imageOfCurrentFrame(false); }

const BitmapFrame* AnimatedBitmap::imageOfCurrentFrame(bool glow) const {
    if (!animatedBitmapData_) return nullptr;
    const std::vector<int>& frames = animatedBitmapData_->frames;
    if (currentFrame_ < 0 || currentFrame_ >= static_cast<int>(frames.size())) return nullptr;
    // The frames list holds image indices, so frames can share an image: with 0, 0, 1, the first
    // two frames show image 0 and the third image 1.
    const int index = frames[static_cast<std::size_t>(currentFrame_)];
    const auto& images = glow ? animatedBitmapData_->glowFrames : animatedBitmapData_->bitmapFrame;
    if (index < 0 || index >= static_cast<int>(images.size())) return nullptr;
    return images[static_cast<std::size_t>(index)].get();
}

// Takes a frame number counted from 1; a lower one is reported and, if the report returns,
// replaced by 1, so currentFrame_ does not go negative.
int AnimatedBitmap::checkedFrame(int value) const {
    if (value >= 1) return value;
    throwError("frame " + std::to_string(value) + " out of range on AnimatedBitmap: " + animation_);
    return 1;
}

void AnimatedBitmap::gotoAndStop(int value) {
    isPlaying_ = false;
    currentFrame_ = checkedFrame(value) - 1;
    drawSpriteSheet();
}

void AnimatedBitmap::gotoAndPlay(int value) {
    currentFrame_ = checkedFrame(value) - 1;
    drawSpriteSheet();
    isPlaying_ = true;
}

bool AnimatedBitmap::isLastFrame() const { return currentFrame_ == totalFrames_ - 1; }

bool AnimatedBitmap::hasGlow() const { return animatedBitmapData_ && animatedBitmapData_->hasGlow; }

void AnimatedBitmap::hideGlow() {
    onGlow_ = false;
    drawSpriteSheet();
}

void AnimatedBitmap::showGlow() {
    onGlow_ = true;
    drawSpriteSheet();
}

bool AnimatedBitmap::hasCamera() const { return animatedBitmapData_ && animatedBitmapData_->hasCamera; }

int AnimatedBitmap::cameraX() const {
    // Read from the normal image even during a glow, so switching the glow does not move the
    // camera point. The sum is what gets truncated: x 10.7 with camX 20 gives 30.
    const BitmapFrame* image = currentNormalImage();
    return truncated(x() + (image != nullptr ? image->camX : 0));
}

int AnimatedBitmap::cameraY() const {
    const BitmapFrame* image = currentNormalImage();
    return truncated(y() + (image != nullptr ? image->camY : 0));
}

}  // namespace com::kovra::bitmap
