#pragma once

#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/ColorTransform.h"
#include "platform/display/Graphics.h"
#include "platform/display/Matrix.h"
#include "platform/display/PixelRect.h"
#include "platform/display/Point.h"
#include "platform/display/PolygonFill.h"

namespace platform::display {

class BitmapData;
class DisplayObject;
class ScaledImageCache;

// One walk of a display tree, flattened into what is to be drawn, in order, with every
// decision that does not depend on the part of the target being drawn already taken:
// the matrices, the pixels each item touches, how a bitmap is sampled and which of its
// images stands in, the polygons of vector shapes, the colour-transformed copies. The
// list can then be drawn in bands, by any number of threads, and every band comes out
// the same as it would in one piece. Building prepares the shared images the drawing
// reads (a bitmap's pixman view, its mirrored copy), so drawing writes no shared state.
//
// The list and its buffers are kept from one build to the next: a steady frame
// allocates nothing.
class DrawList {
public:
    struct Item {
        enum class Kind : std::uint8_t { Bitmap, Fill, Polygon, Masked };
        // How a bitmap's pixels reach the target.
        enum class Sampling : std::uint8_t {
            Blit,          // whole-pixel offset of the plain image
            MirroredBlit,  // whole-pixel offset of the mirrored copy
            Transformed,   // pixman through `transform`
            Mirrored,      // pixman through `transform`, from the mirrored copy
            Turned,        // the renderer's own loop through `transform`
            TurnedRows,    // pixman through `transform`, in groups of rows the image spans
        };

        Kind kind = Kind::Bitmap;
        PixelRect box;  // the target pixels the item may change

        // Bitmaps: the source is `bitmap`, or else copy number `copy` of this list.
        const BitmapData* bitmap = nullptr;
        int copy = -1;
        Sampling sampling = Sampling::Blit;
        // Set: a copy of the bitmap already sampled as this item samples it, whose
        // corner lies at (blitX, blitY); it stands in for the sampling.
        pixman_image_t* scaled = nullptr;
        // Set: every pixel the copy gives the box is opaque, and replaces the target's.
        bool scaledReplaces = false;
        bool smooth = false;
        int blitX = 0;  // target position of the image's corner, for the blits
        int blitY = 0;
        // Target pixels counted from the box's corner to source space (16.16).
        pixman_transform_t transform{};
        std::uint8_t alpha = 255;
        // Set: OVER with per-channel multipliers, as OUT_REVERSE then ADD through
        // `colorPixel` in component alpha.
        bool colorMultiply = false;
        std::uint32_t colorPixel = 0;
        Point quad[4];  // where a turned image lies, for its rows
        double reachX = 0, reachY = 0;

        // Fills and polygons: premultiplied colour; a polygon's trapezoids, cut to the
        // list's clip (not to a band).
        std::uint32_t color = 0;
        std::uint32_t firstTrapezoid = 0;
        std::uint32_t trapezoidCount = 0;

        // Masked subtrees: items after this one up to `coverageBegin` are the content,
        // from there up to `end` the mask, both drawn in layers over `box`.
        std::uint32_t coverageBegin = 0;
        std::uint32_t end = 0;
    };
    struct Copy {
        std::vector<std::uint32_t> pixels;
        int width = 0;
        int height = 0;
    };

    // Starts a list for a target whose pixels outside `clip` are not to be touched. With
    // a cache, large smoothed bitmaps drawn upright at a scale may be drawn from scaled
    // copies it keeps (with the fast paths only).
    void begin(const PixelRect& clip, bool smoothing, bool fastPaths, ScaledImageCache* cache = nullptr);
    // The content of an object (its own matrix, colour transform, visibility and mask
    // left out), through `world`.
    void addContent(const DisplayObject& object, const Matrix& world, const ColorTransform& ct);
    void addBitmap(const BitmapData& data, const Matrix& world, const ColorTransform& ct, PixelSnapping snapping,
                   bool smooth);

    const std::vector<Item>& items() const { return items_; }
    const std::vector<pixman_trapezoid_t>& trapezoids() const { return trapezoids_; }
    const Copy& copy(int index) const { return copies_[static_cast<std::size_t>(index)]; }
    const PixelRect& clip() const { return clip_; }
    // Whether the first item that draws anything replaces every pixel of `area` with
    // opaque ones, so that what lay there before does not matter.
    bool firstItemCovers(const PixelRect& area) const;

private:
    void addObject(const DisplayObject& object, const Matrix& world, const ColorTransform& ct);
    void addMasked(const DisplayObject& object, const Matrix& world, const ColorTransform& ct);
    void addGraphics(const Graphics& graphics, const Matrix& m, const ColorTransform& ct);
    void addPolygon(const Graphics::FilledShape& shape, const Matrix& m, std::uint32_t color);
    void addSampled(Item item, const Matrix& m, int width, int height);
    // Points the item at a scaled copy of its bitmap, when there is one to use.
    void useScaledCopy(Item& item, const Matrix& m, int width, int height);
    int makeCopy(const BitmapData& data, const ColorTransform& ct);

    std::vector<Item> items_;
    std::vector<pixman_trapezoid_t> trapezoids_;
    std::vector<Point> polygon_;
    PolygonFill polygonFill_;
    std::vector<Copy> copies_;
    std::size_t copiesInUse_ = 0;
    PixelRect clip_;
    bool smoothing_ = false;
    bool fastPaths_ = true;
    ScaledImageCache* scaledCache_ = nullptr;
};

}  // namespace platform::display
