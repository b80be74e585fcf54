#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/HugePages.h"

namespace platform::core {

// Lets go of large pixel buffers on a worker. Giving a screen's worth of pages back to
// the system costs the main thread milliseconds, and a change of screen drops tens of
// such buffers at once.
class BufferRelease {
public:
    // Smaller buffers are freed at once: their release costs less than the hand-over.
    static constexpr std::size_t MIN_BYTES = HugePages::MIN_BYTES;

    // Leaves `pixels` empty, without room.
    static void release(std::vector<std::uint32_t>& pixels);
};

}  // namespace platform::core
