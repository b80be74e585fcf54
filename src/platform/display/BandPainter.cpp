/*
 * Paints one rectangular band of a DrawList into an ARGB32 buffer, through pixman or, for turned
 * images, AffineBlitter. paint() wraps the buffer in a Target and clips it to the band;
 * paintRange() then walks the items in order and hands each to the step for its kind. A masked
 * item sends its children back through paintRange() into two scratch Layers before they are
 * combined. The one-pixel source images, the coverage buffer and the layer pool belong to the
 * painter and are overwritten from item to item, so a painter can run only one paint() at a time.
 */
#include "platform/display/BandPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/display/AffineBlitter.h"
#include "platform/display/BitmapData.h"

namespace platform::display {
namespace {

using Item = DrawList::Item;
using Sampling = DrawList::Item::Sampling;

// The horizontal extent of a convex quadrilateral between two rows.
bool spanOf(const Point (&quad)[4], double top, double bottom, double& left, double& right) {
    // Starting with left above right makes the final test fail when no edge reaches the rows, so
    // the caller skips them.
    left = INFINITY;
    right = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        const Point& p = quad[i];
        const Point& q = quad[(i + 1) % 4];
        double from = 0;
        double to = 1;
        const double dy = q.y - p.y;
        if (dy == 0) {
            if (p.y < top || p.y > bottom) continue;
        } else {
            // The part of the edge between the rows, as fractions of its length: for an edge from
            // y 0 to 10 with rows 4 to 8, a is 0.4 and b is 0.8. An edge running upwards gives
            // them in the other order, hence the min and max.
            const double a = (top - p.y) / dy;
            const double b = (bottom - p.y) / dy;
            from = std::max(from, std::min(a, b));
            to = std::min(to, std::max(a, b));
            if (from > to) continue;
        }
        // Along a straight edge x is greatest and least at the ends of the kept part, so two
        // points are enough.
        for (double s : {from, to}) {
            const double x = p.x + s * (q.x - p.x);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    return left <= right;
}

}  // namespace

// A zeroed scratch image over part of the target, taken from the painter's pool in stack
// order.
class BandPainter::Layer {
public:
    // Takes the next free buffer, adding one when the pool is used up. Growing the pool while
    // outer layers are alive leaves their pixels in place, since a moved std::vector keeps its
    // storage. The offsets turn list coordinates into layer ones: with area.x0 at 40, an item at x
    // 50 lands in column 10.
    Layer(BandPainter& painter, const PixelRect& area) : painter_(painter) {
        if (painter.layers_.size() <= painter.layersInUse_) painter.layers_.emplace_back();
        std::vector<std::uint32_t>& buffer = painter.layers_[painter.layersInUse_++];
        buffer.assign(static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height()), 0);
        target.bits = buffer.data();
        target.image =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, area.width(), area.height(), target.bits, area.width() * 4);
        target.strideWords = area.width();
        target.offsetX = area.x0;
        target.offsetY = area.y0;
        target.clip = area;
    }
    // The count alone says which buffers are free, so layers have to end in the reverse order of
    // their creation; otherwise the next one would be given a buffer still in use. The buffer
    // stays in the pool with its capacity.
    ~Layer() {
        if (target.image != nullptr) pixman_image_unref(target.image);
        --painter_.layersInUse_;
    }
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    Target target;

private:
    BandPainter& painter_;
};

// Each image reads its single pixel from a member of this object when it is composited, and the
// repeat spreads it over any area. Changing the member therefore changes the colour without a new
// image, and the images hold the members' addresses for as long as they live.
BandPainter::BandPainter(int worker) : worker_(worker) {
    solid_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &solidPixel_, 4);
    pixman_image_set_repeat(solid_, PIXMAN_REPEAT_NORMAL);
    alphaMask_ = pixman_image_create_bits(PIXMAN_a8, 1, 1, &alphaPixel_, 4);
    pixman_image_set_repeat(alphaMask_, PIXMAN_REPEAT_NORMAL);
    colorMask_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &colorPixel_, 4);
    pixman_image_set_repeat(colorMask_, PIXMAN_REPEAT_NORMAL);
    // Each channel of this mask scales the same channel of the source; without it pixman would use
    // the mask's alpha alone.
    pixman_image_set_component_alpha(colorMask_, 1);
}

BandPainter::~BandPainter() {
    pixman_image_unref(solid_);
    pixman_image_unref(alphaMask_);
    pixman_image_unref(colorMask_);
    if (view_ != nullptr) pixman_image_unref(view_);
}

