#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Matrix.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Shape.h"
#include "platform/display/Timeline.h"

// Movie clips for the rasteriser and player tests, built straight from timelines.
namespace test_clips {

using platform::display::DisplayObject;
using platform::display::Matrix;
using platform::display::MovieClip;
using platform::display::Timeline;

// Makes a filled rectangle from (0, 0) on every call.
inline std::function<std::shared_ptr<DisplayObject>()> rect(double width, double height, std::uint32_t rgb,
                                                            double alpha = 1) {
    return [=] {
        auto shape = std::make_shared<platform::display::Shape>();
        shape->graphics().beginFill(rgb, alpha);
        shape->graphics().drawRect(0, 0, width, height);
        shape->graphics().endFill();
        return std::static_pointer_cast<DisplayObject>(shape);
    };
}

inline Timeline::Placement at(int firstFrame, int lastFrame, double x = 0, double y = 0, bool visible = true) {
    Timeline::Placement placement;
    placement.firstFrame = firstFrame;
    placement.lastFrame = lastFrame;
    placement.matrix = Matrix(1, 0, 0, 1, x, y);
    placement.visible = visible;
    return placement;
}

class ClipBuilder {
public:
    explicit ClipBuilder(int totalFrames) {
        timeline_.totalFrames = totalFrames;
        timeline_.labels.resize(static_cast<std::size_t>(totalFrames));
        timeline_.stops.resize(static_cast<std::size_t>(totalFrames));
    }

    ClipBuilder& label(int frame, std::string text) {
        timeline_.labels[static_cast<std::size_t>(frame - 1)] = std::move(text);
        return *this;
    }

    // Added above the children added before.
    ClipBuilder& child(std::string name, std::function<std::shared_ptr<DisplayObject>()> create,
                       std::vector<Timeline::Placement> placements) {
        timeline_.instances.push_back({std::move(name), std::move(create), std::move(placements)});
        return *this;
    }

    // A 2 x 2 square standing at x = 10 * frame on each frame, so that an image tells
    // which frame it was drawn from (its left edge, at zoom 1).
    ClipBuilder& frameMarker() {
        std::vector<Timeline::Placement> placements;
        for (int frame = 1; frame <= timeline_.totalFrames; ++frame)
            placements.push_back(at(frame, frame, 10.0 * frame));
        return child("marker", rect(2, 2, 0x3366CC), std::move(placements));
    }

    std::shared_ptr<MovieClip> build() const { return std::make_shared<MovieClip>(timeline()); }
    std::shared_ptr<const Timeline> timeline() const { return std::make_shared<const Timeline>(timeline_); }

private:
    Timeline timeline_;
};

// The frame an image of a frameMarker() clip was drawn from (at zoom 1).
inline int markedFrame(double boundsX) { return static_cast<int>(boundsX) / 10; }

}  // namespace test_clips
