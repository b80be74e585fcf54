#pragma once

#include <memory>
#include <optional>

#include "platform/display/ColorTransform.h"
#include "platform/display/Matrix.h"
#include "platform/display/Rectangle.h"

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
// The tree is walked once into a flat draw list; with more than one thread, the target
// is then drawn in horizontal bands by a fixed pool of threads (the calling one among
// them), with the same pixels, byte for byte, as one thread draws. A renderer keeps its
// list, threads and scratch images between calls, so that a frame of bitmaps with alpha
// allocates nothing; it is not for use from two threads at once.
class Renderer {
public:
    // `threads` from 1 (no pool: everything on the calling thread) to
    // MAX_RENDER_THREADS; other values are held to that range.
    explicit Renderer(int threads = 1);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int threads() const;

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
    // The stage's frame: the whole target shows the stage's background colour, the
    // stage's video planes are drawn, then the stage's children at the stage's scale of
    // 1. Where an opaque bitmap covers the whole frame first, neither the background nor
    // the video is drawn.
    void render(const Stage& stage, BitmapData& frame);

    // On by default: turned bitmaps are drawn by a loop of the renderer's own and mirrored
    // ones through a mirrored copy that pixman's fast scaling paths accept (at a
    // whole-pixel position, a plain copy of it). Off, pixman's general paths draw them:
    // slower, with the same pixels give or take a step of rounding, which makes them the
    // reference for tests of the fast ones.
    void setFastPaths(bool enabled);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::display
