#include "platform/display/DrawList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/ScaledImageCache.h"
#include "platform/io/PixelBuffer.h"

namespace platform::display {
namespace {
using io::PixelBuffer;

constexpr double kFar = 1 << 28;

std::uint8_t toByte(double unit) {
    if (!(unit > 0)) return 0;
    if (unit >= 1) return 255;
    return static_cast<std::uint8_t>(std::lround(unit * 255));
}

// Whether anything drawn under this transform can have some alpha.
bool showsAnything(const ColorTransform& ct) { return std::max(0.0, 255 * ct.alphaMultiplier) + ct.alphaOffset > 0.5; }

bool isWholePixel(double v) { return v == std::floor(v) && std::abs(v) < kFar; }

bool isIntegerTranslation(const Matrix& m) {
    return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && isWholePixel(m.tx) && isWholePixel(m.ty);
}

bool isWholePixelMirror(const Matrix& m) {
    return m.a == -1 && m.b == 0 && m.c == 0 && m.d == 1 && isWholePixel(m.tx) && isWholePixel(m.ty);
}

// pixman takes 16.16 fixed point; a transform beyond that range means the object is far
// below a pixel in size or far off, and it is not drawn.
bool toPixmanTransform(const Matrix& m, pixman_transform_t& out) {
    constexpr double limit = 32000;
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) {
        if (!(std::abs(v) < limit)) return false;
    }
    pixman_transform_init_identity(&out);
    out.matrix[0][0] = pixman_double_to_fixed(m.a);
    out.matrix[0][1] = pixman_double_to_fixed(m.c);
    out.matrix[0][2] = pixman_double_to_fixed(m.tx);
    out.matrix[1][0] = pixman_double_to_fixed(m.b);
    out.matrix[1][1] = pixman_double_to_fixed(m.d);
    out.matrix[1][2] = pixman_double_to_fixed(m.ty);
    return true;
}

// Turns a transform into source space into the same sampling of the source mirrored
// left to right, where x becomes width - x. pixman rounds the half-pixel offset of a
// sample point, upwards, once per draw, and takes nearest pixels from just below the
// sample and bilinear weights from the top 7 bits of its fraction; the offsets here
// undo the differences mirroring makes to each, so that the same pixels are picked
// with the same weights. False when the result leaves 16.16 fixed point.
bool mirror(pixman_transform_t& transform, int width, bool smooth) {
    const std::int64_t a = transform.matrix[0][0];
    const std::int64_t c = transform.matrix[0][1];
    const std::int64_t tx = transform.matrix[0][2];
    const std::int64_t roundingSkew = (a + c) & 1;
    const std::int64_t nudge = smooth ? (1 << 9) - 1 : 1;
    const std::int64_t mirroredTx = (std::int64_t{width} << 16) + nudge - tx - roundingSkew;
    if (mirroredTx < INT32_MIN || mirroredTx > INT32_MAX) return false;
    transform.matrix[0][0] = static_cast<pixman_fixed_t>(-a);
    transform.matrix[0][1] = static_cast<pixman_fixed_t>(-c);
    transform.matrix[0][2] = static_cast<pixman_fixed_t>(mirroredTx);
    return true;
}

// Whether every pixel of `area` samples the source well inside its edges, where an
// opaque source gives opaque pixels whatever the filter.
bool samplesInside(const DrawList::Item& item, const PixelRect& area, int width, int height) {
    const pixman_transform_t& t = item.transform;
    if (t.matrix[0][1] != 0 || t.matrix[1][0] != 0) return false;
    const double margin = item.smooth ? 1.0 : 1.0 / 16;
    auto source = [&](int row, int pixel) {
        const double u = pixel - (row == 0 ? item.box.x0 : item.box.y0) + 0.5;
        return pixman_fixed_to_double(t.matrix[row][row]) * u + pixman_fixed_to_double(t.matrix[row][2]);
    };
    const double xs[2] = {source(0, area.x0), source(0, area.x1 - 1)};
    const double ys[2] = {source(1, area.y0), source(1, area.y1 - 1)};
    return std::min(xs[0], xs[1]) >= margin && std::max(xs[0], xs[1]) <= width - margin &&
           std::min(ys[0], ys[1]) >= margin && std::max(ys[0], ys[1]) <= height - margin;
}

}  // namespace

void DrawList::begin(const PixelRect& clip, bool smoothing, bool fastPaths, ScaledImageCache* cache) {
    items_.clear();
    trapezoids_.clear();
    copiesInUse_ = 0;
    clip_ = clip;
    smoothing_ = smoothing;
    fastPaths_ = fastPaths;
    scaledCache_ = fastPaths ? cache : nullptr;
}

