/*
 * Takes a new mallinfo2 reading from glibc on each call and turns its byte counts into megabytes.
 */
#include "soak/HeapInUse.h"

#include <malloc.h>

namespace soak {

namespace {
constexpr double BYTES_PER_MEGABYTE = 1024.0 * 1024.0;
}

double HeapInUse::megabytes() {
    const struct mallinfo2 heap = mallinfo2();
    // Blocks mapped directly are counted in hblkhd and not in uordblks, so the two are added.
    return static_cast<double>(heap.uordblks + heap.hblkhd) / BYTES_PER_MEGABYTE;
}

double HeapInUse::freeMegabytes() { return static_cast<double>(mallinfo2().fordblks) / BYTES_PER_MEGABYTE; }

}  // namespace soak
