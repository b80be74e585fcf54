/*
 * Holds one library clip as the sprite's child and passes frame commands on to it. setAnimation
 * fetches the clip, rewinds it and records, from what frame 1 holds, whether there is a glow,
 * along with the number of frames. Later calls use those records or look a child up again by name,
 * because a child can be present on some frames only. dispose clears clip and records together,
 * and setAnimation calls it first when a clip is still held.
 */
#include "orvanta/levels/entities/components/EntitySprite.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/utils/MCUtils.h"
#include "orvanta/data/PieceSource.h"
#include "platform/display/MovieClip.h"

namespace orvanta::levels::entities::components {

using com::kovra::utils::MCUtils;
using platform::display::DisplayObject;
using platform::display::MovieClip;

namespace {

constexpr std::string_view GLOW = "Glow";
constexpr std::string_view CAMERA_POINT = "Hero";

// Drops the fraction toward zero: 12.9 gives 12 and -3.7 gives -3. NaN and infinities give 0, and
// the clamp comes before the cast because casting an out-of-range double to int is undefined.
int truncated(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

std::shared_ptr<DisplayObject> EntitySprite::clipChild(std::string_view name) const {
    return view_ ? view_->getChildByName(name) : nullptr;
}

void EntitySprite::dispose() {
    if (view_) {
        // Only a clip that is still this sprite's child is removed; one that has been given
        // another parent stays there.
        if (view_->parent() == this) removeChild(view_.get());
        MCUtils::recursiveGotoAndStop(view_, 1);
    }
    view_.reset();
    hasView_ = false;
    hasGlow_ = false;
    maxFrames_ = 0;
}

void EntitySprite::setAnimation(const std::string& animation) {
    // The owner disposes before switching; a clip still held must not stay on show.
    if (view_) dispose();
    // The scene's load checked every state's animation: a miss is told there, as a look lost
    // or, when the animation's frames fire events, as a scene that cannot be finished.
    view_ = com::kovra::loader::AssetsLibrary::getInstance().getAsset(
        animation, data::PieceSource::scene().playsWithout("some of its pictures"));
    hasView_ = view_ != nullptr;
    if (!hasView_) return;
    MCUtils::recursiveGotoAndStop(view_, 1);
    addChild(view_);
    hasGlow_ = clipChild(GLOW) != nullptr;
    if (hasGlow_) hideGlow();
    maxFrames_ = view_->totalFrames();
}

void EntitySprite::update() {}

int EntitySprite::totalFrames() const { return maxFrames_; }

int EntitySprite::currentFrame() const { return view_ ? view_->currentFrame() : 0; }

bool EntitySprite::hasCamera() const { return clipChild(CAMERA_POINT) != nullptr; }

int EntitySprite::cameraX() const {
    const auto point = clipChild(CAMERA_POINT);
    // The sum is truncated once, not each part: 100.5 + 20.6 gives 121, where separate truncation
    // would give 120.
    return truncated(x() + (point ? point->x() : 0));
}

int EntitySprite::cameraY() const {
    const auto point = clipChild(CAMERA_POINT);
    return truncated(y() + (point ? point->y() : 0));
}

// The clip test matters: an empty sprite has current frame 0 and maxFrames_ 0, which would
// otherwise compare as equal.
bool EntitySprite::isLastFrame() const { return view_ && view_->currentFrame() == maxFrames_; }

void EntitySprite::stop() {
    MCUtils::recursiveStop(view_);
    hideGlow();
}

void EntitySprite::pause() { stop(); }

void EntitySprite::play() { MCUtils::recursivePlay(view_); }

void EntitySprite::gotoAndStop(int value) {
    MCUtils::recursiveGotoAndStop(view_, value);
    hideGlow();
}

void EntitySprite::gotoAndPlay(int value) {
    MCUtils::recursiveGotoAndPlay(view_, value);
    // Must follow the recursive call, which also sets the nested glow clip playing.
    hideGlow();
}

bool EntitySprite::hasGlow() const { return hasGlow_; }

void EntitySprite::hideGlow() {
    if (!hasGlow_) return;
    const auto glow = clipChild(GLOW);
    if (!glow) return;
    glow->setVisible(false);
    if (auto* clip = dynamic_cast<MovieClip*>(glow.get())) clip->stop();
}

void EntitySprite::showGlow() {
    if (!hasGlow_) return;
    const auto glow = clipChild(GLOW);
    if (!glow) return;
    glow->setVisible(true);
    if (auto* clip = dynamic_cast<MovieClip*>(glow.get())) clip->gotoAndPlay(view_->currentFrame());
}

}  // namespace orvanta::levels::entities::components
