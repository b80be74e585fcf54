#pragma once

#include <cstdint>

namespace platform::display {

// A change of colour applied to every pixel an object draws: each channel of the
// unmultiplied colour becomes channel · multiplier + offset, clamped to 0..255. The
// offsets are in channel units (-255..255).
struct ColorTransform {
    double redMultiplier = 1;
    double greenMultiplier = 1;
    double blueMultiplier = 1;
    double alphaMultiplier = 1;
    double redOffset = 0;
    double greenOffset = 0;
    double blueOffset = 0;
    double alphaOffset = 0;

    ColorTransform() = default;
    ColorTransform(double rM, double gM, double bM, double aM, double rO = 0, double gO = 0, double bO = 0,
                   double aO = 0)
        : redMultiplier(rM),
          greenMultiplier(gM),
          blueMultiplier(bM),
          alphaMultiplier(aM),
          redOffset(rO),
          greenOffset(gO),
          blueOffset(bO),
          alphaOffset(aO) {}

    // Appends: the result first applies this transform, then `second`.
    void concat(const ColorTransform& second);
    ColorTransform then(const ColorTransform& second) const {
        ColorTransform result = *this;
        result.concat(second);
        return result;
    }

    // The offsets as one 0xRRGGBB colour; setting it also sets the colour multipliers to
    // 0, so everything drawn takes that colour.
    std::uint32_t color() const;
    void setColor(std::uint32_t rgb);

    bool isIdentity() const { return isAlphaOnly() && alphaMultiplier == 1 && alphaOffset == 0; }
    // Only the alpha multiplier differs from the identity.
    bool isAlphaOnly() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && !hasOffsets();
    }
    bool hasOffsets() const { return redOffset != 0 || greenOffset != 0 || blueOffset != 0 || alphaOffset != 0; }

    // Transforms one unmultiplied 0xAARRGGBB colour.
    std::uint32_t apply(std::uint32_t argb) const;

    friend bool operator==(const ColorTransform&, const ColorTransform&) = default;
};

}  // namespace platform::display
