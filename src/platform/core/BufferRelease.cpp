#include "platform/core/BufferRelease.h"

#include <mutex>
#include <utility>

#include "platform/core/WorkerPool.h"

namespace platform::core {

namespace {
// Buffers waiting for the worker. A change of screen drops hundreds at once: one job
// takes them all, rather than a job and a thread woken for each.
struct Waiting {
    std::mutex mutex;
    std::vector<std::vector<std::uint32_t>> buffers;
    std::size_t bytes = 0;
};

// Never destroyed: a job may still run while the program's statics go.
Waiting& waiting() {
    static auto* const list = new Waiting;
    return *list;
}

void freeWaiting() {
    std::vector<std::vector<std::uint32_t>> taken;
    {
        const std::lock_guard lock(waiting().mutex);
        taken.swap(waiting().buffers);
    }
    std::size_t freed = 0;
    for (const auto& buffer : taken) freed += buffer.capacity() * sizeof(std::uint32_t);
    taken.clear();
    const std::lock_guard lock(waiting().mutex);
    waiting().bytes -= freed;
}
}  // namespace

void BufferRelease::release(std::vector<std::uint32_t>& pixels) {
    std::vector<std::uint32_t> taken;
    taken.swap(pixels);
    if (taken.capacity() * sizeof(std::uint32_t) < MIN_BYTES) return;
    bool first = false;
    {
        const std::lock_guard lock(waiting().mutex);
        first = waiting().buffers.empty();
        waiting().bytes += taken.capacity() * sizeof(std::uint32_t);
        waiting().buffers.push_back(std::move(taken));
    }
    if (first) WorkerPool::shared().submit(freeWaiting);
}

std::size_t BufferRelease::waitingBytes() {
    const std::lock_guard lock(waiting().mutex);
    return waiting().bytes;
}

}  // namespace platform::core
