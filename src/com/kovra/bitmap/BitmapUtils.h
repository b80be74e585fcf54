#pragma once

#include <memory>
#include <string_view>

#include "com/kovra/bitmap/AnimatedBitmapData.h"
#include "com/kovra/bitmap/BitmapFrame.h"
#include "com/kovra/loader/PieceNeed.h"

namespace platform::display {
class BitmapData;
class DisplayObject;
class MovieClip;
class Sprite;
}  // namespace platform::display

namespace com::kovra::bitmap {

// Turns library art into transparent bitmaps cropped to their content, so that views
// only swap images at run time.
//
// Every image is drawn straight from the object through a matrix: the object stays where
// it is, with its transform, parent and place among its siblings. A clip from a loaded
// library is shared by everyone who asks for it, so rasterising it must leave nothing
// behind (a scale left multiplied would compound on the next rasterisation). The one
// visible effect: MCToAnimatedBitmap leaves the clip and its nested clips at frame 1.
//
// An image covers the content's bounds, floor of the top-left corner to ceiling of the
// bottom-right one, and is at least 1 x 1 pixel. Null in gives null out (BitmapFrameById
// and BitmapFrameByObject give an empty Sprite).
class BitmapUtils {
public:
    BitmapUtils() = delete;

    // The whole timeline at `zoom`: every frame up to the one whose current label is
    // exactly "final" gets its own image; later frames cycle through the images of frames
    // 1 to that one, except the frames of a segment from a label starting "varstart" to
    // one starting "varend", which are always drawn. A "Glow" child gives a second image
    // per drawn frame with the glow shown (the normal images hide it); a "Hero" child on
    // frame 1 gives every image its position as camera point. Labels are kept up to their
    // first "_".
    static std::shared_ptr<AnimatedBitmapData> MCToAnimatedBitmap(
        const std::shared_ptr<platform::display::MovieClip>& view, double zoom = 1);
    // The object as it stands in its parent, without its rotation, at `zoom`; the frame
    // records the zoom.
    static std::shared_ptr<BitmapFrame> FrameToBitmapWithZoom(
        const std::shared_ptr<platform::display::DisplayObject>& view, double zoom = 1);
    // The container's content in its own coordinates (its own transform left out).
    static std::shared_ptr<BitmapFrame> FrameToBitmap(const std::shared_ptr<platform::display::Sprite>& container);
    // The object as it stands in its parent (its transform applied); the pixels only.
    static std::shared_ptr<platform::display::BitmapData> DOToBitmap(
        const std::shared_ptr<platform::display::DisplayObject>& view);
    // A new Sprite holding one smoothed Bitmap of the asset `id`, as the asset stands in
    // its library, placed where the asset's content was; `need` is what the asset missing
    // costs.
    static std::shared_ptr<platform::display::Sprite> BitmapFrameById(std::string_view id,
                                                                      const loader::PieceNeed& need);
    // A new Sprite holding one smoothed Bitmap of the object's content in its own
    // coordinates, placed where that content was.
    static std::shared_ptr<platform::display::Sprite> BitmapFrameByObject(
        const std::shared_ptr<platform::display::DisplayObject>& view);
};

}  // namespace com::kovra::bitmap
