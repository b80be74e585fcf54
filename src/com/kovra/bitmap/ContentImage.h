#pragma once

#include <memory>
#include <optional>

#include "com/kovra/bitmap/BitmapFrame.h"
#include "platform/display/ColorTransform.h"
#include "platform/display/Matrix.h"

namespace platform::display {
class DisplayObject;
}  // namespace platform::display

namespace com::kovra::bitmap {

// The drawing shared by the rasterisers: an object's content through a matrix, into a
// transparent image cropped to that content. The object itself is never touched.
class ContentImage {
public:
    ContentImage() = delete;

    // How the object would be drawn as the only child of a plain container: the parts of
    // its own state that BitmapData::draw leaves out.
    struct Placement {
        platform::display::Matrix matrix;
        std::optional<platform::display::ColorTransform> colour;
        bool visible = true;
    };

    static Placement asChild(const platform::display::DisplayObject& object, const platform::display::Matrix& matrix);
    // The matrix with its scale multiplied by `zoom`: the zoom applies before the
    // object's own transform, so its position stays.
    static platform::display::Matrix zoomed(const platform::display::Matrix& matrix, double zoom);
    // The object's content through `placement`, cropped to its bounds there: the image's
    // top-left corner is the floor of the content's, its size reaches the ceiling of the
    // far edges, and an empty extent still gets one pixel.
    static std::shared_ptr<BitmapFrame> render(const platform::display::DisplayObject& object,
                                               const Placement& placement);
    // Toward zero, kept inside the int range (NaN gives 0).
    static int truncated(double value);
};

}  // namespace com::kovra::bitmap
