#pragma once

#include <limits>

namespace com::kovra::bitmap::compostView {

// Where one layer of a composite animation stands in one frame. The values are set only
// for visible frames; hidden frames keep NaN.
class CompostViewFrameData {
public:
    static constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

    double x = kUnset;
    double y = kUnset;
    double rotation = kUnset;
    double scaleX = kUnset;
    double scaleY = kUnset;
    double skewX = kUnset;
    double skewY = kUnset;
    double alpha = kUnset;
    bool visible = false;
    // Differs from the frame before (always true for the first frame). Drawing does not
    // read it.
    bool hasChanged = false;
};

}  // namespace com::kovra::bitmap::compostView
