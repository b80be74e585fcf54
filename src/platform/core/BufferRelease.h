#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::core {

// Lets go of large pixel buffers on a worker. Giving a screen's worth of pages back to
// the system costs the main thread milliseconds, and a change of screen drops tens of
// such buffers at once.
class BufferRelease {
public:
    // Smaller buffers are freed at once: the allocator keeps them in its heap, where
    // their release costs less than the hand-over. Larger ones have pages of their own.
    static constexpr std::size_t MIN_BYTES = std::size_t{128} << 10;

    // Leaves `pixels` empty, without room.
    static void release(std::vector<std::uint32_t>& pixels);

    // The bytes handed over and not yet freed: memory the program still holds though no
    // one uses it, until the worker has run.
    static std::size_t waitingBytes();
};

}  // namespace platform::core
