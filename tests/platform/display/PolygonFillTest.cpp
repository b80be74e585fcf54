/*
 * Checks polygon filling by drawing the same shapes in several ways onto identical canvases and
 * comparing the pixels. Each listed shape goes through one shared filler and through a slow
 * point-sampling reference, and the ones marked convex also through pixman triangle fans. A second
 * test skips the drawing and adds up the areas of the trapezoids themselves, and a third feeds in
 * polygons that must leave the canvas as it was. All of this rests on a new canvas starting with
 * the same pixels each time, which makes an unused one the baseline.
 */
#include <gtest/gtest.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "platform/display/PolygonFill.h"

namespace {
namespace PELAGRIN_TEST_FILE {

// Trapezoid fills against two references: the triangle fans the renderer used to draw
// convex shapes with, and the polygon's exact inside as the fill rule reads it, sampled
// on pixman's grid of 17 by 15 points a pixel.

using namespace platform::display;
using Rule = PolygonFill::Rule;

constexpr int kWidth = 96;
constexpr int kHeight = 80;
constexpr std::uint32_t kColor = 0xC0602010;  // premultiplied, translucent

// A translucent, uneven backdrop, so that a wrong blend shows as well as wrong coverage.
class Canvas {
public:
    Canvas() : pixels(kWidth * kHeight) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Premultiplied pixels need every colour channel at or below alpha, hence the
                // clamps below. At x = 30, y = 0 alpha is 0x80 and red would be 150, so it is held
                // to 128.
                const std::uint32_t a = (x + y) % 3 == 0 ? 0x80 : 0xFF;
                const std::uint32_t r = std::min<std::uint32_t>(a, x * 5 % 256);
                const std::uint32_t g = std::min<std::uint32_t>(a, y * 7 % 256);
                pixels[y * kWidth + x] = a << 24 | r << 16 | g << 8 | 0x20;
            }
        }
        // The image draws straight into the vector's storage and does not own it: resizing pixels
        // could leave it pointing at freed memory. The destructor body drops the image before the
        // vector goes.
        image = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, pixels.data(), kWidth * 4);
    }
    ~Canvas() { pixman_image_unref(image); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    std::vector<std::uint32_t> pixels;
    pixman_image_t* image;
};

class SolidColor {
public:
    // One pixel repeated without end acts as a solid source of any size. The image holds the
    // address of the member pixel, so the object has to stay where it was built.
    SolidColor() : pixel(kColor) {
        image = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &pixel, 4);
        pixman_image_set_repeat(image, PIXMAN_REPEAT_NORMAL);
    }
    ~SolidColor() { pixman_image_unref(image); }
    SolidColor(const SolidColor&) = delete;
    SolidColor& operator=(const SolidColor&) = delete;

    std::uint32_t pixel;
    pixman_image_t* image;
};

struct Shape {
    std::string name;
    std::vector<Point> points;
    Rule rule = Rule::EvenOdd;
    bool convex = true;  // a fan from the first point draws it
    // x1 and y1 are exclusive: {2, 21, 61, 50} lets through columns 2 to 60 and rows 21 to 49.
    PolygonFill::Clip clip{0, 0, kWidth, kHeight};
};

std::vector<Point> ellipse(double cx, double cy, double rx, double ry, int steps, double turn = 0) {
    std::vector<Point> points;
    for (int i = 0; i < steps; ++i) {
        const double angle = 2 * std::numbers::pi * i / steps;
        const double x = rx * std::cos(angle);
        const double y = ry * std::sin(angle);
        points.emplace_back(cx + x * std::cos(turn) - y * std::sin(turn), cy + x * std::sin(turn) + y * std::cos(turn));
    }
    return points;
}

std::vector<Point> roundedRectangle(double x, double y, double width, double height, double radius) {
    std::vector<Point> points;
    // The order has to follow the quarters of the angle below: with y pointing down, 0 to 90
    // degrees is the bottom right corner, then come bottom left, top left and top right.
    const Point corners[4] = {{x + width - radius, y + height - radius},
                              {x + radius, y + height - radius},
                              {x + radius, y + radius},
                              {x + width - radius, y + radius}};
    constexpr int steps = 8;
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= steps; ++i) {
            const double angle = std::numbers::pi / 2 * (c + static_cast<double>(i) / steps);
            points.emplace_back(corners[c].x + radius * std::cos(angle), corners[c].y + radius * std::sin(angle));
        }
    }
    return points;
}

