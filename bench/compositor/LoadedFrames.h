#pragma once

#include <vector>

#include "compositor/OurGameScene.h"

// The game scene on a loaded machine: another program keeps every core the process may use
// busy, and ours must then be no slower on many threads than on one.
namespace compositor {

struct LoadedFigure {
    int threads = 0;
    double msPerFrame = 0;
};

// Mean frame times of the scene drawn by each renderer, frame after frame in turn so that
// all see the same load, the first in `scenes` being the one-thread one; none when the
// load could not be started.
std::vector<LoadedFigure> measureLoaded(const std::vector<OurGameScene*>& scenes);

}  // namespace compositor