void DrawList::addObject(const DisplayObject& object, const Matrix& world, const ColorTransform& ct) {
    if (!object.visible() || object.isMask()) return;
    if (object.mask()) {
        addMasked(object, world, ct);
    } else {
        addContent(object, world, ct);
    }
}

void DrawList::addContent(const DisplayObject& object, const Matrix& world, const ColorTransform& ct) {
    if (!showsAnything(ct)) return;
    if (const Graphics* graphics = object.graphicsContent(); graphics != nullptr && !graphics->empty()) {
        addGraphics(*graphics, world, ct);
    }
    if (const Bitmap* bitmap = object.asBitmap()) {
        const BitmapData* data = bitmap->bitmapData().get();
        if (data != nullptr && !data->isDisposed()) {
            addBitmap(*data, world, ct, bitmap->pixelSnapping(), bitmap->smoothing() || smoothing_);
        }
    }
    if (const DisplayObjectContainer* container = object.asContainer()) {
        for (const auto& child : container->children()) {
            addObject(*child, child->matrix().then(world), child->colorTransform().then(ct));
        }
    }
}

void DrawList::addMasked(const DisplayObject& object, const Matrix& world, const ColorTransform& ct) {
    const DisplayObject& mask = *object.mask();
    const std::optional<Matrix> fromGlobal = object.concatenatedMatrix().inverse();
    if (!fromGlobal) return;
    // The mask keeps its own place in the tree relative to the masked object.
    const Matrix maskWorld = mask.concatenatedMatrix().then(*fromGlobal).then(world);
    const PixelRect box = PixelRect::around(object.boundsThrough(world, false))
                              .intersect(PixelRect::around(mask.boundsThrough(maskWorld)))
                              .intersect(clip_);
    if (box.empty()) return;
    const std::size_t index = items_.size();
    Item masked;
    masked.kind = Item::Kind::Masked;
    masked.box = box;
    items_.push_back(masked);
    const PixelRect outer = clip_;
    clip_ = box;
    addContent(object, world, ct);
    items_[index].coverageBegin = static_cast<std::uint32_t>(items_.size());
    // The mask's shape counts, not its own alpha or visibility.
    addContent(mask, maskWorld, ColorTransform());
    items_[index].end = static_cast<std::uint32_t>(items_.size());
    clip_ = outer;
}

void DrawList::addBitmap(const BitmapData& data, const Matrix& world, const ColorTransform& ct, PixelSnapping snapping,
                         bool smooth) {
    if (!showsAnything(ct)) return;
    Matrix m = world;
    const bool unscaled =
        std::abs(m.a - 1) < 1e-3 && std::abs(m.d - 1) < 1e-3 && std::abs(m.b) < 1e-3 && std::abs(m.c) < 1e-3;
    if (snapping == PixelSnapping::Always || (snapping == PixelSnapping::Auto && unscaled)) {
        if (snapping == PixelSnapping::Auto) {
            m.a = m.d = 1;
            m.b = m.c = 0;
        }
        m.tx = std::floor(m.tx + 0.5);
        m.ty = std::floor(m.ty + 0.5);
    }
    const int width = data.width();
    const int height = data.height();
    Item item;
    item.kind = Item::Kind::Bitmap;
    item.box = PixelRect::around(m.transformRect({0, 0, static_cast<double>(width), static_cast<double>(height)}))
                   .intersect(clip_);
    if (item.box.empty()) return;
    item.smooth = smooth;

    const bool unitMultipliers = ct.redMultiplier == 1 && ct.greenMultiplier == 1 && ct.blueMultiplier == 1;
    const bool maskable = !ct.hasOffsets() && ct.redMultiplier >= 0 && ct.redMultiplier <= 1 &&
                          ct.greenMultiplier >= 0 && ct.greenMultiplier <= 1 && ct.blueMultiplier >= 0 &&
                          ct.blueMultiplier <= 1;
    if (maskable) {
        item.alpha = toByte(ct.alphaMultiplier);
        if (item.alpha == 0) return;
        if (!unitMultipliers) {
            // OVER with colour multipliers, exactly: first the destination is cut back by
            // the source's alpha, then the multiplied source is added, per channel.
            const double am = ct.alphaMultiplier;
            item.colorMultiply = true;
            item.colorPixel = static_cast<std::uint32_t>(item.alpha) << 24 |
                              static_cast<std::uint32_t>(toByte(ct.redMultiplier * am)) << 16 |
                              static_cast<std::uint32_t>(toByte(ct.greenMultiplier * am)) << 8 |
                              toByte(ct.blueMultiplier * am);
        }
        item.bitmap = &data;
        data.image();  // made here, not by the threads that draw
    } else {
        // Offsets or multipliers above 1 change pixels in ways no mask can: a transformed
        // copy of the source is drawn instead.
        item.copy = makeCopy(data, ct);
    }
    addSampled(item, m, width, height);
}

