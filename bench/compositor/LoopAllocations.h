#pragma once

#include <cstddef>

namespace compositor {

// The heap traffic of a steady frame of the component loop.
struct LoopResult {
    double allocationsPerFrame = 0;
    double movesPerFrame = 0;  // views that took a pushed position, to show the pass did work
    int components = 0;
    std::size_t reports = 0;
};

// A frame pass over the component tree of a running game: movers at the top whose
// positions travel down two more levels of views, with plain components among the leaves.
LoopResult measureLoopAllocations();

}  // namespace compositor
