/*
 * Answers the display list's questions about extent and hits from the shared pixel data, treating
 * missing or disposed data as empty before asking it anything, since its accessors raise an error
 * once disposed.
 */
#include "platform/display/Bitmap.h"

#include <cmath>

namespace platform::display {

Bitmap::Bitmap(std::shared_ptr<BitmapData> bitmapData, PixelSnapping pixelSnapping, bool smoothing)
    : bitmapData_(std::move(bitmapData)), pixelSnapping_(pixelSnapping), smoothing_(smoothing) {}

std::optional<PixelSnapping> Bitmap::pixelSnappingFromText(std::string_view text) {
    if (text == "never") return PixelSnapping::Never;
    if (text == "always") return PixelSnapping::Always;
    if (text == "auto") return PixelSnapping::Auto;
    return std::nullopt;
}

Rectangle Bitmap::ownBounds(const Matrix& toTarget) const {
    if (!bitmapData_ || bitmapData_->isDisposed()) return {};
    return toTarget.transformRect(bitmapData_->rect());
}

bool Bitmap::hitsOwnContent(const Point& local) const {
    if (!bitmapData_ || bitmapData_->isDisposed()) return false;
    const double x = std::floor(local.x);
    const double y = std::floor(local.y);
    // Flooring puts -0.5 in column -1, outside, where a plain cast would give column 0. The
    // negated test also rejects NaN.
    if (!(x >= 0 && y >= 0 && x < bitmapData_->width() && y < bitmapData_->height())) return false;
    return (bitmapData_->getPixel32(static_cast<int>(x), static_cast<int>(y)) >> 24) != 0;
}

}  // namespace platform::display
