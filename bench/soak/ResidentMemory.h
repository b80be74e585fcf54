#pragma once

namespace soak {

// The process's resident memory as the kernel counts it (VmRSS of /proc/self/status),
// once the allocator has handed its free pages back.
class ResidentMemory {
public:
    ResidentMemory() = delete;

    // In megabytes; -1 when the figure cannot be read.
    static double megabytes();
};

}  // namespace soak