// Grows the buffers ahead of painting, so that an assign() within these sizes allocates nothing;
// it never shrinks them. Not to be called while a Layer is alive, as a buffer that grows moves its
// pixels away from the layer's target.
void BandPainter::reserve(std::size_t layers, std::size_t layerPixels, std::size_t coverageWords) {
    if (layers_.size() < layers) layers_.resize(layers);
    for (std::vector<std::uint32_t>& layer : layers_) {
        if (layer.capacity() < layerPixels) layer.reserve(layerPixels);
    }
    if (coverage_.capacity() < coverageWords) coverage_.reserve(coverageWords);
}

// An 8-bit coverage row is padded to whole 32-bit words, matching the stride in paintPolygon(): a
// width of 10 takes 3 words, or 12 bytes.
std::size_t BandPainter::coverageWordsFor(const PixelRect& area) {
    return static_cast<std::size_t>((area.width() + 3) / 4) * static_cast<std::size_t>(area.height());
}

// The image is shared: the colour holds only until the next call, so composite with it before
// asking for another.
pixman_image_t* BandPainter::solidColor(std::uint32_t premultiplied) {
    solidPixel_ = premultiplied;
    return solid_;
}

// Written through a byte pointer because the mask's one 8-bit pixel is the first byte in memory,
// whichever end of the word that is.
pixman_image_t* BandPainter::alpha(std::uint8_t value) {
    alphaPixel_ = 0;
    *reinterpret_cast<std::uint8_t*>(&alphaPixel_) = value;
    return alphaMask_;
}

pixman_image_t* BandPainter::targetView(std::uint32_t* pixels, int width, int height) {
    // The same pixels at the same size make the same image, whichever bitmap owns them now.
    if (view_ == nullptr || viewPixels_ != pixels || viewWidth_ != width || viewHeight_ != height) {
        if (view_ != nullptr) pixman_image_unref(view_);
        view_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels, width * 4);
        viewPixels_ = pixels;
        viewWidth_ = width;
        viewHeight_ = height;
    }
    return view_;
}

// The band has to lie inside the width x height buffer, whose rows are packed without padding.
void BandPainter::paint(const DrawList& list, std::uint32_t* pixels, int width, int height, const PixelRect& band,
                        std::optional<std::uint32_t> clearColor) {
    if (band.empty()) return;
    Target t;
    t.image = targetView(pixels, width, height);
    t.bits = pixels;
    t.strideWords = width;
    t.clip = band;
    // What pixman places by itself (a polygon's coverage) stays inside the band too.
    pixman_region32_t region;
    pixman_region32_init_rect(&region, band.x0, band.y0, static_cast<unsigned>(band.width()),
                              static_cast<unsigned>(band.height()));
    // pixman keeps its own copy of the region, so the local one can be freed at once. Setting it
    // replaces the clip an earlier band left on the cached view.
    pixman_image_set_clip_region32(t.image, &region);
    pixman_region32_fini(&region);
    // pixman_fill works on the raw pixels and knows nothing of the image's clip, so it is given
    // the band itself. The colour is stored, not blended.
    if (clearColor) pixman_fill(pixels, width, 32, band.x0, band.y0, band.width(), band.height(), *clearColor);
    paintRange(list, 0, list.items().size(), t);
}

void BandPainter::paintRange(const DrawList& list, std::size_t begin, std::size_t end, const Target& t) {
    const std::vector<Item>& items = list.items();
    for (std::size_t i = begin; i < end; ++i) {
        const Item& item = items[i];
        switch (item.kind) {
            case Item::Kind::Masked:
                paintMasked(list, i, t);
                // The children were painted, or skipped, with their parent. For a masked item at 3
                // with coverageBegin 6 and end 8, the content is 4 and 5, the coverage 6 and 7,
                // and the loop goes on at 8.
                i = item.end - 1;
                break;
            case Item::Kind::Fill: paintFill(item, t); break;
            case Item::Kind::Polygon: paintPolygon(list, item, t); break;
            case Item::Kind::Bitmap: paintBitmap(list, item, t); break;
        }
    }
}

// Content and coverage are painted apart, each over transparent pixels, then the content goes over
// the target scaled by the coverage's alpha; the coverage's colours don't count. Nested masks
// recurse through paintRange(), each level holding two more layers.
void BandPainter::paintMasked(const DrawList& list, std::size_t index, const Target& t) {
    const Item& item = list.items()[index];
    const PixelRect rect = item.box.intersect(t.clip);
    if (rect.empty()) return;
    Layer content(*this, rect);
    paintRange(list, index + 1, item.coverageBegin, content.target);
    Layer coverage(*this, rect);
    paintRange(list, item.coverageBegin, item.end, coverage.target);
    pixman_image_composite32(PIXMAN_OP_OVER, content.target.image, coverage.target.image, t.image, 0, 0, 0, 0,
                             rect.x0 - t.offsetX, rect.y0 - t.offsetY, rect.width(), rect.height());
}