// Five points; every second one taken in turn, the outline crosses itself five times.
std::vector<Point> pentagram(double cx, double cy, double radius) {
    std::vector<Point> points;
    for (int i = 0; i < 5; ++i) {
        const double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * (i * 2 % 5) / 5;
        points.emplace_back(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    }
    return points;
}

std::vector<Shape> shapes() {
    std::vector<Point> star;
    for (int i = 0; i < 14; ++i) {
        const double radius = i % 2 == 0 ? 34 : 13;
        const double angle = 2 * std::numbers::pi * i / 14;
        star.emplace_back(47.3 + radius * std::cos(angle), 41.6 + radius * std::sin(angle));
    }
    // Some shapes have a winding of 2 inside: the doubled square and the pentagram's middle are
    // filled by non-zero, where even-odd would leave them empty. The far triangle is convex but
    // marked otherwise, which keeps it from drawByFan: 16.16 fixed point ends near 32768 and
    // cannot hold 1e7.
    return {
        {"circle", ellipse(40.37, 37.71, 28.3, 28.3, 64)},
        {"turned ellipse", ellipse(48.2, 40.1, 40, 13.5, 96, 0.52)},
        {"rounded rectangle", roundedRectangle(10.25, 12.5, 61.3, 41.7, 9.4)},
        {"sliver", {{5.5, 4.9}, {90.2, 70.3}, {90.6, 70.1}}},
        {"thin bar", {{3.2, 30.4}, {92.7, 30.4}, {92.7, 30.9}, {3.2, 30.9}}},
        {"partly outside", ellipse(84.6, 4.3, 30.2, 25.1, 80)},
        {"inside a clip", ellipse(44.5, 40.5, 33, 33, 72), Rule::EvenOdd, true, {2, 21, 61, 50}},
        {"concave star", star, Rule::EvenOdd, false},
        {"pentagram, even-odd", pentagram(47.5, 41.2, 36.6), Rule::EvenOdd, false},
        {"pentagram, non-zero", pentagram(47.5, 41.2, 36.6), Rule::NonZero, false},
        {"bow tie", {{8.3, 10.2}, {88.1, 70.6}, {88.4, 9.7}, {7.9, 69.8}}, Rule::NonZero, false},
        {"doubled square, non-zero",
         {{10, 10}, {60, 10}, {60, 60}, {10, 60}, {10, 10}, {60, 10}, {60, 60}, {10, 60}},
         Rule::NonZero,
         false},
        {"far beyond fixed point", {{-1e7, 20.25}, {1e7, 60.75}, {-1e7, 1e7}}, Rule::EvenOdd, false},
    };
}

// How often the outline winds around a point (crossings of a ray to the right).
int windingAround(const std::vector<Point>& polygon, double x, double y) {
    int winding = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& p = polygon[i];
        const Point& q = polygon[(i + 1) % polygon.size()];
        // An edge counts when just one of its ends has a y at or below the sample's, so a vertex
        // on the ray is not counted twice: at y = 10 the edge from 0 to 10 is skipped and the one
        // from 10 to 20 counts. Level edges are skipped too, which keeps the division below from a
        // zero divisor.
        if ((p.y <= y) == (q.y <= y)) continue;
        const double crossX = p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y);
        if (crossX > x) winding += q.y > p.y ? 1 : -1;
    }
    return winding;
}

// OVER through a coverage in 0..1, per premultiplied channel.
std::uint32_t blend(std::uint32_t dst, double coverage) {
    // Colour and alpha scale by the coverage alike, since the colour is premultiplied. For a blue
    // of 0x20 under full coverage, 16 + 32 * (1 - 192 / 255) is 23.9, stored as 24.
    const double srcAlpha = (kColor >> 24) * coverage / 255;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double s = ((kColor >> shift) & 0xFF) * coverage;
        const double d = (dst >> shift) & 0xFF;
        out |= static_cast<std::uint32_t>(std::lround(std::min(255.0, s + d * (1 - srcAlpha)))) << shift;
    }
    return out;
}

