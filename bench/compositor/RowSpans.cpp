/*
 * Finds, row by row, where a line of frame pixels crosses the image, by intersecting the x ranges
 * allowed by its two axes. Rows with no overlap yield no box.
 */
#include "compositor/RowSpans.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace compositor {

namespace {

// The solutions x of lo < k (x + 0.5) + c < hi, as an open interval; empty when first >= last.
std::pair<double, double> pixelCentresWithin(double k, double c, double lo, double hi) {
    // This image axis does not change along the row, so either every x fits or none does; dividing
    // by k would blow up.
    if (std::abs(k) < 1e-12) {
        return lo < c && c < hi ? std::pair{-HUGE_VAL, HUGE_VAL} : std::pair{0.0, 0.0};
    }
    // With k = 0.5, c = 0 and limits 0 and 10 this gives -0.5 to 19.5, pixels 0 to 19. A negative
    // k swaps the ends.
    const double a = (lo - c) / k - 0.5;
    const double b = (hi - c) / k - 0.5;
    return {std::min(a, b), std::max(a, b)};
}

}  // namespace

std::vector<pixman_box32_t> rowSpans(const platform::display::Matrix& toArt, int width, int height, bool smooth,
                                     const pixman_box32_t& box) {
    const double reach = smooth ? 0.5 : 0;
    std::vector<pixman_box32_t> spans;
    for (int y = box.y1; y < box.y2; ++y) {
        const double row = y + 0.5;
        const auto [u0, u1] = pixelCentresWithin(toArt.a, toArt.c * row + toArt.tx, -reach, width + reach);
        const auto [v0, v1] = pixelCentresWithin(toArt.b, toArt.d * row + toArt.ty, -reach, height + reach);
        const double first = std::max(u0, v0);
        const double last = std::min(u1, v1);
        if (first >= last) continue;
        const int x0 = std::max(box.x1, static_cast<int>(std::floor(first)) - 1);
        const int x1 = std::min(box.x2, static_cast<int>(std::ceil(last)) + 1);
        if (x0 < x1) spans.push_back({x0, y, x1, y + 1});
    }
    return spans;
}

}  // namespace compositor
