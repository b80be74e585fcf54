/*
 * Turns a movie clip's timeline into an AnimatedBitmapData by moving the clip frame by frame and
 * rendering it. Each step() draws at most one image: a plain one through rasteriseFrame(), or the
 * glow version still owed for the frame before, through rasteriseGlow(). Frames that repeat
 * earlier art only add an index to frames_. When no frame and no glow image is left, finish()
 * moves the collected lists into the record and puts the clip back, and takeResult() hands the
 * record over.
 */
#include "com/kovra/bitmap/AnimationRasteriser.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "com/kovra/utils/MCUtils.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/MovieClip.h"

namespace com::kovra::bitmap {

using platform::display::DisplayObject;
using platform::display::MovieClip;
using utils::MCUtils;

namespace {

constexpr const char* GLOW = "Glow";
constexpr const char* HERO = "Hero";
constexpr const char* FINAL = "final";
constexpr const char* SEGMENT_START = "varstart";
constexpr const char* SEGMENT_END = "varend";

// Width and height are raised separately, so they may come from different images: 10 by 40 and 30
// by 5 give 30 by 40.
void raise(int& widest, int& tallest, const BitmapFrame& frame) {
    widest = std::max(widest, frame.bitmapData->width());
    tallest = std::max(tallest, frame.bitmapData->height());
}

}  // namespace

AnimationRasteriser::AnimationRasteriser(std::shared_ptr<MovieClip> view, double zoom)
    : view_(std::move(view)), zoom_(zoom) {
    if (!view_) {
        // Being done from the start also keeps the destructor from touching the null clip.
        done_ = true;
        return;
    }
    totalFrames_ = view_->totalFrames();
    placement_ = ContentImage::asChild(*view_, ContentImage::zoomed(view_->matrix(), zoom_));
    // Looked for once, before the timeline moves; the glow is put back as it was found.
    glowAtStart_ = view_->getChildByName(GLOW);
    glowWasVisible_ = glowAtStart_ != nullptr && glowAtStart_->visible();
    view_->gotoAndStop(1);
    // Decided on frame 1 alone: a camera object that first appears on a later frame is not looked
    // at.
    hasCamera_ = view_->getChildByName(HERO) != nullptr;
}

AnimationRasteriser::~AnimationRasteriser() {
    if (!done_) putClipBack();
}

void AnimationRasteriser::step() {
    if (done_) return;
    if (glowFrame_ != 0) {
        rasteriseGlow();
    } else {
        bool drew = false;
        while (!drew && next_ <= totalFrames_) drew = rasteriseFrame(next_++);
    }
    // A pending glow image holds the end back, so the last drawn frame gets its glow before the
    // lists are moved out. A clip without frames finishes on its first step with an empty record.
    if (glowFrame_ == 0 && next_ > totalFrames_) finish();
}

bool AnimationRasteriser::rasteriseFrame(int frame) {
    MCUtils::recursiveGotoAndStop(view_, frame);

    if (const std::optional<std::string> label = view_->currentFrameLabel(); label && !label->empty()) {
        // Taken before the replay branch can return, so replayed frames keep their labels too.
        // Without a "_" the whole label is kept.
        labels_[frame] = label->substr(0, label->find('_'));
    }
    const std::string current = view_->currentLabel().value_or("");
    if (!inSegment_ && current.starts_with(SEGMENT_START)) inSegment_ = true;

    // Until the "final" frame each frame has its own image, so frame n shows image n - 1 and the
    // replay can use image indexes directly. With "final" on frame 3 of 7 and no segment, frames_
    // becomes 0, 1, 2, 0, 1, 2, 0.
    if (finalSeen_ && !inSegment_) {
        if (replay_ >= finalFrame_) replay_ = 0;
        frames_.push_back(replay_);
        ++replay_;
        return false;
    }

    // By name on every frame: a timeline may swap the object behind a name.
    const std::shared_ptr<DisplayObject> glow = glowAtStart_ ? view_->getChildByName(GLOW) : nullptr;
    if (glow) glow->setVisible(false);
    std::shared_ptr<BitmapFrame> image = ContentImage::render(*view_, placement_);
    if (hasCamera_) {
        if (const std::shared_ptr<DisplayObject> hero = view_->getChildByName(HERO)) {
            image->camX = ContentImage::truncated(hero->x());
            image->camY = ContentImage::truncated(hero->y());
        }
    }
    raise(widest_, tallest_, *image);
    images_.push_back(std::move(image));
    // The index is taken after the push, so it names the image just added.
    frames_.push_back(static_cast<int>(images_.size()) - 1);

    // The glow image is the next step's: two large images would make one step twice as
    // long.
    if (glowAtStart_) glowFrame_ = frame;

    // Closed only after drawing, so the frame labelled as the segment's end still gets its own
    // image.
    if (inSegment_ && current.starts_with(SEGMENT_END)) inSegment_ = false;
    // Counts through a segment as well, so the replay resumes further on: with "final" on frame 3
    // and a segment on frames 4 and 5, frame 6 shows image 2.
    ++replay_;
    if (current == FINAL) {
        finalFrame_ = frame;
        finalSeen_ = true;
        replay_ = 0;
    }
    return true;
}

void AnimationRasteriser::rasteriseGlow() {
    // Something may have moved the clip since the plain image was drawn.
    MCUtils::recursiveGotoAndStop(view_, glowFrame_);
    // Cleared before drawing, so that step() can go on to the next frame or finish.
    glowFrame_ = 0;
    if (const std::shared_ptr<DisplayObject> glow = view_->getChildByName(GLOW)) glow->setVisible(true);
    std::shared_ptr<BitmapFrame> glowImage = ContentImage::render(*view_, placement_);
    raise(widest_, tallest_, *glowImage);
    // Added even if this frame has no glow object, which keeps glow indexes equal to plain ones.
    glowImages_.push_back(std::move(glowImage));
}

void AnimationRasteriser::finish() {
    record_ = std::make_shared<AnimatedBitmapData>();
    record_->frames = std::move(frames_);
    record_->maxWidth = widest_;
    record_->hasGlow = glowAtStart_ != nullptr;
    record_->maxHeight = tallest_;
    record_->bitmapFrame = std::move(images_);
    record_->zoom = zoom_;
    record_->hasCamera = hasCamera_;
    if (glowAtStart_) record_->glowFrames = std::move(glowImages_);
    record_->labels = std::move(labels_);
    putClipBack();
    done_ = true;
}

void AnimationRasteriser::putClipBack() {
    MCUtils::recursiveGotoAndStop(view_, 1);
    if (glowAtStart_) glowAtStart_->setVisible(glowWasVisible_);
}

// The move leaves record_ null, so a second call returns null.
std::shared_ptr<AnimatedBitmapData> AnimationRasteriser::takeResult() { return std::move(record_); }

}  // namespace com::kovra::bitmap