void DrawList::addSampled(Item item, const Matrix& m, int width, int height) {
    if (isIntegerTranslation(m)) {
        item.sampling = Item::Sampling::Blit;
        item.blitX = static_cast<int>(m.tx);
        item.blitY = static_cast<int>(m.ty);
        items_.push_back(item);
        return;
    }
    if (fastPaths_ && item.bitmap != nullptr && isWholePixelMirror(m)) {
        // A mirrored copy at a whole-pixel position samples nothing in between.
        item.sampling = Item::Sampling::MirroredBlit;
        item.blitX = static_cast<int>(m.tx) - width;
        item.blitY = static_cast<int>(m.ty);
        item.bitmap->prepareMirrored();
        items_.push_back(item);
        return;
    }
    const std::optional<Matrix> inverse = m.inverse();
    if (!inverse) return;
    // Target pixels are counted from the box's corner, which keeps the numbers of the
    // transform small; the box does not depend on the band being drawn, so neither does
    // any sample.
    const Matrix toSource = Matrix(1, 0, 0, 1, item.box.x0, item.box.y0).then(*inverse);
    if (!toPixmanTransform(toSource, item.transform)) return;
    const bool turned = !m.isAxisAligned();
    if (turned) {
        item.sampling = fastPaths_ && !item.colorMultiply ? Item::Sampling::Turned : Item::Sampling::TurnedRows;
        // A smoothed image fades out over half a source pixel beyond its edges.
        item.reachX = item.smooth ? 0.5 * (std::abs(m.a) + std::abs(m.c)) : 0;
        item.reachY = item.smooth ? 0.5 * (std::abs(m.b) + std::abs(m.d)) : 0;
        const double w = width;
        const double h = height;
        item.quad[0] = m.transformPoint({0, 0});
        item.quad[1] = m.transformPoint({w, 0});
        item.quad[2] = m.transformPoint({w, h});
        item.quad[3] = m.transformPoint({0, h});
        items_.push_back(item);
        return;
    }
    item.sampling = Item::Sampling::Transformed;
    useScaledCopy(item, m, width, height);
    if (item.scaled != nullptr) {
        items_.push_back(item);
        return;
    }
    if (m.a < 0 && fastPaths_ && item.bitmap != nullptr && mirror(item.transform, width, item.smooth)) {
        item.sampling = Item::Sampling::Mirrored;
        item.bitmap->prepareMirrored();
    }
    items_.push_back(item);
}

void DrawList::useScaledCopy(Item& item, const Matrix& m, int width, int height) {
    // Below this many pixels drawn, sampling again costs less than a copy is worth.
    constexpr std::int64_t large = 256 * 256;
    if (scaledCache_ == nullptr || item.bitmap == nullptr || !item.smooth ||
        static_cast<std::int64_t>(item.box.width()) * item.box.height() < large) {
        return;
    }
    // The whole image, whatever part the clip leaves: the copy outlives this position.
    const PixelRect whole =
        PixelRect::around(m.transformRect({0, 0, static_cast<double>(width), static_cast<double>(height)}));
    if (!BitmapData::validSize(whole.width(), whole.height())) return;
    const std::optional<Matrix> inverse = m.inverse();
    pixman_transform_t fromCopy;
    if (!inverse || !toPixmanTransform(Matrix(1, 0, 0, 1, whole.x0, whole.y0).then(*inverse), fromCopy)) return;
    ScaledImageCache::Key key;
    key.content = item.bitmap->contentId();
    key.transform = {fromCopy.matrix[0][0], fromCopy.matrix[0][1], fromCopy.matrix[0][2],
                     fromCopy.matrix[1][0], fromCopy.matrix[1][1], fromCopy.matrix[1][2]};
    key.width = whole.width();
    key.height = whole.height();
    key.smooth = item.smooth;
    item.scaled = scaledCache_->find(key, *item.bitmap);
    item.blitX = whole.x0;
    item.blitY = whole.y0;
    // A copy of rows, which need not be read first: a sky that fills the frame.
    item.scaledReplaces = item.scaled != nullptr && !item.bitmap->transparent() && item.alpha == 255 &&
                          !item.colorMultiply && samplesInside(item, item.box, width, height);
}

