#include "platform/core/HugePages.h"

#include <sys/mman.h>
#include <unistd.h>

namespace platform::core {

void HugePages::reserve(std::vector<std::uint32_t>& pixels, std::size_t count) {
    const bool fresh = pixels.empty() && pixels.capacity() < count;
    pixels.reserve(count);
    if (fresh) advise(pixels.data(), count * sizeof(std::uint32_t));
}

void HugePages::advise(const void* data, std::size_t bytes) {
    if (data == nullptr || bytes < MIN_BYTES) return;
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // The pages at the buffer's ends may hold other data too; advice changes no byte.
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = start / page * page;
    const std::uintptr_t end = (start + bytes + page - 1) / page * page;
    ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace platform::core
