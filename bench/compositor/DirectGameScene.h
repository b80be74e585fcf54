/*
 * Turns a game-scene layout once into a flat list of prepared pixman draws, then replays that list
 * into one frame buffer as often as asked. The constructor does the costly work: it copies and
 * mirrors bitmaps, inverts matrices, works out clips and tessellates discs, appending draws in
 * paint order. Rendering walks the list front to back, so list order is what puts one thing over
 * another. The pixman images borrow their pixels from vectors held here, so those vectors must
 * keep their storage while the images live.
 */
#pragma once

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "compositor/Frame.h"
#include "compositor/GameSceneLayout.h"
#include "compositor/RowSpans.h"
#include "platform/display/Matrix.h"
#include "platform/display/PolygonFill.h"
#include "platform/io/PixelBuffer.h"

namespace compositor {

namespace display = platform::display;

// The same frame through pixman alone, each draw by its fastest route: the opaque
// background copied, upright bitmaps blitted (the mirrored ones from copies mirrored
// beforehand), half alpha through a solid mask, turned and scaled ones by pixman's
// transforms, shapes as trapezoids built beforehand. A turned image is drawn through a
// clip of row spans worked out beforehand, each as wide as the image is on its row, as
// tightly as ours draws it: pixman never samples the empty corners of its box. What is
// left is pixman's own work: the floor for one thread.
class DirectGameScene {
public:
    explicit DirectGameScene(const GameSceneLayout& layout)
        : frame_(static_cast<std::size_t>(kFrameWidth) * kFrameHeight) {
        // The row stride here is in bytes, hence the factor of 4; pixman_fill in render() takes
        // its stride in 32-bit words instead.
        frameImage_ =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrameWidth, kFrameHeight, frame_.data(), kFrameWidth * 4);
        halfAlpha_ = pixman_image_create_bits(PIXMAN_a8, 1, 1, &halfAlphaPixel_, 4);
        *reinterpret_cast<std::uint8_t*>(&halfAlphaPixel_) = 128;
        // Repeating stretches the single mask pixel over a draw of any size; without it, pixels
        // past the first would be masked out entirely.
        pixman_image_set_repeat(halfAlpha_, PIXMAN_REPEAT_NORMAL);
        for (const Placement& p : layout.backgrounds) addBitmap(p);
        for (const Placement& p : layout.sprites) addBitmap(p);
        for (const Placement& p : layout.character) addBitmap(p);
        display::PolygonFill tessellator;
        // Taken after the bitmaps, since addBitmap() may skip some. addDisc() appends exactly one
        // draw a disc, so the circles form one unbroken run that renderCircles() can index.
        firstCircle_ = draws_.size();
        circleDraws_ = layout.circles.size();
        for (const Disc& disc : layout.circles) addDisc(disc, tessellator);
        for (const RoundedBox& box : layout.boxes) {
            for (const display::Rectangle& r : box.rectangles()) {
                Draw draw;
                draw.kind = Draw::Kind::Fill;
                draw.color = premultipliedColor(box.color, 1);
                // Both edges are rounded and the size is their difference, so rectangles sharing
                // an edge meet without gap or overlap: x 10.4 and right 15.6 give 10 and 16, a
                // width of 6.
                draw.x = static_cast<int>(std::floor(r.x + 0.5));
                draw.y = static_cast<int>(std::floor(r.y + 0.5));
                draw.width = static_cast<int>(std::floor(r.right() + 0.5)) - draw.x;
                draw.height = static_cast<int>(std::floor(r.bottom() + 0.5)) - draw.y;
                draws_.push_back(std::move(draw));
            }
            for (const Disc& corner : box.corners()) addDisc(corner, tessellator);
        }
        for (const Placement& p : layout.buttons) addBitmap(p);
    }
    // The images go first, while the vectors they point into are still alive; unreferencing them
    // does not free those pixels.
    ~DirectGameScene() {
        for (Draw& draw : draws_) {
            if (draw.image != nullptr) pixman_image_unref(draw.image);
            if (draw.clippedFrame != nullptr) pixman_image_unref(draw.clippedFrame);
        }
        pixman_image_unref(halfAlpha_);
        pixman_image_unref(frameImage_);
    }
    // A copy would hold images pointing into the other scene's buffers and would unreference them
    // a second time.
    DirectGameScene(const DirectGameScene&) = delete;
    DirectGameScene& operator=(const DirectGameScene&) = delete;

