/*
 * Records filled rectangles and ellipses as a list of shapes, and answers bounds and hit queries
 * from that list. A draw call is kept only between beginFill and endFill or clear, and each shape
 * copies the colour and alpha current at that moment, so a later beginFill leaves earlier shapes
 * alone. Both queries read the shapes in their own untransformed coordinates; only bounds applies
 * a matrix.
 */
#include "platform/display/Graphics.h"

#include <algorithm>
#include <cmath>

namespace platform::display {

void Graphics::beginFill(std::uint32_t color, double alpha) {
    filling_ = true;
    color_ = color & 0xFFFFFF;
    // NaN needs its own test, since clamp would pass it through; it counts as opaque.
    alpha_ = std::isnan(alpha) ? 1 : std::clamp(alpha, 0.0, 1.0);
}

void Graphics::endFill() { filling_ = false; }

void Graphics::clear() {
    shapes_.clear();
    filling_ = false;
}

void Graphics::drawRect(double x, double y, double width, double height) { add(Kind::Rectangle, x, y, width, height); }

void Graphics::drawCircle(double x, double y, double radius) {
    add(Kind::Ellipse, x - radius, y - radius, 2 * radius, 2 * radius);
}

void Graphics::drawEllipse(double x, double y, double width, double height) { add(Kind::Ellipse, x, y, width, height); }

void Graphics::add(Kind kind, double x, double y, double width, double height) {
    if (!filling_ || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height)) return;
    // A negative size extends left or up: x 10 with width -4 becomes x 6, width 4.
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    // hitTest divides by the half sizes, so none may be zero.
    if (width == 0 || height == 0) return;
    shapes_.push_back({kind, Rectangle(x, y, width, height), color_, alpha_});
}

Rectangle Graphics::bounds(const Matrix& m) const {
    Rectangle result;
    for (const FilledShape& shape : shapes_) {
        if (shape.kind == Kind::Rectangle) {
            result = result.unionWith(m.transformRect(shape.box));
        } else {
            // An affine image of an ellipse has these exact half extents.
            const double rx = shape.box.width / 2;
            const double ry = shape.box.height / 2;
            const Point centre = m.transformPoint({shape.box.x + rx, shape.box.y + ry});
            // A circle of radius 5 turned 45 degrees keeps hw 5, where its turned box would give
            // about 7.07.
            const double hw = std::hypot(m.a * rx, m.c * ry);
            const double hh = std::hypot(m.b * rx, m.d * ry);
            result = result.unionWith(Rectangle(centre.x - hw, centre.y - hh, 2 * hw, 2 * hh));
        }
    }
    return result;
}

bool Graphics::hitTest(const Point& p) const {
    for (const FilledShape& shape : shapes_) {
        if (shape.kind == Kind::Rectangle) {
            if (shape.box.contains(p.x, p.y)) return true;
        } else {
            const double rx = shape.box.width / 2;
            const double ry = shape.box.height / 2;
            // Scaled to a unit circle, edge included; alpha plays no part.
            const double dx = (p.x - shape.box.x - rx) / rx;
            const double dy = (p.y - shape.box.y - ry) / ry;
            if (dx * dx + dy * dy <= 1) return true;
        }
    }
    return false;
}

}  // namespace platform::display
