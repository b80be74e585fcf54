/*
 * Does the arithmetic of colour changes: chaining two of them into one, reading and writing the
 * offsets as a packed colour, and transforming a single pixel. Multipliers and offsets stay
 * unclamped doubles while transforms are chained; they are limited to 0..255 only when a result is
 * packed.
 */
#include "platform/display/ColorTransform.h"

#include <algorithm>
#include <cmath>

namespace platform::display {
namespace {
// Rounds down after adding the offset: 255 · 0.5 + 10 = 137.5 gives 137.
std::uint32_t channel(std::uint32_t value, double multiplier, double offset) {
    const double v = static_cast<double>(value) * multiplier + offset;
    if (!(v > 0)) return 0;  // NaN too
    return static_cast<std::uint32_t>(std::min(255.0, std::floor(v)));
}

std::uint32_t clampOffset(double offset) {
    if (!(offset > 0)) return 0;
    return static_cast<std::uint32_t>(std::min(255.0, offset));
}
}  // namespace

void ColorTransform::concat(const ColorTransform& second) {
    // (x·m1 + o1)·m2 + o2 = x·(m1·m2) + (o1·m2 + o2)
    redOffset = redOffset * second.redMultiplier + second.redOffset;
    greenOffset = greenOffset * second.greenMultiplier + second.greenOffset;
    blueOffset = blueOffset * second.blueMultiplier + second.blueOffset;
    alphaOffset = alphaOffset * second.alphaMultiplier + second.alphaOffset;
    // The multipliers change last, so concat(*this) still computes its offsets from the old ones:
    // multiplier 2 and offset 10 become 4 and 30.
    redMultiplier *= second.redMultiplier;
    greenMultiplier *= second.greenMultiplier;
    blueMultiplier *= second.blueMultiplier;
    alphaMultiplier *= second.alphaMultiplier;
}

std::uint32_t ColorTransform::color() const {
    return clampOffset(redOffset) << 16 | clampOffset(greenOffset) << 8 | clampOffset(blueOffset);
}

// Alpha's multiplier and offset stay, so a faded object remains faded when tinted.
void ColorTransform::setColor(std::uint32_t rgb) {
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = (rgb >> 16) & 0xFF;
    greenOffset = (rgb >> 8) & 0xFF;
    blueOffset = rgb & 0xFF;
}

std::uint32_t ColorTransform::apply(std::uint32_t argb) const {
    return channel(argb >> 24, alphaMultiplier, alphaOffset) << 24 |
           channel((argb >> 16) & 0xFF, redMultiplier, redOffset) << 16 |
           channel((argb >> 8) & 0xFF, greenMultiplier, greenOffset) << 8 |
           channel(argb & 0xFF, blueMultiplier, blueOffset);
}

}  // namespace platform::display