void drawBySampling(const Shape& shape, Canvas& canvas) {
    for (int y = std::max(0, shape.clip.y0); y < std::min(kHeight, shape.clip.y1); ++y) {
        for (int x = std::max(0, shape.clip.x0); x < std::min(kWidth, shape.clip.x1); ++x) {
            int inside = 0;
            for (int sy = 0; sy < 15; ++sy) {
                for (int sx = 0; sx < 17; ++sx) {
                    // Samples sit at the centres of the grid's cells, 255 in all, so each one is
                    // worth exactly one step of an 8-bit coverage mask.
                    const int w = windingAround(shape.points, x + (sx + 0.5) / 17, y + (sy + 0.5) / 15);
                    // Winding can be negative for outlines that run the other way; w & 1 still
                    // tells odd from even there, and the non-zero test ignores the sign.
                    inside += shape.rule == Rule::EvenOdd ? (w & 1) != 0 : w != 0;
                }
            }
            std::uint32_t& pixel = canvas.pixels[y * kWidth + x];
            pixel = blend(pixel, inside / 255.0);
        }
    }
}

// Joins the first point to each following edge, n - 2 triangles for n points. That covers a convex
// shape exactly; in a concave one triangles could reach outside or overlap.
void drawByFan(const Shape& shape, Canvas& canvas, const SolidColor& color) {
    const PolygonFill::Clip& c = shape.clip;
    pixman_region32_t region;
    pixman_region32_init_rect(&region, c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0);
    pixman_image_set_clip_region32(canvas.image, &region);
    auto fixed = [](const Point& p) {
        return pixman_point_fixed_t{pixman_double_to_fixed(p.x), pixman_double_to_fixed(p.y)};
    };
    std::vector<pixman_triangle_t> fan;
    for (std::size_t i = 1; i + 1 < shape.points.size(); ++i) {
        fan.push_back({fixed(shape.points[0]), fixed(shape.points[i]), fixed(shape.points[i + 1])});
    }
    // All triangles go into one a8 mask before the colour is blended once, so pixels along the
    // shared diagonals are not blended twice.
    pixman_composite_triangles(PIXMAN_OP_OVER, color.image, canvas.image, PIXMAN_a8, 0, 0, 0, 0,
                               static_cast<int>(fan.size()), fan.data());
    pixman_image_set_clip_region32(canvas.image, nullptr);
    pixman_region32_fini(&region);
}

struct Difference {
    double mean = 0;  // per channel, over the whole canvas
    int largest = 0;
};

Difference differenceOf(const Canvas& a, const Canvas& b) {
    Difference d;
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int delta = std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) -
                                       static_cast<int>((b.pixels[i] >> shift) & 0xFF));
            sum += delta;
            d.largest = std::max(d.largest, delta);
        }
    }
    d.mean = sum / (4.0 * static_cast<double>(a.pixels.size()));
    return d;
}

int changedPixels(const Canvas& a, const Canvas& untouched) {
    int changed = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) changed += a.pixels[i] != untouched.pixels[i];
    return changed;
}

TEST(PolygonFillTest, CoverageMatchesTheFillRuleAndTheOldFans) {
    const SolidColor color;
    PolygonFill fill;  // one instance throughout, as the renderer keeps it
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        Canvas ours;
        fill.fill(shape.points, shape.rule, color.image, ours.image, shape.clip);
        const Canvas untouched;
        EXPECT_GT(changedPixels(ours, untouched), 20);

        Canvas sampled;
        drawBySampling(shape, sampled);
        const Difference fromSampled = differenceOf(ours, sampled);
        // Samples on an edge may fall either way: a step of 1/255 here and there.
        EXPECT_LT(fromSampled.mean, 0.1);
        EXPECT_LE(fromSampled.largest, 3);

        if (shape.convex) {
            Canvas fan;
            drawByFan(shape, fan, color);
            const Difference fromFan = differenceOf(ours, fan);
            EXPECT_LT(fromFan.mean, 0.01);
            EXPECT_LE(fromFan.largest, 1);
        }
    }
}

