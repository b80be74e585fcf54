#pragma once

#include <memory>
#include <optional>

#include "platform/display/ColorTransform.h"
#include "platform/display/Matrix.h"
#include "platform/display/Rectangle.h"

union pixman_image;

namespace platform::display {

class BitmapData;
class DisplayObject;
class Stage;

// Draws display trees into bitmaps: the one traversal behind BitmapData::draw and the
// stage's frame. Each object's matrix, alpha and colour transform are concatenated down
// the tree; objects outside the target or the clip are skipped; the pixel work is done
// by pixman. Invisible objects, objects whose alpha leaves nothing, and mask objects
// (except as masks) are not drawn.
//
// A renderer keeps scratch images between calls so that a frame of bitmaps with alpha
// allocates nothing; it is not for use from two threads at once.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The content of `root` (its own matrix, colour transform, visibility and mask left
    // out) through `matrix` into `target`, over what is there. Bitmaps are smoothed when
    // their own smoothing flag or `smoothing` says so. A clip limits the pixels touched.
    void render(const DisplayObject& root, BitmapData& target, const Matrix& matrix = Matrix(),
                const std::optional<ColorTransform>& colorTransform = std::nullopt,
                const std::optional<Rectangle>& clip = std::nullopt, bool smoothing = false);
    // One bitmap's pixels; the source may not be the target.
    void render(const BitmapData& source, BitmapData& target, const Matrix& matrix = Matrix(),
                const std::optional<ColorTransform>& colorTransform = std::nullopt,
                const std::optional<Rectangle>& clip = std::nullopt, bool smoothing = false);
    // The stage's frame: the whole target is cleared to the stage's background colour,
    // the stage's video planes are drawn, then the stage's children at the stage's scale
    // of 1.
    void render(const Stage& stage, BitmapData& frame);

    // On by default: turned bitmaps are drawn by a loop of the renderer's own and mirrored
    // ones through a mirrored copy that pixman's fast scaling paths accept. Off, pixman's
    // general paths draw them: slower, with the same pixels give or take a step of
    // rounding, which makes them the reference for tests of the fast ones.
    void setFastPaths(bool enabled);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;

    // BitmapData's pixman views, for Impl.
    static pixman_image* imageOf(const BitmapData& bitmap);
    static pixman_image* transformedImageOf(const BitmapData& bitmap, int filter);
    static pixman_image* mirroredImageOf(const BitmapData& bitmap, int filter);
    static void changed(BitmapData& bitmap);
};

}  // namespace platform::display
