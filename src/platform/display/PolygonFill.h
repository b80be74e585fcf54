#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/Point.h"

union pixman_image;
struct pixman_trapezoid;

namespace platform::display {

// Fills flattened polygons through pixman as horizontal trapezoids: the polygon is cut
// at every vertex and crossing into bands where no two edges meet, and the inside of
// each band, as the fill rule decides it, becomes trapezoids whose slanted sides are the
// polygon's own edges. They never overlap, so one pass of pixman's trapezoid rasteriser
// gives each pixel the coverage of the polygon itself, anti-aliased on pixman's sample
// grid, at the cost of the polygon's area rather than of a fan's sum of triangles.
//
// An instance keeps its buffers (edges, trapezoids, an a8 coverage image) between calls,
// so steady use allocates nothing; it is not for use from two threads at once.
class PolygonFill {
public:
    enum class Rule { EvenOdd, NonZero };
    // Whole-pixel bounds, half-open.
    struct Clip {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    PolygonFill();
    ~PolygonFill();
    PolygonFill(const PolygonFill&) = delete;
    PolygonFill& operator=(const PolygonFill&) = delete;

    // Composites `source` OVER `target` through the polygon's coverage inside `clip`
    // (target pixels, within the target). The polygon is closed implicitly and may be
    // concave or cross itself; a point that is not finite leaves it undrawn.
    void fill(const std::vector<Point>& polygon, Rule rule, pixman_image* source, pixman_image* target,
              const Clip& clip);

    // The trapezoids of the polygon's part inside `clip`, valid until the next call.
    const std::vector<pixman_trapezoid>& trapezoids(const std::vector<Point>& polygon, Rule rule, const Clip& clip);

private:
    struct Edge;
    struct Crossing;

    void clipToBox(const Clip& clip);
    void buildEdges();
    void sweep(Rule rule);
    std::int32_t cutBand(std::int32_t top, std::int32_t bottom);
    void emitBand(std::int32_t top, std::int32_t bottom, Rule rule);
    double xAt(const Edge& edge, double y) const;
    void prepareMask(int width, int height);

    std::vector<Point> points_;
    std::vector<Point> scratch_;
    std::vector<Edge> edges_;
    std::vector<std::int32_t> stops_;
    std::vector<std::uint32_t> active_;
    std::vector<Crossing> crossings_;
    std::vector<pixman_trapezoid> trapezoids_;
    std::vector<std::uint32_t> maskBits_;
    pixman_image* mask_ = nullptr;
    int maskWidth_ = 0;
    int maskHeight_ = 0;
};

}  // namespace platform::display