// No two trapezoids overlap and together they cover the polygon, so their areas add up
// to its own; each band holds one trapezoid per stretch of inside.
TEST(PolygonFillTest, TrapezoidsTileThePolygonInHorizontalBands) {
    struct Case {
        std::string name;
        std::vector<Point> points;
        Rule rule;
        double area;
        std::size_t mostTrapezoids;
    };
    // Area of the 256-sided polygon, n / 2 * r * r * sin(2 pi / n), about 2827.15 rather than the
    // circle's 2827.43, because the polygon is what gets filled.
    const double circleArea = 256 * 0.5 * 30 * 30 * std::sin(2 * std::numbers::pi / 256);
    // The pentagram's five points have an outer area; the even-odd rule leaves out the
    // pentagon in the middle, which non-zero fills.
    const double r = 30;
    const double tipAngle = std::numbers::pi / 5;
    // Distance from the centre to the inward corners, about 11.46 for r = 30. Ten triangles
    // between centre, tip and inward corner give the star about 1010.3, and the five that form the
    // pentagon about 312.2, so even-odd should fill about 698.1.
    const double inner = r * std::cos(2 * tipAngle) / std::cos(tipAngle);
    const double starArea = 5 * r * inner * std::sin(tipAngle);
    const double pentagonArea = 2.5 * inner * inner * std::sin(2 * tipAngle);
    const std::vector<Case> cases = {
        {"circle of 256 points", ellipse(40, 40, 30, 30, 256), Rule::EvenOdd, circleArea, 129},
        {"square", {{10, 10}, {50, 10}, {50, 30}, {10, 30}}, Rule::NonZero, 800, 1},
        {"pentagram, even-odd", pentagram(40, 40, r), Rule::EvenOdd, starArea - pentagonArea, 40},
        {"pentagram, non-zero", pentagram(40, 40, r), Rule::NonZero, starArea, 40},
    };
    PolygonFill fill;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& traps = fill.trapezoids(c.points, c.rule, {0, 0, kWidth, kHeight});
        double area = 0;
        for (const pixman_trapezoid_t& t : traps) {
            // A side is stored as a line through two points that need not sit at the trapezoid's
            // top and bottom, so its x is worked out at the height asked for. Dividing by 65536
            // turns 16.16 fixed point into pixels.
            auto xAt = [](const pixman_line_fixed_t& line, double y) {
                const double x1 = line.p1.x / 65536.0, y1 = line.p1.y / 65536.0;
                const double x2 = line.p2.x / 65536.0, y2 = line.p2.y / 65536.0;
                return x1 + (x2 - x1) * (y - y1) / (y2 - y1);
            };
            const double top = t.top / 65536.0;
            const double bottom = t.bottom / 65536.0;
            ASSERT_GT(bottom, top);
            const double widthTop = xAt(t.right, top) - xAt(t.left, top);
            const double widthBottom = xAt(t.right, bottom) - xAt(t.left, bottom);
            // Sides may meet in a point, and rounding may then cross them by a hair. A wider
            // crossing would add negative area and could hide an overlap elsewhere in the sum.
            EXPECT_GE(std::min(widthTop, widthBottom), -1e-3);
            area += (widthTop + widthBottom) / 2 * (bottom - top);
        }
        EXPECT_NEAR(area, c.area, c.area * 1e-3);
        EXPECT_LE(traps.size(), c.mostTrapezoids);
    }
}

TEST(PolygonFillTest, DegenerateOrHiddenPolygonsDrawNothing) {
    struct Case {
        std::string name;
        std::vector<Point> points;
        PolygonFill::Clip clip;
    };
    // The polygons have different reasons to draw nothing: too few points, a coordinate that is
    // not finite, no area, no height, or no overlap with the clip. The last clip has x0 equal to
    // x1 and so no columns at all.
    const std::vector<Case> cases = {
        {"two points", {{1, 1}, {50, 50}}, {0, 0, kWidth, kHeight}},
        {"a point that is not a number", {{1, 1}, {50, 1}, {NAN, 40}}, {0, 0, kWidth, kHeight}},
        {"an infinite point", {{1, 1}, {50, 1}, {20, INFINITY}}, {0, 0, kWidth, kHeight}},
        {"all in one line", {{1, 1}, {20, 20}, {60, 60}}, {0, 0, kWidth, kHeight}},
        {"level", {{1, 5}, {60, 5}, {30, 5}}, {0, 0, kWidth, kHeight}},
        {"outside the clip", ellipse(20, 20, 10, 10, 32), {40, 40, kWidth, kHeight}},
        {"empty clip", ellipse(20, 20, 10, 10, 32), {10, 10, 10, 30}},
    };
    const SolidColor color;
    PolygonFill fill;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        fill.fill(c.points, Rule::NonZero, color.image, canvas.image, c.clip);
        const Canvas untouched;
        EXPECT_EQ(changedPixels(canvas, untouched), 0);
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
