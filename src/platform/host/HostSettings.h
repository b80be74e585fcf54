#pragma once

#include <cstdint>

#include "platform/core/BackgroundJobs.h"
#include "platform/core/Random.h"
#include "platform/display/RenderThreads.h"

namespace platform::host {

// What a host is started with: the device's full-screen size (the larger side is the
// width), the frame rate, the seed of the random source, how many threads draw each
// frame (1: the host's own thread only) and, for the headless host, when work finished
// on worker threads is taken in (the window host takes it in as soon as it is finished,
// never waiting for it).
struct HostSettings {
    int width = 1334;
    int height = 750;
    int frameRate = 60;
    std::uint64_t seed = platform::core::Random::DEFAULT_SEED;
    std::uint32_t backgroundColor = 0x000000;
    // At the next tick (the default) gives the same frames on every run; a headless run
    // that paces itself in real time takes results in when finished.
    platform::core::BackgroundJobs::Delivery backgroundDelivery = platform::core::BackgroundJobs::Delivery::AtNextTick;
    int renderThreads = platform::display::defaultRenderThreads();
    // The headless host draws a frame only when it is read (frame(), saveFrame()), and then
    // only the newest: a test that looks at a few frames of a long run skips the drawing of
    // the others. Drawing changes nothing but the picture.
    bool drawWhenRead = false;
};

}  // namespace platform::host
