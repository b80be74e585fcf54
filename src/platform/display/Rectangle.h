/*
 * Axis-aligned rectangle arithmetic in doubles, stored as a corner and a size. The right and
 * bottom edges are derived on each call, and the union, intersection and hit tests are built on
 * them.
 */
#pragma once

#include <algorithm>

#include "platform/display/Point.h"

namespace platform::display {

struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Rectangle() = default;
    Rectangle(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    // Written as negated comparisons so that a NaN size counts as empty, as zero and negative ones
    // do.
    bool isEmpty() const { return !(width > 0) || !(height > 0); }

    // Half-open: with x 0 and width 10, px 0 is inside and 10 is not, so adjoining rectangles
    // never share a point.
    bool contains(double px, double py) const { return px >= x && px < right() && py >= y && py < bottom(); }

    // The smallest rectangle holding both; an empty side is ignored.
    Rectangle unionWith(const Rectangle& other) const {
        if (other.isEmpty()) return *this;
        if (isEmpty()) return other;
        const double l = std::min(x, other.x);
        const double t = std::min(y, other.y);
        return {l, t, std::max(right(), other.right()) - l, std::max(bottom(), other.bottom()) - t};
    }

    Rectangle intersection(const Rectangle& other) const {
        const double l = std::max(x, other.x);
        const double t = std::max(y, other.y);
        const double r = std::min(right(), other.right());
        const double b = std::min(bottom(), other.bottom());
        // Rectangles that only touch give the all-zero rectangle, not a zero-width one at the
        // shared edge.
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }

    bool intersects(const Rectangle& other) const { return !intersection(other).isEmpty(); }
    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

}  // namespace platform::display
