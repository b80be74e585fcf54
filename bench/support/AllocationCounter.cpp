/*
 * Replaces the program's global operator new and delete, so that allocations made through new
 * raise one shared counter. The plain and array forms go through countedAlloc, the over-aligned
 * ones through countedAlignedAlloc, and the delete forms hand the block to free. Direct calls to
 * malloc are not counted.
 */
#include "support/AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Atomic because several threads may allocate at once. Its constant initial value is in place
// before any dynamic initialization, so allocations made by other files' static objects are
// counted too.
std::atomic<std::uint64_t> allocationCount{0};

// Counts the attempt before it is made, so a failed allocation is included.
void* countedAlloc(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here; asking for one byte avoids
    // that.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* countedAlignedAlloc(std::size_t size, std::align_val_t alignment) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    // The rounding below goes up to the next multiple: 20 bytes at an alignment of 16 give 35 / 16
    // = 2 blocks, so 32 bytes. A size of 0 is taken as 1 and gives 16.
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace bench_support {
// Relaxed order keeps the count exact but orders no other memory between threads. Readings of 1200
// and then 1203 mean three allocations in between, from whichever thread.
std::uint64_t allocationsSoFar() { return allocationCount.load(std::memory_order_relaxed); }
}  // namespace bench_support

void* operator new(std::size_t size) { return countedAlloc(size); }
void* operator new[](std::size_t size) { return countedAlloc(size); }
// The exception has to be caught here: leaving a noexcept function, it would end the program
// instead of giving the caller null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return countedAlloc(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return countedAlloc(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return countedAlignedAlloc(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return countedAlignedAlloc(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return countedAlignedAlloc(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return countedAlignedAlloc(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
// free() takes blocks from both malloc and aligned_alloc, so the delete forms can ignore size and
// alignment. Frees leave the counter as it is.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
