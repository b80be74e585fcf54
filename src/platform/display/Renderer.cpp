#include "platform/display/Renderer.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/display/AffineBlitter.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"
#include "platform/display/Stage.h"

namespace platform::display {
namespace {
using io::PixelBuffer;

// Whole-pixel boxes, half-open.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    Box intersect(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

constexpr double kFar = 1 << 28;  // beyond any target, yet safe to convert to int

int toInt(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -kFar, kFar));
}

// The pixels a rectangle touches. A hair of slack keeps rounding noise from adding a
// row or column that only samples emptiness.
Box outerBox(const Rectangle& r) {
    if (r.isEmpty() || !std::isfinite(r.x) || !std::isfinite(r.y)) return {};
    constexpr double eps = 1e-6;
    return {toInt(std::floor(r.x + eps)), toInt(std::floor(r.y + eps)), toInt(std::ceil(r.right() - eps)),
            toInt(std::ceil(r.bottom() - eps))};
}

// The pixels whose centres lie in the rectangle, for solid fills and clips.
Box roundedBox(const Rectangle& r) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) return {};
    auto round = [](double v) { return toInt(std::floor(v + 0.5)); };
    return {round(r.x), round(r.y), round(r.right()), round(r.bottom())};
}

std::uint8_t toByte(double unit) {
    if (!(unit > 0)) return 0;
    if (unit >= 1) return 255;
    return static_cast<std::uint8_t>(std::lround(unit * 255));
}

// Whether anything drawn under this transform can have some alpha.
bool showsAnything(const ColorTransform& ct) { return std::max(0.0, 255 * ct.alphaMultiplier) + ct.alphaOffset > 0.5; }

bool isIntegerTranslation(const Matrix& m) {
    return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == std::floor(m.tx) && m.ty == std::floor(m.ty) &&
           std::abs(m.tx) < kFar && std::abs(m.ty) < kFar;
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

// Keeps the part of a convex polygon inside a box (Sutherland-Hodgman, one side at a time).
void clipPolygon(std::vector<Point>& polygon, std::vector<Point>& scratch, const Box& box) {
    auto clipSide = [&](auto inside, auto cross) {
        scratch.clear();
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Point& p = polygon[i];
            const Point& q = polygon[(i + 1) % polygon.size()];
            const bool pIn = inside(p);
            const bool qIn = inside(q);
            if (pIn) scratch.push_back(p);
            if (pIn != qIn) scratch.push_back(cross(p, q));
        }
        polygon.swap(scratch);
    };
    auto atX = [](double x) {
        return [x](const Point& p, const Point& q) { return Point(x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)); };
    };
    auto atY = [](double y) {
        return [y](const Point& p, const Point& q) { return Point(p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y); };
    };
    const double x0 = box.x0, x1 = box.x1, y0 = box.y0, y1 = box.y1;
    clipSide([x0](const Point& p) { return p.x >= x0; }, atX(x0));
    clipSide([x1](const Point& p) { return p.x <= x1; }, atX(x1));
    clipSide([y0](const Point& p) { return p.y >= y0; }, atY(y0));
    clipSide([y1](const Point& p) { return p.y <= y1; }, atY(y1));
}

}  // namespace

struct Renderer::Impl {
    struct Target {
        pixman_image_t* image = nullptr;
        std::uint32_t* bits = nullptr;
        int strideWords = 0;
        Box clip;
        bool smoothing = false;
    };

    // A scratch image, zeroed, taken from a pool in stack order.
    class Layer {
    public:
        Layer(Impl& impl, int width, int height) : impl_(impl) {
            if (impl.layers.size() <= impl.layersInUse) impl.layers.emplace_back();
            std::vector<std::uint32_t>& buffer = impl.layers[impl.layersInUse++];
            buffer.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
            bits = buffer.data();
            image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, bits, width * 4);
        }
        ~Layer() {
            if (image != nullptr) pixman_image_unref(image);
            --impl_.layersInUse;
        }
        Layer(const Layer&) = delete;
        Layer& operator=(const Layer&) = delete;

