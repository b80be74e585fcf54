/*
 * Moves a playhead along a timeline and keeps the children that the timeline places in step with
 * it. The constructor, advanceFrame and goTo settle playing_ first and then call showFrame, which
 * walks slots_, one slot per timeline instance, and has showInstance create, update or remove the
 * child. Adding or removing a child can run listeners that call back into this clip, so the slot
 * is written before such a call, and frameChanges_ tells an outer showFrame that a newer one has
 * taken over.
 */
#include "platform/display/MovieClip.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/core/ErrorHook.h"

namespace platform::display {
namespace {

void applyPlacement(DisplayObject& child, const Timeline::Placement& placement) {
    child.setMatrix(placement.matrix);
    child.setAlpha(placement.alpha);
    child.setVisible(placement.visible);
}

}  // namespace

MovieClip::MovieClip(std::shared_ptr<const Timeline> timeline) : timeline_(std::move(timeline)) {
    // The slots must exist before showFrame runs, since it loops over them and not over the
    // timeline's instances.
    if (timeline_) slots_.resize(timeline_->instances.size());
    playing_ = !stopsOn(1);
    showFrame(1);
}

int MovieClip::currentFrame() const { return currentFrame_; }

int MovieClip::totalFrames() const { return timeline_ ? std::max(1, timeline_->totalFrames) : 1; }

std::optional<std::string> MovieClip::currentFrameLabel() const {
    if (!timeline_) return std::nullopt;
    // The playhead is never below 1, so this cannot wrap; the label list may be shorter than the
    // timeline, which the next test covers.
    const auto index = static_cast<std::size_t>(currentFrame_ - 1);
    if (index >= timeline_->labels.size()) return std::nullopt;
    return timeline_->labels[index];
}

std::optional<std::string> MovieClip::currentLabel() const {
    if (!timeline_) return std::nullopt;
    const auto& labels = timeline_->labels;
    // Starts one past the current frame's index because the condition decrements before the body
    // runs. On frame 3, with labels on frames 1 and 5, it reads indices 2, 1 and 0 and returns the
    // label of frame 1.
    for (auto index = std::min(static_cast<std::size_t>(currentFrame_), labels.size()); index-- > 0;) {
        if (labels[index]) return labels[index];
    }
    return std::nullopt;
}

std::vector<std::pair<int, std::string>> MovieClip::currentLabels() const {
    std::vector<std::pair<int, std::string>> result;
    if (!timeline_) return result;
    const auto& labels = timeline_->labels;
    const auto frames = std::min(labels.size(), static_cast<std::size_t>(totalFrames()));
    for (std::size_t index = 0; index < frames; ++index) {
        if (labels[index]) result.emplace_back(static_cast<int>(index) + 1, *labels[index]);
    }
    return result;
}

bool MovieClip::hasLabel(std::string_view label) const {
    if (!timeline_) return false;
    const auto& labels = timeline_->labels;
    const auto frames = std::min(labels.size(), static_cast<std::size_t>(totalFrames()));
    for (std::size_t index = 0; index < frames; ++index) {
        if (labels[index] && *labels[index] == label) return true;
    }
    return false;
}

bool MovieClip::isPlaying() const { return playing_; }

void MovieClip::play() { playing_ = true; }

void MovieClip::stop() { playing_ = false; }

void MovieClip::gotoAndStop(int frame) { goTo(frame, false); }

void MovieClip::gotoAndStop(std::string_view label) {
    if (const std::optional<int> frame = frameOfLabel(label)) goTo(*frame, false);
}

void MovieClip::gotoAndPlay(int frame) { goTo(frame, true); }

void MovieClip::gotoAndPlay(std::string_view label) {
    if (const std::optional<int> frame = frameOfLabel(label)) goTo(*frame, true);
}

void MovieClip::nextFrame() { goTo(currentFrame_ + 1, false); }

void MovieClip::prevFrame() { goTo(currentFrame_ - 1, false); }

void MovieClip::advanceFrame() {
    if (!playing_) return;
    // A clip with a single frame gets next = 1, equal to the current frame, so nothing is rebuilt
    // on its ticks.
    const int next = currentFrame_ >= totalFrames() ? 1 : currentFrame_ + 1;
    if (stopsOn(next)) playing_ = false;
    if (next != currentFrame_) showFrame(next);
}

void MovieClip::goTo(int frame, bool play) {
    const int target = clampFrame(frame);
    // Set before the frame is built, so a listener that calls play or stop during showFrame has
    // the last word. The flag also changes when the target is the current frame, though the
    // children are then left as they are.
    playing_ = play && !stopsOn(target);
    if (target != currentFrame_) showFrame(target);
}

// With 10 frames, 99 becomes 10 and 0 becomes 1; this is what makes nextFrame on the last frame
// and prevFrame on the first stay put.
int MovieClip::clampFrame(int frame) const { return std::clamp(frame, 1, totalFrames()); }

bool MovieClip::stopsOn(int frame) const {
    if (!timeline_) return false;
    const auto index = static_cast<std::size_t>(frame - 1);
    return index < timeline_->stops.size() && timeline_->stops[index];
}

std::optional<int> MovieClip::frameOfLabel(std::string_view label) const {
    if (timeline_) {
        const auto& labels = timeline_->labels;
        const auto frames = std::min(labels.size(), static_cast<std::size_t>(totalFrames()));
        for (std::size_t index = 0; index < frames; ++index) {
            if (labels[index] && *labels[index] == label) return static_cast<int>(index) + 1;
        }
    }
    // Unlike hasLabel, a failed lookup here is reported; the callers then leave both the playhead
    // and the playing state alone.
    core::ErrorHook::report("ArgumentError: Error #2109: Frame label " + std::string(label) +
                            " not found in scene Scene 1.");
    return std::nullopt;
}

void MovieClip::showFrame(int frame) {
    currentFrame_ = frame;
    // A counter is compared, not the frame number, because a listener may leave this frame and
    // come back to it, which would look like no change.
    const std::uint64_t change = ++frameChanges_;
    for (std::size_t index = 0; index < slots_.size(); ++index) {
        showInstance(index, frame);
        // Adding and removing children runs stage listeners; one of them may have moved
        // the playhead again, and then that newer frame has been built already.
        if (frameChanges_ != change) return;
    }
}

void MovieClip::showInstance(std::size_t index, int frame) {
    const Timeline::Instance& instance = timeline_->instances[index];
    Slot& slot = slots_[index];
    const int placement = placementAt(instance, frame);

    if (placement < 0) {
        if (!slot.object) return;
        // The slot is emptied before removeChild so that a nested showFrame sees the instance as
        // gone, and the local pointer keeps the child alive until the removal is over.
        const std::shared_ptr<DisplayObject> leaving = std::exchange(slot.object, nullptr);
        slot.placement = -1;
        if (leaving->parent() == this) removeChild(leaving.get());
        return;
    }

    const Timeline::Placement& values = instance.placements[static_cast<std::size_t>(placement)];
    if (!slot.object) {
        if (!instance.create) return;
        std::shared_ptr<DisplayObject> child = instance.create();
        if (!child) return;
        if (!instance.name.empty()) child->setName(instance.name);
        // Name and placement are set before the child is added, so listeners that run on adding
        // find it complete.
        applyPlacement(*child, values);
        // Stored before addChildAt: a nested showFrame would otherwise find an empty slot and
        // create a second child for the same instance.
        slot.object = child;
        slot.placement = placement;
        addChildAt(std::move(child), depthFor(index));
        return;
    }
    // Values are applied only on entering a placement, so changes that code makes to the child
    // last until the next placement begins.
    if (slot.placement == placement) return;
    slot.placement = placement;
    if (slot.object->parent() == this) applyPlacement(*slot.object, values);
}

// Needs placements sorted by firstFrame. With placements on frames 1-5 and 8-10, frame 6 finds the
// first one, which ended at 5, and gives -1; frame 8 gives index 1.
int MovieClip::placementAt(const Timeline::Instance& instance, int frame) {
    const auto& placements = instance.placements;
    // The last placement starting at or before the frame is the only one that may hold it.
    auto after = std::upper_bound(placements.begin(), placements.end(), frame,
                                  [](int f, const Timeline::Placement& p) { return f < p.firstFrame; });
    if (after == placements.begin()) return -1;
    const auto holder = std::prev(after);
    if (frame > holder->lastFrame) return -1;
    return static_cast<int>(holder - placements.begin());
}

int MovieClip::depthFor(std::size_t index) const {
    for (std::size_t below = index; below-- > 0;) {
        // Slots that are empty or whose child was moved to another parent give no usable depth, so
        // the search goes on downwards; with none left the child goes to the very bottom.
        const std::shared_ptr<DisplayObject>& object = slots_[below].object;
        if (object && object->parent() == this) return getChildIndex(object.get()) + 1;
    }
    return 0;
}

}  // namespace platform::display
