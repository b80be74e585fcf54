/*
 * Keeps one current batch of blank images, which a worker fills and drawers empty by size. Two
 * locks share the work: currentMutex() guards which batch is current, and a batch's own mutex
 * guards its images and its dropped flag. The worker's job and a caller in take() hold the batch
 * by shared_ptr, so replacing it does not free it under them.
 */
#include "com/kovra/bitmap/BlankImages.h"

#include <memory>
#include <mutex>
#include <utility>

#include "platform/core/Singletons.h"
#include "platform/core/WorkerPool.h"

namespace com::kovra::bitmap {
namespace {

using platform::io::PixelBuffer;

// One prepare's images: a worker fills it while it is the current one.
struct Batch {
    std::mutex mutex;
    std::vector<PixelBuffer> made;
    bool dropped = false;
};

std::mutex& currentMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<Batch>& current() {
    static std::shared_ptr<Batch> batch;
    return batch;
}

std::shared_ptr<Batch> currentBatch() {
    const std::scoped_lock lock(currentMutex());
    return current();
}

void replaceCurrent(std::shared_ptr<Batch> batch) {
    std::shared_ptr<Batch> old;
    {
        // Only the swap happens under this lock; it is released before the old batch's mutex is
        // taken, so no thread holds both.
        const std::scoped_lock lock(currentMutex());
        old = std::exchange(current(), std::move(batch));
    }
    if (old == nullptr) return;
    // Its worker stops at its next image; what was made goes with the batch.
    const std::scoped_lock lock(old->mutex);
    old->dropped = true;
}

// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = platform::core::Singletons::atReset([] { BlankImages::clear(); });

}  // namespace

void BlankImages::prepare(std::vector<Size> sizes) {
    if (sizes.empty()) {
        clear();
        return;
    }
    auto batch = std::make_shared<Batch>();
    replaceCurrent(batch);
    platform::core::WorkerPool::shared().submit([batch, sizes = std::move(sizes)] {
        for (const Size& size : sizes) {
            // Made before the lock is taken, so take() does not wait while pixels are filled; a
            // batch dropped meanwhile costs at most this one image.
            PixelBuffer image(size.width, size.height, 0);
            const std::scoped_lock lock(batch->mutex);
            if (batch->dropped) return;
            batch->made.push_back(std::move(image));
        }
    });
}

std::optional<PixelBuffer> BlankImages::take(int width, int height) {
    const std::shared_ptr<Batch> batch = currentBatch();
    if (batch == nullptr) return std::nullopt;
    const std::scoped_lock lock(batch->mutex);
    for (auto it = batch->made.begin(); it != batch->made.end(); ++it) {
        // Only an exact size fits. One match is removed at a time, so two 64 x 64 images serve two
        // takes and a third gets nothing.
        if (it->width != width || it->height != height) continue;
        PixelBuffer image = std::move(*it);
        batch->made.erase(it);
        return image;
    }
    return std::nullopt;
}

std::size_t BlankImages::ready() {
    const std::shared_ptr<Batch> batch = currentBatch();
    if (batch == nullptr) return 0;
    const std::scoped_lock lock(batch->mutex);
    return batch->made.size();
}

void BlankImages::clear() { replaceCurrent(nullptr); }

}  // namespace com::kovra::bitmap
