#pragma once

#include <limits>
#include <string>

#include "platform/core/Singletons.h"

namespace com::kovra::core {

// The facts about the run that the framework reads and the game sets: how the stage is
// zoomed for the device, whether levels move a camera, and the state asked for last.
// The game reaches the same values under its own names.
class AppContext {
public:
    AppContext() = delete;

    // Not a number until the device profile is chosen.
    static inline double zoom = std::numeric_limits<double>::quiet_NaN();
    static inline bool hasCamera = false;
    // The name given with the latest state request.
    static inline std::string currentState;

    // Back to the values before the start (for a new run in the same process).
    static void reset();

private:
    // Each test starts from the values before the start, as a fresh process does.
    static inline const bool resetWithSingletons = platform::core::Singletons::atReset(&reset);
};

}  // namespace com::kovra::core
