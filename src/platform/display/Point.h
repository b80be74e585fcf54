/*
 * A pair of doubles whose lengths go through hypot, which avoids overflow in the squares; equality
 * is exact, without tolerance.
 */
#pragma once

#include <cmath>

namespace platform::display {

struct Point {
    double x = 0;
    double y = 0;

    Point() = default;
    Point(double x_, double y_) : x(x_), y(y_) {}

    double length() const { return std::hypot(x, y); }
    static double distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }
    friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace platform::display
