/*
 * Passes decoded frames from one writer to one reader through a ring, using two frame counters
 * that only grow. The writer publishes samples by storing written_, and the reader frees room by
 * storing read_; a frame's slot is its number modulo CAPACITY_FRAMES. The mutex guards no samples
 * and serves only sleeping and waking.
 */
#include "platform/media/PcmStream.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace platform::media {
namespace {
// How long a writer on a full ring sleeps before it looks at the reader again: a small
// share of the ring's six seconds.
constexpr auto FULL_RING_NAP = std::chrono::milliseconds(20);
}  // namespace

PcmStream::PcmStream(int channels)
    : channels_(channels == 1 ? 1 : 2), ring_(static_cast<std::size_t>(CAPACITY_FRAMES * channels_)) {}

bool PcmStream::write(std::span<const std::int16_t> samples, const std::atomic<bool>& stop) {
    const auto channels = static_cast<std::size_t>(channels_);
    std::int64_t frames = static_cast<std::int64_t>(samples.size() / channels);
    std::size_t taken = 0;
    while (frames > 0) {
        if (stop) return false;
        // Relaxed is enough, as the writer alone stores this counter.
        const std::int64_t at = written_.load(std::memory_order_relaxed);
        const std::int64_t reader = read_.load(std::memory_order_acquire);
        // Frames the reader has passed are never heard.
        if (at < reader) {
            // With written_ at 100, the reader at 250 and 200 frames to write, 150 are skipped and
            // the other 50 go in from frame 250.
            const std::int64_t passed = std::min(frames, reader - at);
            taken += static_cast<std::size_t>(passed) * channels;
            frames -= passed;
            written_.store(at + passed, std::memory_order_release);
            continue;
        }
        const std::int64_t room = reader + CAPACITY_FRAMES - at;
        if (room <= 0) {
            std::unique_lock lock(mutex_);
            // The wait has a time limit because readTo() notifies nobody; each round also looks at
            // stop again.
            changed_.wait_for(lock, FULL_RING_NAP);
            continue;
        }
        const std::int64_t slot = at % CAPACITY_FRAMES;
        // A copy stops at the ring's end: from slot 262100 at most 44 frames fit, and the next
        // round goes on at slot 0.
        const std::int64_t count = std::min({frames, room, CAPACITY_FRAMES - slot});
        std::memcpy(ring_.data() + static_cast<std::size_t>(slot) * channels, samples.data() + taken,
                    static_cast<std::size_t>(count) * channels * sizeof(std::int16_t));
        taken += static_cast<std::size_t>(count) * channels;
        frames -= count;
        // Stored after the copy with release order, so that a reader who sees the new count also
        // sees the samples.
        written_.store(at + count, std::memory_order_release);
        if (readerWaits()) {
            // Taking the mutex keeps this wake-up from falling between a reader's check of the
            // counter and its going to sleep.
            std::lock_guard lock(mutex_);
            changed_.notify_all();
        }
    }
    return true;
}

void PcmStream::end() {
    {
        std::lock_guard lock(mutex_);
        end_.store(written_.load(std::memory_order_relaxed), std::memory_order_release);
    }
    changed_.notify_all();
}

std::optional<std::int64_t> PcmStream::endFrame() const {
    const std::int64_t end = end_.load(std::memory_order_acquire);
    return end >= 0 ? std::optional(end) : std::nullopt;
}

void PcmStream::wake() {
    std::lock_guard lock(mutex_);
    changed_.notify_all();
}

void PcmStream::waitUntil(std::int64_t frame) {
    if (written() >= frame || endFrame()) return;
    std::unique_lock lock(mutex_);
    // The writer moves on when the reader does: this reader has not yet.
    changed_.notify_all();
    changed_.wait(lock, [this, frame] { return written() >= frame || endFrame(); });
}

std::span<const std::int16_t> PcmStream::readable(std::int64_t from, std::int64_t most) const {
    const std::int64_t at = written();
    if (from < 0 || from >= at || most <= 0) return {};
    const std::int64_t slot = from % CAPACITY_FRAMES;
    // Frames that wrap round the ring take two calls, the second from where the first stopped.
    const std::int64_t count = std::min({most, at - from, CAPACITY_FRAMES - slot});
    const auto channels = static_cast<std::size_t>(channels_);
    return {ring_.data() + static_cast<std::size_t>(slot) * channels, static_cast<std::size_t>(count) * channels};
}

}  // namespace platform::media
