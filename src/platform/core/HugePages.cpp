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

std::unique_ptr<std::uint32_t[]> HugePages::uninitialised(std::size_t count) {
    auto pixels = std::make_unique_for_overwrite<std::uint32_t[]>(count);
    advise(pixels.get(), count * sizeof(std::uint32_t));
    return pixels;
}

void HugePages::populate(void* data, std::size_t bytes) {
    if (data == nullptr || bytes == 0) return;
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // A byte of the buffer written in each page faults the page in (a huge page at its
    // first); the first byte stands for a page the buffer shares with what lies before.
    auto* bytesAt = static_cast<unsigned char*>(data);
    const std::size_t toPage = (page - reinterpret_cast<std::uintptr_t>(data) % page) % page;
    bytesAt[0] = 0;
    for (std::size_t at = toPage; at < bytes; at += page) bytesAt[at] = 0;
}

}  // namespace platform::core
