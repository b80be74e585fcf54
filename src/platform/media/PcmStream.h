#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace platform::media {

// A sound decoded as it plays: a fixed ring of interleaved 16-bit frames at the mixer's
// rate, between one writer (a decoder's thread) and one reader (the mixer's render side),
// each frame placed by its number in the sound. The writer keeps at most CAPACITY_FRAMES
// ahead of the reader, so a sound of any length holds the same memory. A reader that has
// passed what was written hears silence there and the late frames are dropped, so the
// sound stays at its place in time.
//
// Reads never lock, but a reader that is told to wait (a render driven by the program's
// clock on exact frames) waits for the frames it needs, so that it hears the same in every
// run. The writer sleeps while the ring is full and looks again at every wake() and every
// few milliseconds, since a reader that never locks cannot wake it.
class PcmStream {
public:
    static constexpr std::int64_t CAPACITY_FRAMES = std::int64_t{1} << 18;

    // channels: 1 or 2.
    explicit PcmStream(int channels);
    PcmStream(const PcmStream&) = delete;
    PcmStream& operator=(const PcmStream&) = delete;

    int channels() const { return channels_; }

    // Writer side. Appends whole frames at written(), waiting while the ring is full; the
    // frames the reader has passed are dropped. False, with the rest left out, once `stop`
    // turns true.
    bool write(std::span<const std::int16_t> samples, const std::atomic<bool>& stop);
    // No frames follow: the sound ends at written(). Wakes a waiting reader.
    void end();

    // Frames written so far (the dropped ones too).
    std::int64_t written() const { return written_.load(std::memory_order_acquire); }
    // The sound's length once it has ended.
    std::optional<std::int64_t> endFrame() const;
    // Wakes a writer asleep on a full ring (the reader has moved on).
    void wake();

    // Reader side. Until frame `frame` (not included) has been written or the sound has
    // ended; only while the reader is told to wait.
    void waitUntil(std::int64_t frame);
    // The written samples from frame `from` on, at most `most` frames and never across the
    // ring's end; empty when frame `from` is not written yet.
    std::span<const std::int16_t> readable(std::int64_t from, std::int64_t most) const;
    // The reader stands at frame `frame`: the frames before it may be written over.
    void readTo(std::int64_t frame) { read_.store(frame, std::memory_order_release); }
    // Where the reader stands.
    std::int64_t readPosition() const { return read_.load(std::memory_order_acquire); }

    void setReaderWaits(bool waits) { readerWaits_.store(waits, std::memory_order_release); }
    bool readerWaits() const { return readerWaits_.load(std::memory_order_acquire); }

private:
    const int channels_;
    std::vector<std::int16_t> ring_;
    std::atomic<std::int64_t> written_{0};
    std::atomic<std::int64_t> read_{0};
    // -1 until the sound has ended.
    std::atomic<std::int64_t> end_{-1};
    std::atomic<bool> readerWaits_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
};

}  // namespace platform::media
