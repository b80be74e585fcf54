/*
 * Fits the stage into the output by the smaller size ratio and centres it. Window points become
 * output pixels, lose the picture's offset and are divided by the scale to reach the stage. The
 * way back undoes these steps in reverse, without clamping.
 */
#include "platform/host/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform::host {

Letterbox::Letterbox(int stageWidth, int stageHeight, int windowWidth, int windowHeight, int outputWidth,
                     int outputHeight)
    : stageWidth_(std::max(1, stageWidth)), stageHeight_(std::max(1, stageHeight)) {
    const int outW = std::max(1, outputWidth);
    const int outH = std::max(1, outputHeight);
    pixelsPerPointX_ = static_cast<double>(outW) / std::max(1, windowWidth);
    pixelsPerPointY_ = static_cast<double>(outH) / std::max(1, windowHeight);
    // A 1000x500 stage in a 1000x1000 output has ratios 1 and 2: the scale is 1, the picture
    // 1000x500 and y_ 250.
    scale_ = std::min(static_cast<double>(outW) / stageWidth_, static_cast<double>(outH) / stageHeight_);
    width_ = std::max(1, static_cast<int>(std::lround(stageWidth_ * scale_)));
    height_ = std::max(1, static_cast<int>(std::lround(stageHeight_ * scale_)));
    x_ = (outW - width_) / 2;
    y_ = (outH - height_) / 2;
}

Letterbox::StagePoint Letterbox::toStage(double windowX, double windowY) const {
    const double stageX = (windowX * pixelsPerPointX_ - x_) / scale_;
    const double stageY = (windowY * pixelsPerPointY_ - y_) / scale_;
    // Tested before clamping: a point on the right bar returns x equal to stageWidth_, with inside
    // false.
    const bool inside = stageX >= 0 && stageY >= 0 && stageX < stageWidth_ && stageY < stageHeight_;
    return {std::clamp(stageX, 0.0, static_cast<double>(stageWidth_)),
            std::clamp(stageY, 0.0, static_cast<double>(stageHeight_)), inside};
}

void Letterbox::toWindow(double stageX, double stageY, double& windowX, double& windowY) const {
    windowX = (stageX * scale_ + x_) / pixelsPerPointX_;
    windowY = (stageY * scale_ + y_) / pixelsPerPointY_;
}

}  // namespace platform::host
