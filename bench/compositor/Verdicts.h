#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "compositor/LoadedFrames.h"
#include "compositor/LoopAllocations.h"
#include "compositor/SummaryReporter.h"

namespace compositor {

// Everything the benchmark measured, for its plain lines.
struct Results {
    const SummaryReporter& reporter;
    double overdraw = 0;  // of the busy scene
    std::uint64_t renderAllocations = 0;
    LoopResult loop;
    std::filesystem::path folder;  // where the frames to compare by eye are written
    bool written = false;
    double difference = 0;  // mean channel difference of the busy scene, ours against SDL2
    bool gameWritten = false;
    double gameDifference = 0;  // of the game scene, ours against pixman-direct
    int gameThreads = 0;
    std::vector<LoadedFigure> loaded;
};

// One plain line per figure after the table, and the verdict on each goal: the busy
// scene, the game scene, the game scene on a loaded machine.
void printVerdicts(const Results& r);

}  // namespace compositor
