/*
 * Tests whether a point lies in a simple shape, keeping no state between calls; points exactly on
 * the edge count as inside for the box and triangle but not for the others.
 */
#include "tools/content/Shapes.h"

#include <algorithm>
#include <cmath>

namespace tools::content {

bool Shapes::inCircle(double x, double y, double cx, double cy, double r) { return std::hypot(x - cx, y - cy) < r; }

bool Shapes::inEllipse(double x, double y, double cx, double cy, double rx, double ry) {
    return std::hypot((x - cx) / rx, (y - cy) / ry) < 1;
}

bool Shapes::inBox(double x, double y, double left, double top, double right, double bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

bool Shapes::nearSegment(double x, double y, double ax, double ay, double bx, double by, double half) {
    double along = 0;
    return segmentDistance(x, y, ax, ay, bx, by, along) < half;
}

double Shapes::segmentDistance(double x, double y, double ax, double ay, double bx, double by, double& along) {
    const double dx = bx - ax, dy = by - ay;
    // Clamping holds the nearest point between the ends: for (0, 0) to (10, 0) and the point (13,
    // 4), 1.3 becomes 1 and the distance is 5.
    along = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - (ax + along * dx), y - (ay + along * dy));
}

bool Shapes::inTriangle(double x, double y, double ax, double ay, double bx, double by, double cx, double cy) {
    const auto side = [&](double px, double py, double qx, double qy) {
        return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    const double a = side(ax, ay, bx, by), b = side(bx, by, cx, cy), c = side(cx, cy, ax, ay);
    // Accepting either sign lets the corners come in clockwise or anticlockwise order.
    return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
}

}  // namespace tools::content
