/*
 * Rounds rectangles with fractional sides to whole pixels, either outwards to all that is touched
 * or by pixel centres.
 */
#include "platform/display/PixelRect.h"

#include <cmath>

namespace platform::display {
namespace {
constexpr double kFar = 1 << 28;  // beyond any target, yet safe to convert to int
}

int PixelRect::toInt(double v) {
    // NaN would pass through clamp, and converting it to int is undefined.
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -kFar, kFar));
}

PixelRect PixelRect::around(const Rectangle& r) {
    if (r.isEmpty() || !std::isfinite(r.x) || !std::isfinite(r.y)) return {};
    // A right side at 5.0000001 ends at 5, not 6.
    constexpr double eps = 1e-6;
    return {toInt(std::floor(r.x + eps)), toInt(std::floor(r.y + eps)), toInt(std::ceil(r.right() - eps)),
            toInt(std::ceil(r.bottom() - eps))};
}

PixelRect PixelRect::ofCentres(const Rectangle& r) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) return {};
    // Sides at 0.6 and 2.6 give [1, 3), the pixels centred on 1.5 and 2.5.
    auto round = [](double v) { return toInt(std::floor(v + 0.5)); };
    return {round(r.x), round(r.y), round(r.right()), round(r.bottom())};
}

}  // namespace platform::display
