#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/kovra/bitmap/BitmapFrame.h"

namespace com::kovra::bitmap {

// A movie-clip timeline rasterised frame by frame: the distinct images, which image each
// timeline frame shows, the glow variants, the labels and the scale it was drawn at.
// Players draw every image at 1 / zoom.
class AnimatedBitmapData {
public:
    AnimatedBitmapData() = default;

    // The glow variant of each image, at the same index as in bitmapFrame; empty without
    // glow.
    std::vector<std::shared_ptr<BitmapFrame>> glowFrames;
    // The distinct images, in rendering order.
    std::vector<std::shared_ptr<BitmapFrame>> bitmapFrame;
    // One entry per timeline frame: the index of the image it shows. Its length is the
    // animation's frame count.
    std::vector<int> frames;
    bool hasGlow = false;
    // Over every image, glow images included.
    int maxWidth = 0;
    int maxHeight = 0;
    // The clip's library name, set by the animation library.
    std::string name;
    // Never filled: readers take the frame count from frames.
    int totalFrames = 0;
    // 1-based frame number to the label starting there, cut before its first "_".
    std::map<int, std::string> labels;
    double zoom = 1;
    // Every image carries a camera point.
    bool hasCamera = false;

    // Frees every image's pixels at once (see BitmapFrame::dispose) and empties the slots.
    void dispose();
};

}  // namespace com::kovra::bitmap