    // The frame is not cleared first: whatever the draws leave uncovered or blend over keeps its
    // earlier content.
    void render() {
        for (const Draw& d : draws_) {
            switch (d.kind) {
                case Draw::Kind::Image:
                    pixman_image_composite32(d.op, d.image, d.faded ? halfAlpha_ : nullptr,
                                             d.clippedFrame != nullptr ? d.clippedFrame : frameImage_, d.sourceX,
                                             d.sourceY, 0, 0, d.x, d.y, d.width, d.height);
                    break;
                case Draw::Kind::Fill:
                    // pixman_fill overwrites without blending and does no clipping, so the boxes'
                    // rectangles must lie inside the frame.
                    pixman_fill(frame_.data(), kFrameWidth, 32, d.x, d.y, d.width, d.height, d.color);
                    break;
                case Draw::Kind::Trapezoids:
                    // Coverage is gathered in one a8 mask and composited once, so touching
                    // trapezoids of a shape don't blend twice along their seams. The offsets are
                    // zero because the trapezoids are already in frame coordinates.
                    pixman_composite_trapezoids(PIXMAN_OP_OVER, d.image, frameImage_, PIXMAN_a8, 0, 0, 0, 0,
                                                static_cast<int>(d.trapezoids.size()), d.trapezoids.data());
                    break;
            }
        }
    }
    // The two circles alone, the way a caller that had the trapezoids would draw them.
    void renderCircles() {
        for (std::size_t i = 0; i < circleDraws_; ++i) {
            const Draw& d = draws_[firstCircle_ + i];
            pixman_composite_trapezoids(PIXMAN_OP_OVER, d.image, frameImage_, PIXMAN_a8, 0, 0, 0, 0,
                                        static_cast<int>(d.trapezoids.size()), d.trapezoids.data());
        }
    }
    platform::io::PixelBuffer toPixelBuffer() const {
        platform::io::PixelBuffer out(kFrameWidth, kFrameHeight);
        out.pixels = frame_;
        return out;
    }

private:
    // Must be moved, not copied, into the list: image points into pixels, whose heap block keeps
    // its address through a move, also when the list grows.
    struct Draw {
        enum class Kind { Image, Fill, Trapezoids } kind = Kind::Image;
        pixman_image_t* image = nullptr;         // the bitmap, or the solid colour of trapezoids
        pixman_image_t* clippedFrame = nullptr;  // the frame under a turned image's row spans
        pixman_op_t op = PIXMAN_OP_OVER;
        bool faded = false;
        int sourceX = 0, sourceY = 0;
        int x = 0, y = 0, width = 0, height = 0;
        std::uint32_t color = 0;  // of a fill
        std::vector<std::uint32_t> pixels;
        std::vector<pixman_trapezoid_t> trapezoids;
    };

