#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/display/Timeline.h"

namespace platform::display {

// A sprite with a timeline. Frames count from 1. A playing clip on the stage moves one
// frame per tick (before "enterFrame") and goes back to frame 1 after the last; it stops
// on reaching a frame whose stop flag is set. Frame changes move this clip's own
// timeline only; nested clips keep their own playheads. A clip without a timeline has
// one empty frame.
//
// A new clip shows frame 1 and plays, unless frame 1 has its stop flag. Arriving on a
// stop frame stops the clip however it got there: by playing, and also by gotoAndPlay
// (as a stop written in that frame's script would), so gotoAndPlay onto a stop frame
// leaves the clip stopped there.
//
// The children the timeline places sit at the bottom, in the timeline's instance order;
// children added by code stay above them. The timeline only places and removes the
// children it made that are still this clip's own: a child code moved elsewhere is left
// where it is, and forgotten when the timeline's instance ends.
class MovieClip : public Sprite {
public:
    explicit MovieClip(std::shared_ptr<const Timeline> timeline = nullptr);

    int currentFrame() const;
    int totalFrames() const;
    // The label on exactly this frame, or none.
    std::optional<std::string> currentFrameLabel() const;
    // The label of this frame or of the nearest labelled frame before it, or none.
    std::optional<std::string> currentLabel() const;
    // Every label with its frame, in frame order.
    std::vector<std::pair<int, std::string>> currentLabels() const;
    bool hasLabel(std::string_view label) const;
    bool isPlaying() const;

    void play();
    void stop();
    // A frame above totalFrames goes to the last frame, one below 1 to frame 1; a label
    // the timeline lacks is reported through the error hook and nothing changes.
    void gotoAndStop(int frame);
    void gotoAndStop(std::string_view label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(std::string_view label);
    void nextFrame();
    void prevFrame();

    // One tick of this clip's own timeline (the stage calls it for every clip on it,
    // nested ones included).
    void advanceFrame();

    const std::shared_ptr<const Timeline>& timeline() const { return timeline_; }

private:
    // What this clip holds of one timeline instance.
    struct Slot {
        std::shared_ptr<DisplayObject> object;
        // The index of the placement last applied, -1 before the first.
        int placement = -1;
    };

    // Builds the children of a frame: instances that leave are removed, new ones are
    // made, and an instance entering another placement gets that placement's values.
    void showFrame(int frame);
    void showInstance(std::size_t index, int frame);
    // The index of the placement holding the frame, or -1.
    static int placementAt(const Timeline::Instance& instance, int frame);
    // Where a new child of this instance goes: above the nearest timeline child below it.
    int depthFor(std::size_t index) const;
    int clampFrame(int frame) const;
    bool stopsOn(int frame) const;
    // The first frame carrying the label; reports a missing one.
    std::optional<int> frameOfLabel(std::string_view label) const;
    void goTo(int frame, bool play);

    std::shared_ptr<const Timeline> timeline_;
    int currentFrame_ = 1;
    bool playing_ = true;
    std::vector<Slot> slots_;
    // Changes on every frame change, so that a change made by a listener while a frame
    // is being built ends the building of the older one.
    std::uint64_t frameChanges_ = 0;
};

}  // namespace platform::display
