#pragma once

#include <optional>
#include <string_view>

#include "platform/display/Point.h"

namespace platform::host {

// Where a touch script's named target stands on the stage at the moment of the touch. The
// host knows no game: whoever runs the game says what a name stands for, so that one
// script plays on every screen size.
class TouchTargets {
public:
    virtual ~TouchTargets() = default;

    // The stage point of `name` now; nothing when it names nothing that is shown.
    virtual std::optional<display::Point> locate(std::string_view name) = 0;
};

}  // namespace platform::host