        pixman_image_t* image = nullptr;
        std::uint32_t* bits = nullptr;

    private:
        Impl& impl_;
    };

    Impl() {
        solid = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &solidPixel, 4);
        pixman_image_set_repeat(solid, PIXMAN_REPEAT_NORMAL);
        alphaMask = pixman_image_create_bits(PIXMAN_a8, 1, 1, &alphaPixel, 4);
        pixman_image_set_repeat(alphaMask, PIXMAN_REPEAT_NORMAL);
        colorMask = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &colorPixel, 4);
        pixman_image_set_repeat(colorMask, PIXMAN_REPEAT_NORMAL);
        pixman_image_set_component_alpha(colorMask, 1);
    }
    ~Impl() {
        pixman_image_unref(solid);
        pixman_image_unref(alphaMask);
        pixman_image_unref(colorMask);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // 1x1 repeating images stand for solid colours: their pixel is rewritten before each
    // use, so no image is created per draw.
    pixman_image_t* solidColor(std::uint32_t premultiplied) {
        solidPixel = premultiplied;
        return solid;
    }
    pixman_image_t* alpha(std::uint8_t value) {
        alphaPixel = 0;
        *reinterpret_cast<std::uint8_t*>(&alphaPixel) = value;
        return alphaMask;
    }
    std::uint8_t alphaByte() const { return *reinterpret_cast<const std::uint8_t*>(&alphaPixel); }

    static Target targetFor(BitmapData& bitmap, const std::optional<Rectangle>& clip, bool smoothing) {
        Target t;
        t.image = imageOf(bitmap);
        t.bits = bitmap.data();
        t.strideWords = bitmap.width();
        t.clip = {0, 0, bitmap.width(), bitmap.height()};
        if (clip) t.clip = t.clip.intersect(roundedBox(*clip));
        t.smoothing = smoothing;
        return t;
    }

    void drawObject(const DisplayObject& object, const Matrix& world, const ColorTransform& ct, const Target& t) {
        if (!object.visible() || object.isMask()) return;
        if (object.mask()) {
            drawMasked(object, world, ct, t);
        } else {
            drawContent(object, world, ct, t);
        }
    }

    void drawContent(const DisplayObject& object, const Matrix& world, const ColorTransform& ct, const Target& t) {
        if (!showsAnything(ct)) return;
        if (const Graphics* graphics = object.graphicsContent(); graphics != nullptr && !graphics->empty()) {
            drawGraphics(*graphics, world, ct, t);
        }
        if (const Bitmap* bitmap = object.asBitmap()) {
            const BitmapData* data = bitmap->bitmapData().get();
            if (data != nullptr && !data->isDisposed()) {
                drawBitmap(*data, world, ct, bitmap->pixelSnapping(), bitmap->smoothing() || t.smoothing, t);
            }
        }
        if (const DisplayObjectContainer* container = object.asContainer()) {
            for (const auto& child : container->children()) {
                drawObject(*child, child->matrix().then(world), child->colorTransform().then(ct), t);
            }
        }
    }

    void drawMasked(const DisplayObject& object, const Matrix& world, const ColorTransform& ct, const Target& t) {
        const DisplayObject& mask = *object.mask();
        const std::optional<Matrix> fromGlobal = object.concatenatedMatrix().inverse();
        if (!fromGlobal) return;
        // The mask keeps its own place in the tree relative to the masked object.
        const Matrix maskWorld = mask.concatenatedMatrix().then(*fromGlobal).then(world);
        const Box box = outerBox(object.boundsThrough(world, false))
                            .intersect(outerBox(mask.boundsThrough(maskWorld)))
                            .intersect(t.clip);
        if (box.empty()) return;
        const Matrix toLayer(1, 0, 0, 1, -box.x0, -box.y0);

        Layer content(*this, box.width(), box.height());
        Target contentTarget{content.image, content.bits, box.width(), {0, 0, box.width(), box.height()}, t.smoothing};
        drawContent(object, world.then(toLayer), ct, contentTarget);

        // The mask's shape counts, not its own alpha or visibility.
        Layer coverage(*this, box.width(), box.height());
        Target maskTarget{coverage.image, coverage.bits, box.width(), {0, 0, box.width(), box.height()}, t.smoothing};
        drawContent(mask, maskWorld.then(toLayer), ColorTransform(), maskTarget);

        pixman_image_composite32(PIXMAN_OP_OVER, content.image, coverage.image, t.image, 0, 0, 0, 0, box.x0, box.y0,
                                 box.width(), box.height());
    }

    void drawBitmap(const BitmapData& data, const Matrix& world, const ColorTransform& ct, PixelSnapping snapping,
                    bool smooth, const Target& t) {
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
        const Box box = outerBox(m.transformRect({0, 0, static_cast<double>(width), static_cast<double>(height)}))
                            .intersect(t.clip);
        if (box.empty()) return;

        const bool unitMultipliers = ct.redMultiplier == 1 && ct.greenMultiplier == 1 && ct.blueMultiplier == 1;
        const bool maskable = !ct.hasOffsets() && ct.redMultiplier >= 0 && ct.redMultiplier <= 1 &&
                              ct.greenMultiplier >= 0 && ct.greenMultiplier <= 1 && ct.blueMultiplier >= 0 &&
                              ct.blueMultiplier <= 1;
        if (maskable) {
            const std::uint8_t a = toByte(ct.alphaMultiplier);
            if (a == 0) return;
            pixman_image_t* alphaOnly = a < 255 ? alpha(a) : nullptr;
            if (unitMultipliers) {
                composite(PIXMAN_OP_OVER, imageOf(data), data, m, alphaOnly, box, smooth, t);
                return;
            }
            // OVER with colour multipliers, exactly: first the destination is cut back by
            // the source's alpha, then the multiplied source is added, per channel.
            composite(PIXMAN_OP_OUT_REVERSE, imageOf(data), data, m, alphaOnly, box, smooth, t);
            const double am = ct.alphaMultiplier;
            colorPixel =
                static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(toByte(ct.redMultiplier * am)) << 16 |
                static_cast<std::uint32_t>(toByte(ct.greenMultiplier * am)) << 8 | toByte(ct.blueMultiplier * am);
            composite(PIXMAN_OP_ADD, imageOf(data), data, m, colorMask, box, smooth, t);
            return;
        }
        // Offsets or multipliers above 1 change pixels in ways no mask can: transform a
        // copy of the source and draw that.
        Layer copy(*this, width, height);
        const std::uint32_t* in = data.data();
        const std::uint32_t opaque = data.transparent() ? 0 : 0xFF000000;
        for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) {
            copy.bits[i] = PixelBuffer::premultiply(ct.apply(PixelBuffer::unpremultiply(in[i] | opaque)));
        }
        compositeImage(PIXMAN_OP_OVER, Source{copy.image, copy.image, nullptr, width, height}, m, nullptr, box, smooth,
                       t);
    }

    // A source as the compositing steps need it.
    struct Source {
        pixman_image_t* plain = nullptr;          // for whole-pixel offsets
        pixman_image_t* transformable = nullptr;  // transform (and filter) set per use
        const BitmapData* bitmap = nullptr;       // when set, a mirrored copy may stand in
        int width = 0;
        int height = 0;
    };

    void composite(pixman_op_t op, pixman_image_t* plain, const BitmapData& data, const Matrix& m, pixman_image_t* mask,
                   const Box& box, bool smooth, const Target& t) {
        Source source{plain, nullptr, &data, data.width(), data.height()};
        if (!isIntegerTranslation(m)) {
            source.transformable = transformedImageOf(data, smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST);
        }
        compositeImage(op, source, m, mask, box, smooth, t);
    }

    // `source.transformable` may be null when the matrix is an integer translation;
    // otherwise its transform (and, for a scratch image, its filter) is set here.
    void compositeImage(pixman_op_t op, const Source& source, const Matrix& m, pixman_image_t* mask, const Box& box,
                        bool smooth, const Target& t) {
        if (isIntegerTranslation(m)) {
            pixman_image_composite32(op, source.plain, mask, t.image, box.x0 - static_cast<int>(m.tx),
                                     box.y0 - static_cast<int>(m.ty), 0, 0, box.x0, box.y0, box.width(), box.height());
            return;
        }
        const std::optional<Matrix> inverse = m.inverse();
        if (!inverse) return;
        // Destination pixels are counted from the box's corner, which keeps the numbers
        // of the transform small.
        const Matrix toSource = Matrix(1, 0, 0, 1, box.x0, box.y0).then(*inverse);
        pixman_transform_t transform;
        if (!toPixmanTransform(toSource, transform)) return;
        const bool turned = !m.isAxisAligned();
        if (turned && fastPaths && op == PIXMAN_OP_OVER && (mask == nullptr || mask == alphaMask)) {
            blitTurned(source.transformable, transform, mask == nullptr ? 255 : alphaByte(), box, smooth, t);
            return;
        }
        pixman_image_t* image = source.transformable;
        const int filter = smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST;
        if (!turned && m.a < 0 && fastPaths && source.bitmap != nullptr && mirror(transform, source.width, smooth)) {
            image = mirroredImageOf(*source.bitmap, filter);
        }
        pixman_image_set_transform(image, &transform);
        if (image == source.plain) pixman_image_set_filter(image, static_cast<pixman_filter_t>(filter), nullptr, 0);
        if (!turned) {
            pixman_image_composite32(op, image, mask, t.image, 0, 0, 0, 0, box.x0, box.y0, box.width(), box.height());
            return;
        }
        // A turned image fills little more than half of its bounding box; bands of rows,
        // each as wide as the image is there, spare pixman the empty corners. A smoothed
        // image fades out over half a source pixel beyond its edges, which the bands take
        // in; a pixel more of slack covers the rounding of the inverse.
        const double reachX = smooth ? 0.5 * (std::abs(m.a) + std::abs(m.c)) : 0;
        const double reachY = smooth ? 0.5 * (std::abs(m.b) + std::abs(m.d)) : 0;
        const double width = source.width;
        const double height = source.height;
        const Point quad[4] = {m.transformPoint({0, 0}), m.transformPoint({width, 0}),
                               m.transformPoint({width, height}), m.transformPoint({0, height})};
        constexpr int band = 8;
        for (int y = box.y0; y < box.y1; y += band) {
            const int y1 = std::min(y + band, box.y1);
            double left = 0;
            double right = 0;
            if (!spanOf(quad, y - reachY, y1 + reachY, left, right)) continue;
            const int x0 = std::max(box.x0, toInt(std::floor(left - reachX)) - 1);
            const int x1 = std::min(box.x1, toInt(std::ceil(right + reachX)) + 1);
            if (x1 <= x0) continue;
            pixman_image_composite32(op, image, mask, t.image, x0 - box.x0, y - box.y0, 0, 0, x0, y, x1 - x0, y1 - y);
        }
    }

    // OVER with a constant alpha through any turn, by the renderer's own loop.
    static void blitTurned(pixman_image_t* image, const pixman_transform_t& transform, std::uint8_t alpha,
                           const Box& box, bool smooth, const Target& t) {
        AffineBlitter::Source source;
        source.pixels = pixman_image_get_data(image);
        source.width = pixman_image_get_width(image);
        source.height = pixman_image_get_height(image);
        source.strideWords = pixman_image_get_stride(image) / 4;
        source.opaque = pixman_image_get_format(image) == PIXMAN_x8r8g8b8;
        AffineBlitter::Transform fixed;
        fixed.a = transform.matrix[0][0];
        fixed.c = transform.matrix[0][1];
        fixed.tx = transform.matrix[0][2];
        fixed.b = transform.matrix[1][0];
        fixed.d = transform.matrix[1][1];
        fixed.ty = transform.matrix[1][2];
        fixed.originX = box.x0;
        fixed.originY = box.y0;
        AffineBlitter::over(source, {t.bits, t.strideWords}, fixed, box.x0, box.y0, box.x1, box.y1, alpha,
                            smooth ? AffineBlitter::Filter::Bilinear : AffineBlitter::Filter::Nearest);
    }

    // Turns a transform into source space into the same sampling of the source mirrored
    // left to right, where x becomes width - x. pixman rounds the half-pixel offset of a
    // sample point, upwards, once per draw, and takes nearest pixels from just below the
    // sample and bilinear weights from the top 7 bits of its fraction; the offsets here
    // undo the differences mirroring makes to each, so that the same pixels are picked
    // with the same weights. False when the result leaves 16.16 fixed point.
    static bool mirror(pixman_transform_t& transform, int width, bool smooth) {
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

    // The horizontal extent of a convex quadrilateral between two rows.
    static bool spanOf(const Point (&quad)[4], double top, double bottom, double& left, double& right) {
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
                const double a = (top - p.y) / dy;
                const double b = (bottom - p.y) / dy;
                from = std::max(from, std::min(a, b));
                to = std::min(to, std::max(a, b));
                if (from > to) continue;
            }
            for (double s : {from, to}) {
                const double x = p.x + s * (q.x - p.x);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        return left <= right;
    }

    void drawGraphics(const Graphics& graphics, const Matrix& m, const ColorTransform& ct, const Target& t) {
        const bool axisAligned = std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9;
        for (const Graphics::FilledShape& shape : graphics.shapes()) {
            const std::uint32_t alphaByte = toByte(shape.alpha);
            const std::uint32_t color = PixelBuffer::premultiply(ct.apply(alphaByte << 24 | shape.color));
            if ((color >> 24) == 0) continue;
            if (shape.kind == Graphics::Kind::Rectangle && axisAligned) {
                const Box box = roundedBox(m.transformRect(shape.box)).intersect(t.clip);
                if (box.empty()) continue;
                if ((color >> 24) == 255) {
                    pixman_fill(t.bits, t.strideWords, 32, box.x0, box.y0, box.width(), box.height(), color);
                } else {
                    pixman_image_composite32(PIXMAN_OP_OVER, solidColor(color), nullptr, t.image, 0, 0, 0, 0, box.x0,
                                             box.y0, box.width(), box.height());
                }
            } else {
                fillPolygon(shape, m, color, t);
            }
        }
    }

    void fillPolygon(const Graphics::FilledShape& shape, const Matrix& m, std::uint32_t color, const Target& t) {
        polygon.clear();
        const Rectangle& r = shape.box;
        if (shape.kind == Graphics::Kind::Rectangle) {
            for (const Point& p :
                 {Point(r.x, r.y), Point(r.right(), r.y), Point(r.right(), r.bottom()), Point(r.x, r.bottom())}) {
                polygon.push_back(m.transformPoint(p));
            }
        } else {
            const double rx = r.width / 2;
            const double ry = r.height / 2;
            const double size =
                std::max(m.deltaTransformPoint({rx, 0}).length(), m.deltaTransformPoint({0, ry}).length());
            const int steps = std::clamp(static_cast<int>(std::ceil(size)), 16, 256);
            for (int i = 0; i < steps; ++i) {
                const double angle = 2 * std::numbers::pi * i / steps;
                polygon.push_back(m.transformPoint({r.x + rx + rx * std::cos(angle), r.y + ry + ry * std::sin(angle)}));
            }
        }
        for (const Point& p : polygon) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        }
        clipPolygon(polygon, scratch, t.clip);
        if (polygon.size() < 3) return;
        triangles.clear();
        auto fixedPoint = [](const Point& p) {
            return pixman_point_fixed_t{pixman_double_to_fixed(p.x), pixman_double_to_fixed(p.y)};
        };
        for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
            triangles.push_back({fixedPoint(polygon[0]), fixedPoint(polygon[i]), fixedPoint(polygon[i + 1])});
        }
        pixman_composite_triangles(PIXMAN_OP_OVER, solidColor(color), t.image, PIXMAN_a8, 0, 0, 0, 0,
                                   static_cast<int>(triangles.size()), triangles.data());
    }

    pixman_image_t* solid = nullptr;
    std::uint32_t solidPixel = 0;
    pixman_image_t* alphaMask = nullptr;
    std::uint32_t alphaPixel = 0;
    pixman_image_t* colorMask = nullptr;
    std::uint32_t colorPixel = 0;
    std::vector<std::vector<std::uint32_t>> layers;
    std::size_t layersInUse = 0;
    std::vector<Point> polygon;
    std::vector<Point> scratch;
    std::vector<pixman_triangle_t> triangles;
    bool fastPaths = true;
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() = default;

