#include "platform/core/HugePages.h"

#include <sys/mman.h>

#include <cstring>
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



void HugePages::populate(void* data, std::size_t bytes) {
    if (data == nullptr || bytes == 0) return;
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t end = start + bytes;
    std::uintptr_t whole = (start + page - 1) / page * page;
#ifdef MADV_POPULATE_WRITE
    // The kernel clears the pages once; a memset would clear them a second time. Only the
    // pages wholly inside the buffer are asked for: the others may hold what others write.
    const std::uintptr_t wholeEnd = end / page * page;
    if (wholeEnd > whole &&
        ::madvise(reinterpret_cast<void*>(whole), wholeEnd - whole, MADV_POPULATE_WRITE) == 0) {
        whole = wholeEnd;
    }
#endif
    // Older kernels: a byte of the buffer written in each page faults the page in.
    auto* bytesAt = static_cast<unsigned char*>(data);
    bytesAt[0] = 0;
    for (std::uintptr_t at = whole; at < end; at += page) bytesAt[at - start] = 0;
}

}  // namespace platform::core
