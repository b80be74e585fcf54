#pragma once

#include <algorithm>

#include "platform/display/Rectangle.h"

namespace platform::display {

// Whole pixels, half-open: [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    PixelRect intersect(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool contains(const PixelRect& o) const { return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1; }
    bool operator==(const PixelRect&) const = default;

    // The pixels a rectangle touches. A hair of slack keeps rounding noise from adding a
    // row or column that only samples emptiness.
    static PixelRect around(const Rectangle& r);
    // The pixels whose centres lie in the rectangle, for solid fills and clips.
    static PixelRect ofCentres(const Rectangle& r);
    // A double as a pixel coordinate, held far beyond any target where it would not fit.
    static int toInt(double v);
};

}  // namespace platform::display
