#pragma once

namespace tools::content {

// Point-in-shape tests for the demo's procedural pictures, in whatever units the caller
// draws in: a shader asks them for each sample and paints what covers it.
class Shapes {
public:
    static bool inCircle(double x, double y, double cx, double cy, double r);
    static bool inEllipse(double x, double y, double cx, double cy, double rx, double ry);
    static bool inBox(double x, double y, double left, double top, double right, double bottom);
    // Within `half` of the segment from (ax, ay) to (bx, by).
    static bool nearSegment(double x, double y, double ax, double ay, double bx, double by, double half);
    // How far the point is from that segment, and in `along` where on it (0 at (ax, ay), 1
    // at (bx, by)) the nearest point lies.
    static double segmentDistance(double x, double y, double ax, double ay, double bx, double by, double& along);
    static bool inTriangle(double x, double y, double ax, double ay, double bx, double by, double cx, double cy);
};

}  // namespace tools::content
