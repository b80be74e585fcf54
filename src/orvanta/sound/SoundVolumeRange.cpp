/*
 * Turns whatever number it is given into a volume, and reports each value it has to replace.
 */
#include "orvanta/sound/SoundVolumeRange.h"

#include <algorithm>
#include <cmath>

#include "com/kovra/errors/throwError.h"
#include "platform/core/Convert.h"

namespace orvanta::sound {

using com::kovra::errors::throwError;
using platform::core::Convert;

double SoundVolumeRange::checked(double value, double fallback, const std::string& soundId) {
    // Checked first because NaN compares false with both bounds and would slip through the range
    // test below. The fallback is returned unchecked, so callers must pass one within 0..1.
    if (!std::isfinite(value)) {
        throwError("sound volume not a finite number for " + soundId + ": " + Convert::toText(value));
        return fallback;
    }
    if (value < 0 || value > 1) {
        throwError("sound volume out of range for " + soundId + ": " + Convert::toText(value));
        return std::clamp(value, 0.0, 1.0);
    }
    return value;
}

}  // namespace orvanta::sound