    void addBitmap(const Placement& p) {
        Draw draw;
        draw.pixels = p.art.premultiplied;
        const display::Matrix m = p.matrix();
        // Upright means unscaled and unturned, mirrored left to right at most, so pixels map one
        // to one and no transform is needed.
        const bool upright = m.b == 0 && m.c == 0 && m.d == 1 && std::abs(m.a) == 1;
        if (upright && m.a < 0) {
            for (int y = 0; y < p.art.height; ++y) {
                auto row = draw.pixels.begin() + static_cast<std::ptrdiff_t>(y) * p.art.width;
                std::reverse(row, row + p.art.width);
            }
        }
        draw.image = pixman_image_create_bits(p.art.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, p.art.width,
                                              p.art.height, draw.pixels.data(), p.art.width * 4);
        // The x8 format ignores the alpha byte, and SRC replaces the frame's pixels without
        // reading them.
        draw.op = p.art.opaque ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
        // Any alpha below 1 gets the same mask of 128/255, whatever its exact value.
        draw.faded = p.alpha < 1;
        const display::Rectangle bounds =
            m.transformRect({0, 0, static_cast<double>(p.art.width), static_cast<double>(p.art.height)});
        // The small tolerance keeps floating-point noise from widening the box: a right edge of
        // 100.0000001 still ends at 100, not 101.
        draw.x = std::max(0, static_cast<int>(std::floor(bounds.x + 1e-6)));
        draw.y = std::max(0, static_cast<int>(std::floor(bounds.y + 1e-6)));
        draw.width = std::min(kFrameWidth, static_cast<int>(std::ceil(bounds.right() - 1e-6))) - draw.x;
        draw.height = std::min(kFrameHeight, static_cast<int>(std::ceil(bounds.bottom() - 1e-6))) - draw.y;
        if (draw.width <= 0 || draw.height <= 0) {
            pixman_image_unref(draw.image);
            return;
        }
        if (upright) {
            // Skips the columns cut off by the frame's left edge. Mirrored, tx is the right edge:
            // with a = -1, tx = 50 and width 80 the left is -30, draw.x is 0 and sourceX is 30.
            draw.sourceX = draw.x - static_cast<int>(std::lround(std::min(m.tx, m.tx + m.a * p.art.width)));
            draw.sourceY = draw.y - static_cast<int>(std::lround(m.ty));
        } else {
            const std::optional<display::Matrix> toArt = m.inverse();
            if (!toArt) {
                pixman_image_unref(draw.image);
                return;
            }
            // Sampled from the corner of the drawn box, as the renderer samples.
            const display::Matrix inverse = display::Matrix(1, 0, 0, 1, draw.x, draw.y).then(*toArt);
            pixman_transform_t transform;
            pixman_transform_init_identity(&transform);
            // Pixman maps destination to source, so it takes the inverse, in 16.16 fixed point.
            // The source offsets stay 0 for these draws: the translation to the box's corner is
            // already in the matrix.
            transform.matrix[0][0] = pixman_double_to_fixed(inverse.a);
            transform.matrix[0][1] = pixman_double_to_fixed(inverse.c);
            transform.matrix[0][2] = pixman_double_to_fixed(inverse.tx);
            transform.matrix[1][0] = pixman_double_to_fixed(inverse.b);
            transform.matrix[1][1] = pixman_double_to_fixed(inverse.d);
            transform.matrix[1][2] = pixman_double_to_fixed(inverse.ty);
            pixman_image_set_transform(draw.image, &transform);
            pixman_image_set_filter(draw.image, p.smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
            const std::vector<pixman_box32_t> spans =
                rowSpans(*toArt, p.art.width, p.art.height, p.smooth,
                         {draw.x, draw.y, draw.x + draw.width, draw.y + draw.height});
            pixman_region32_t clip;
            pixman_region32_init_rects(&clip, spans.data(), static_cast<int>(spans.size()));
            // A clip belongs to an image, so this draw gets its own image over the same frame
            // memory; setting it on frameImage_ would clip the other draws too.
            draw.clippedFrame =
                pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrameWidth, kFrameHeight, frame_.data(), kFrameWidth * 4);
            pixman_image_set_clip_region32(draw.clippedFrame, &clip);
            // The image keeps its own copy of the region, so this one can be released.
            pixman_region32_fini(&clip);
        }
        draws_.push_back(std::move(draw));
    }

    void addDisc(const Disc& disc, display::PolygonFill& tessellator) {
        Draw draw;
        draw.kind = Draw::Kind::Trapezoids;
        draw.color = premultipliedColor(disc.color, disc.alpha);
        // Multiplying by 257 widens 8 bits to 16 exactly: 0xFF becomes 0xFFFF and 0x80 becomes
        // 0x8080. The channels are already premultiplied, as pixman expects.
        const pixman_color_t color{static_cast<std::uint16_t>(((draw.color >> 16) & 0xFF) * 257),
                                   static_cast<std::uint16_t>(((draw.color >> 8) & 0xFF) * 257),
                                   static_cast<std::uint16_t>((draw.color & 0xFF) * 257),
                                   static_cast<std::uint16_t>((draw.color >> 24) * 257)};
        draw.image = pixman_image_create_solid_fill(&color);
        const auto& traps = tessellator.trapezoids(circleOutline(disc), display::PolygonFill::Rule::EvenOdd,
                                                   {0, 0, kFrameWidth, kFrameHeight});
        draw.trapezoids.assign(traps.begin(), traps.end());
        draws_.push_back(std::move(draw));
    }

    // Sized once and not resized afterwards: frameImage_ and the clipped frames all hold its
    // address.
    std::vector<std::uint32_t> frame_;
    pixman_image_t* frameImage_ = nullptr;
    pixman_image_t* halfAlpha_ = nullptr;
    std::uint32_t halfAlphaPixel_ = 0;
    std::vector<Draw> draws_;
    std::size_t firstCircle_ = 0;
    std::size_t circleDraws_ = 0;
};

}  // namespace compositor
