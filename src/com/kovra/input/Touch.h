#pragma once

#include "platform/display/Point.h"

namespace com::kovra::input {

// One touch start or end as the router hands it to its subscribers. The stage finds what
// the touch landed on once; the result travels from there as this argument, down to
// whatever handles it, instead of being read back from the router.
struct Touch {
    enum class Phase { Begin, End };

    Phase phase = Phase::Begin;
    // The platform's identifier of the finger.
    int id = 0;
    platform::display::Point onStage;
    // In the local space of the object the touch landed on (the stage's when none).
    platform::display::Point onGamePlay;
};

}  // namespace com::kovra::input