void BandPainter::paintFill(const Item& item, const Target& t) {
    const PixelRect rect = item.box.intersect(t.clip);
    if (rect.empty()) return;
    // With full alpha OVER keeps nothing of the target, so a plain store gives the same pixels.
    // The store ignores clips, which is why rect is cut to t.clip first.
    if ((item.color >> 24) == 255) {
        pixman_fill(t.bits, t.strideWords, 32, rect.x0 - t.offsetX, rect.y0 - t.offsetY, rect.width(), rect.height(),
                    item.color);
    } else {
        pixman_image_composite32(PIXMAN_OP_OVER, solidColor(item.color), nullptr, t.image, 0, 0, 0, 0,
                                 rect.x0 - t.offsetX, rect.y0 - t.offsetY, rect.width(), rect.height());
    }
}

void BandPainter::paintPolygon(const DrawList& list, const Item& item, const Target& t) {
    const PixelRect rect = item.box.intersect(t.clip);
    if (rect.empty()) return;
    // The trapezoids reach beyond the band; pixman's rasteriser stops at the coverage
    // image's rows, and the edges it walks are the same whichever row it starts from, so
    // a band gets the same coverage as a whole frame.
    const int strideBytes = (rect.width() + 3) & ~3;
    // The trapezoids add to what the image holds, so the reused buffer has to start at zero.
    coverage_.assign(coverageWordsFor(rect), 0);
    pixman_image_t* coverage =
        pixman_image_create_bits(PIXMAN_a8, rect.width(), rect.height(), coverage_.data(), strideBytes);
    // The negative offsets bring the rectangle's corner to pixel (0, 0) of the coverage image.
    pixman_add_trapezoids(coverage, static_cast<std::int16_t>(-rect.x0), -rect.y0,
                          static_cast<int>(item.trapezoidCount), list.trapezoids().data() + item.firstTrapezoid);
    pixman_image_composite32(PIXMAN_OP_OVER, solidColor(item.color), coverage, t.image, 0, 0, 0, 0, rect.x0 - t.offsetX,
                             rect.y0 - t.offsetY, rect.width(), rect.height());
    pixman_image_unref(coverage);
}

// Picks the source image and the operator, then leaves the placing to sample(). A prescaled image
// comes first, then the bitmap, then the list's own copy of the pixels. `plain` serves the draws
// without a transform and `transformable` the others; a copy fills both, so either kind of draw
// finds it.
void BandPainter::paintBitmap(const DrawList& list, const Item& item, const Target& t) {
    const PixelRect rect = item.box.intersect(t.clip);
    if (rect.empty()) return;
    // This path reads only the transform, the alpha and the smoothing: a prescaled image or a
    // colour multiply on the item has no effect here.
    if (item.sampling == Sampling::Turned) {
        blitTurned(list, item, rect, t);
        return;
    }
    const int filter = item.smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST;
    pixman_image_t* plain = nullptr;
    pixman_image_t* transformable = nullptr;
    pixman_image_t* copyImage = nullptr;
    if (item.scaled != nullptr) {
        plain = item.scaled;
    } else if (item.bitmap != nullptr) {
        switch (item.sampling) {
            case Sampling::Blit: plain = item.bitmap->image(); break;
            case Sampling::MirroredBlit: plain = item.bitmap->mirroredBlitImage(); break;
            case Sampling::Mirrored: transformable = item.bitmap->mirroredImage(worker_, filter); break;
            default: transformable = item.bitmap->transformedImage(worker_, filter); break;
        }
    } else {
        const DrawList::Copy& copy = list.copy(item.copy);
        // The const_cast only satisfies pixman's signature: the image is used as a source, so the
        // copy's pixels are not written.
        copyImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, copy.width, copy.height,
                                             const_cast<std::uint32_t*>(copy.pixels.data()), copy.width * 4);
        pixman_image_set_filter(copyImage, static_cast<pixman_filter_t>(filter), nullptr, 0);
        plain = transformable = copyImage;
    }
    pixman_image_t* alphaOnly = item.alpha < 255 ? alpha(item.alpha) : nullptr;
    // One OVER with a per-channel mask would also fade the target by a different amount in each
    // channel. So the first pass fades it by the source's alpha times the item's, and the second
    // adds the tinted source. Target red 100, opaque source red 200, alpha 128 and a mask red of
    // 64: 100 x 127/255 is about 50, plus 200 x 64/255, about 50, gives 100. The second pass has
    // no other alpha, so colorPixel must already include it.
    if (item.colorMultiply) {
        sample(item, PIXMAN_OP_OUT_REVERSE, plain, transformable, alphaOnly, rect, t);
        colorPixel_ = item.colorPixel;
        sample(item, PIXMAN_OP_ADD, plain, transformable, colorMask_, rect, t);
    } else {
        sample(item, item.scaledReplaces ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, plain, transformable, alphaOnly, rect, t);
    }
    if (copyImage != nullptr) pixman_image_unref(copyImage);
}

