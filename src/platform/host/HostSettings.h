#pragma once

#include <cstdint>

#include "platform/core/Random.h"
#include "platform/display/RenderThreads.h"

namespace platform::host {

// What a host is started with: the device's full-screen size (the larger side is the
// width), the frame rate, the seed of the random source and how many threads draw each
// frame (1: the host's own thread only).
struct HostSettings {
    int width = 1334;
    int height = 750;
    int frameRate = 60;
    std::uint64_t seed = platform::core::Random::DEFAULT_SEED;
    std::uint32_t backgroundColor = 0x000000;
    int renderThreads = platform::display::defaultRenderThreads();
};

}  // namespace platform::host