pixman_image* Renderer::imageOf(const BitmapData& bitmap) { return bitmap.image(); }

pixman_image* Renderer::mirroredImageOf(const BitmapData& bitmap, int filter) {
    pixman_image_t* image = bitmap.mirroredImage();
    if (bitmap.mirroredFilter_ != filter) {
        pixman_image_set_filter(image, static_cast<pixman_filter_t>(filter), nullptr, 0);
        bitmap.mirroredFilter_ = filter;
    }
    return image;
}

void Renderer::changed(BitmapData& bitmap) { bitmap.pixelsChanged(); }

void Renderer::setFastPaths(bool enabled) { impl_->fastPaths = enabled; }

pixman_image* Renderer::transformedImageOf(const BitmapData& bitmap, int filter) {
    pixman_image_t* image = bitmap.transformedImage();
    if (bitmap.transformedFilter_ != filter) {
        pixman_image_set_filter(image, static_cast<pixman_filter_t>(filter), nullptr, 0);
        bitmap.transformedFilter_ = filter;
    }
    return image;
}

void Renderer::render(const DisplayObject& root, BitmapData& target, const Matrix& matrix,
                      const std::optional<ColorTransform>& colorTransform, const std::optional<Rectangle>& clip,
                      bool smoothing) {
    const Impl::Target t = Impl::targetFor(target, clip, smoothing);
    if (t.clip.empty()) return;
    impl_->drawContent(root, matrix, colorTransform.value_or(ColorTransform()), t);
    // The tree may show the target itself, mirrored: a copy made while drawing is stale.
    changed(target);
}

void Renderer::render(const BitmapData& source, BitmapData& target, const Matrix& matrix,
                      const std::optional<ColorTransform>& colorTransform, const std::optional<Rectangle>& clip,
                      bool smoothing) {
    const Impl::Target t = Impl::targetFor(target, clip, smoothing);
    if (t.clip.empty() || source.isDisposed() || &source == &target) return;
    const ColorTransform ct = colorTransform.value_or(ColorTransform());
    if (!showsAnything(ct)) return;
    impl_->drawBitmap(source, matrix, ct, PixelSnapping::Never, smoothing, t);
}

void Renderer::render(const Stage& stage, BitmapData& frame) {
    const Impl::Target t = Impl::targetFor(frame, std::nullopt, false);
    pixman_fill(t.bits, t.strideWords, 32, 0, 0, t.clip.width(), t.clip.height(), 0xFF000000 | stage.backgroundColor());
    for (const auto& plane : stage.stageVideos()) plane->drawInto(frame);
    impl_->drawContent(stage, Matrix(), ColorTransform(), t);
    changed(frame);
}

}  // namespace platform::display