int DrawList::makeCopy(const BitmapData& data, const ColorTransform& ct) {
    if (copies_.size() <= copiesInUse_) copies_.emplace_back();
    Copy& copy = copies_[copiesInUse_];
    copy.width = data.width();
    copy.height = data.height();
    const std::size_t n = static_cast<std::size_t>(copy.width) * static_cast<std::size_t>(copy.height);
    copy.pixels.resize(n);
    const std::uint32_t* in = data.data();
    const std::uint32_t opaque = data.transparent() ? 0 : 0xFF000000;
    for (std::size_t i = 0; i < n; ++i) {
        copy.pixels[i] = PixelBuffer::premultiply(ct.apply(PixelBuffer::unpremultiply(in[i] | opaque)));
    }
    return static_cast<int>(copiesInUse_++);
}

void DrawList::addGraphics(const Graphics& graphics, const Matrix& m, const ColorTransform& ct) {
    const bool axisAligned = std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9;
    for (const Graphics::FilledShape& shape : graphics.shapes()) {
        const std::uint32_t alphaByte = toByte(shape.alpha);
        const std::uint32_t color = PixelBuffer::premultiply(ct.apply(alphaByte << 24 | shape.color));
        if ((color >> 24) == 0) continue;
        if (shape.kind == Graphics::Kind::Rectangle && axisAligned) {
            Item item;
            item.kind = Item::Kind::Fill;
            item.box = PixelRect::ofCentres(m.transformRect(shape.box)).intersect(clip_);
            item.color = color;
            if (!item.box.empty()) items_.push_back(item);
        } else {
            addPolygon(shape, m, color);
        }
    }
}

void DrawList::addPolygon(const Graphics::FilledShape& shape, const Matrix& m, std::uint32_t color) {
    polygon_.clear();
    const Rectangle& r = shape.box;
    if (shape.kind == Graphics::Kind::Rectangle) {
        for (const Point& p :
             {Point(r.x, r.y), Point(r.right(), r.y), Point(r.right(), r.bottom()), Point(r.x, r.bottom())}) {
            polygon_.push_back(m.transformPoint(p));
        }
    } else {
        const double rx = r.width / 2;
        const double ry = r.height / 2;
        const double size = std::max(m.deltaTransformPoint({rx, 0}).length(), m.deltaTransformPoint({0, ry}).length());
        const int steps = std::clamp(static_cast<int>(std::ceil(size)), 16, 256);
        for (int i = 0; i < steps; ++i) {
            const double angle = 2 * std::numbers::pi * i / steps;
            polygon_.push_back(m.transformPoint({r.x + rx + rx * std::cos(angle), r.y + ry + ry * std::sin(angle)}));
        }
    }
    // A shape's outline never crosses itself, so either rule fills it the same.
    const std::vector<pixman_trapezoid_t>& cut =
        polygonFill_.trapezoids(polygon_, PolygonFill::Rule::EvenOdd, {clip_.x0, clip_.y0, clip_.x1, clip_.y1});
    if (cut.empty()) return;
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const Point& p : polygon_) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    Item item;
    item.kind = Item::Kind::Polygon;
    // A pixel holding an edge at a whole coordinate may be touched all the same.
    item.box = PixelRect{PixelRect::toInt(std::floor(left)), PixelRect::toInt(std::floor(top)),
                         PixelRect::toInt(std::floor(right)) + 1, PixelRect::toInt(std::floor(bottom)) + 1}
                   .intersect(clip_);
    if (item.box.empty()) return;
    item.color = color;
    item.firstTrapezoid = static_cast<std::uint32_t>(trapezoids_.size());
    item.trapezoidCount = static_cast<std::uint32_t>(cut.size());
    trapezoids_.insert(trapezoids_.end(), cut.begin(), cut.end());
    items_.push_back(item);
}

bool DrawList::firstItemCovers(const PixelRect& area) const {
    for (const Item& item : items_) {
        if (item.box.intersect(area).empty()) continue;
        if (!item.box.contains(area)) return false;
        if (item.kind == Item::Kind::Fill) return (item.color >> 24) == 255;
        if (item.kind != Item::Kind::Bitmap || item.bitmap == nullptr || item.bitmap->transparent() ||
            item.alpha != 255 || item.colorMultiply) {
            return false;
        }
        switch (item.sampling) {
            case Item::Sampling::Blit:
            case Item::Sampling::MirroredBlit: return true;  // the box holds only the image's own pixels
            case Item::Sampling::Transformed:
            case Item::Sampling::Mirrored:
                return samplesInside(item, area, item.bitmap->width(), item.bitmap->height());
            default: return false;
        }
    }
    return false;
}

}  // namespace platform::display
