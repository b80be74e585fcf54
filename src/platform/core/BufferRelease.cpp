#include "platform/core/BufferRelease.h"

#include <memory>
#include <utility>

#include "platform/core/WorkerPool.h"

namespace platform::core {

void BufferRelease::release(std::vector<std::uint32_t>& pixels) {
    std::vector<std::uint32_t> taken;
    taken.swap(pixels);
    if (taken.capacity() * sizeof(std::uint32_t) < MIN_BYTES) return;
    // Held by the job alone, so that the last reference goes on the worker.
    auto held = std::make_shared<std::vector<std::uint32_t>>(std::move(taken));
    WorkerPool::shared().submit([held = std::move(held)]() mutable { held.reset(); });
}

}  // namespace platform::core
