#pragma once

namespace soak {

// The allocator's own count of the heap (all arenas and its direct mappings): what the
// program holds, and what it has freed but keeps. Resident memory can grow while the
// first stays flat, when freed blocks are scattered over pages that still hold live ones.
class HeapInUse {
public:
    HeapInUse() = delete;

    // Bytes the program holds, in megabytes.
    static double megabytes();
    // Free bytes the allocator keeps in its arenas, in megabytes.
    static double freeMegabytes();
};

}  // namespace soak
