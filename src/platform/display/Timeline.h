#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Matrix.h"

namespace platform::display {

class DisplayObject;

// What a movie clip plays: frames from 1 to totalFrames, at most one label per frame,
// frames on which the clip stops when it reaches them, and the child instances with
// the frame ranges on which they are present. One timeline is shared by every clip
// made from the same symbol and never changes once built.
struct Timeline {
    // Where and how an instance stands over a range of frames (both ends included).
    // A new range is a keyframe: entering it sets the child's matrix, alpha and
    // visibility; frames inside one range leave what code has changed alone.
    struct Placement {
        int firstFrame = 1;
        int lastFrame = 1;
        Matrix matrix;
        double alpha = 1;
        bool visible = true;
    };

    struct Instance {
        // The instance name ("" for none): how code finds the child.
        std::string name;
        // Makes the child when it first appears on a clip (a bitmap, a rectangle, a
        // nested clip). The same child object is kept while it stays on the timeline.
        std::function<std::shared_ptr<DisplayObject>()> create;
        // Sorted by frame, not overlapping.
        std::vector<Placement> placements;
    };

    int totalFrames = 1;
    // One entry per frame (index frame - 1).
    std::vector<std::optional<std::string>> labels;
    std::vector<bool> stops;
    // In depth order: the first is drawn at the bottom.
    std::vector<Instance> instances;
};

}  // namespace platform::display