void BandPainter::sample(const Item& item, pixman_op_t op, pixman_image_t* plain, pixman_image_t* transformable,
                         pixman_image_t* mask, const PixelRect& rect, const Target& t) {
    // Source positions count from blitX and blitY, or from the item's box for a transformed image,
    // never from the band, so a pixel gets the same sample whichever band draws it. With blitX 10
    // and rect.x0 25, reading starts at source column 15.
    const int toX = rect.x0 - t.offsetX;
    const int toY = rect.y0 - t.offsetY;
    if (item.sampling == Sampling::Blit || item.sampling == Sampling::MirroredBlit || item.scaled != nullptr) {
        pixman_image_composite32(op, plain, mask, t.image, rect.x0 - item.blitX, rect.y0 - item.blitY, 0, 0, toX, toY,
                                 rect.width(), rect.height());
        return;
    }
    // The transform stays on the image after the draw, so it is set again for each one, and no
    // other thread may be drawing from the same image meanwhile.
    pixman_image_set_transform(transformable, &item.transform);
    const PixelRect& box = item.box;
    if (item.sampling != Sampling::TurnedRows) {
        pixman_image_composite32(op, transformable, mask, t.image, rect.x0 - box.x0, rect.y0 - box.y0, 0, 0, toX, toY,
                                 rect.width(), rect.height());
        return;
    }
    // A turned image fills little more than half of its bounding box; groups of rows,
    // each as wide as the image is there, spare pixman the empty corners. The groups are
    // counted from the box, whatever band is drawn, and a smoothed image's fade beyond
    // its edges is taken in; a pixel more of slack covers the rounding of the inverse.
    constexpr int group = 8;
    // Steps back to the start of the group holding the band's first row: with box.y0 5 and rect.y0
    // 22, 17 / 8 * 8 is 16, so y starts at 21 and the first group is cut to begin at 22.
    for (int y = box.y0 + (rect.y0 - box.y0) / group * group; y < rect.y1; y += group) {
        const int y0 = std::max(y, rect.y0);
        const int y1 = std::min({y + group, box.y1, rect.y1});
        if (y1 <= y0) continue;
        double left = 0;
        double right = 0;
        // Measured over the whole group, not the rows left after cutting, so the width is the same
        // in every band.
        if (!spanOf(item.quad, y - item.reachY, std::min(y + group, box.y1) + item.reachY, left, right)) continue;
        const int x0 = std::max(rect.x0, PixelRect::toInt(std::floor(left - item.reachX)) - 1);
        const int x1 = std::min(rect.x1, PixelRect::toInt(std::ceil(right + item.reachX)) + 1);
        if (x1 <= x0) continue;
        pixman_image_composite32(op, transformable, mask, t.image, x0 - box.x0, y0 - box.y0, 0, 0, x0 - t.offsetX,
                                 y0 - t.offsetY, x1 - x0, y1 - y0);
    }
}

// OVER with a constant alpha through any turn, by the renderer's own loop.
void BandPainter::blitTurned(const DrawList& list, const Item& item, const PixelRect& rect, const Target& t) {
    AffineBlitter::Source source;
    if (item.bitmap != nullptr) {
        source.pixels = item.bitmap->pixels_.data();
        source.width = item.bitmap->width_;
        source.height = item.bitmap->height_;
        source.opaque = !item.bitmap->transparent_;
    } else {
        const DrawList::Copy& copy = list.copy(item.copy);
        source.pixels = copy.pixels.data();
        source.width = copy.width;
        source.height = copy.height;
    }
    source.strideWords = source.width;
    AffineBlitter::Transform fixed;
    // The first matrix row gives the source x and the second the source y. The third is not read,
    // so the transform has to be affine.
    fixed.a = item.transform.matrix[0][0];
    fixed.c = item.transform.matrix[0][1];
    fixed.tx = item.transform.matrix[0][2];
    fixed.b = item.transform.matrix[1][0];
    fixed.d = item.transform.matrix[1][1];
    fixed.ty = item.transform.matrix[1][2];
    // The blitter counts in buffer pixels, so the box corner is shifted like the rectangle. As
    // rect lies within the box, its corner is never before the origin, which over() requires.
    fixed.originX = item.box.x0 - t.offsetX;
    fixed.originY = item.box.y0 - t.offsetY;
    AffineBlitter::over(source, {t.bits, t.strideWords}, fixed, rect.x0 - t.offsetX, rect.y0 - t.offsetY,
                        rect.x1 - t.offsetX, rect.y1 - t.offsetY, item.alpha,
                        item.smooth ? AffineBlitter::Filter::Bilinear : AffineBlitter::Filter::Nearest);
}

}  // namespace platform::display
