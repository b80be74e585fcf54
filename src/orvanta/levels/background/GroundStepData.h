#pragma once

namespace orvanta::levels::background {

// The stretch of one ground line an entity's collider covers: positions initialPosition
// up to length, exclusive.
struct GroundStepData {
    int initialPosition = 0;
    int length = 0;
    int ground = 0;
};

}  // namespace orvanta::levels::background
