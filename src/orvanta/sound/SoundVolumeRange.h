#pragma once

#include <string>

namespace orvanta::sound {

// The one gate every volume of a sound type passes before it can reach a file: a volume
// is a number from 0 (silent) to 1 (full). Data and events can carry anything, and a
// value that is not a number must never get as far as the mixer.
class SoundVolumeRange {
public:
    SoundVolumeRange() = delete;

    // The value within 0..1. A value that is not finite is reported and `fallback` taken
    // instead; a finite value outside the range is reported and clamped.
    static double checked(double value, double fallback, const std::string& soundId);
};

}  // namespace orvanta::sound
