#include "platform/media/PcmStream.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <ostream>
#include <span>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::media::PcmStream;

constexpr std::int64_t RING = PcmStream::CAPACITY_FRAMES;

// Frame n's sample on a channel. 65521 is a prime, so it divides no multiple of the ring's
// size that a test reaches: frames a ring or two apart never hold the same samples, and a
// frame read from the slot an earlier pass left shows, mono as well.
std::int16_t sampleOf(std::int64_t frame, int channel) {
    return static_cast<std::int16_t>(channel == 0 ? frame % 65521 - 32760 : frame / 65521);
}

struct RingCase {
    int channels;
    std::int64_t chunk;  // frames a write hands over
};

std::ostream& operator<<(std::ostream& out, const RingCase& c) {
    return out << c.channels << " channels, chunks of " << c.chunk;
}

class PcmStreamRingTest : public ::testing::TestWithParam<RingCase> {};

// The writer's chunks fall across the ring's end at every offset the chunk size leads to;
// the reader lags as far as the ring lets it, so every slot is written over while the
// frame before it is still there to be read by mistake.
TEST_P(PcmStreamRingTest, NumberedFramesComeBackInOrderOverTwoWraps) {
    const RingCase c = GetParam();
    PcmStream stream(c.channels);
    const std::int64_t total = 2 * RING + 3 * c.chunk + 17;
    const std::atomic<bool> stop{false};
    std::int64_t checked = 0;

    // Reads up to frame `until`, in the pieces the ring hands out, checking each frame.
    auto readUntil = [&](std::int64_t until) {
        while (checked < until) {
            const std::span<const std::int16_t> piece = stream.readable(checked, until - checked);
            ASSERT_FALSE(piece.empty()) << "frame " << checked << " was written";
            ASSERT_EQ(piece.size() % static_cast<std::size_t>(c.channels), 0u);
            const auto frames = static_cast<std::int64_t>(piece.size()) / c.channels;
            ASSERT_LE(checked % RING + frames, RING) << "a piece never crosses the ring's end";
            for (std::int64_t f = 0; f < frames; ++f) {
                for (int channel = 0; channel < c.channels; ++channel) {
                    ASSERT_EQ(piece[static_cast<std::size_t>(f * c.channels + channel)], sampleOf(checked + f, channel))
                        << "frame " << checked + f << ", channel " << channel;
                }
            }
            checked += frames;
            stream.readTo(checked);
        }
    };

    std::vector<std::int16_t> chunk;
    std::int64_t made = 0;
    while (made < total) {
        const std::int64_t count = std::min(c.chunk, total - made);
        // Room for this chunk and not a frame more: a writer on a full ring would wait here.
        readUntil(made + count - RING);
        if (::testing::Test::HasFatalFailure()) return;
        chunk.clear();
        for (std::int64_t f = made; f < made + count; ++f) {
            for (int channel = 0; channel < c.channels; ++channel) chunk.push_back(sampleOf(f, channel));
        }
        ASSERT_TRUE(stream.write(chunk, stop));
        made += count;
        ASSERT_EQ(stream.written(), made);
    }
    stream.end();
    ASSERT_EQ(stream.endFrame(), total);
    readUntil(total);
    EXPECT_EQ(checked, total);
    EXPECT_TRUE(stream.readable(total, 1).empty());
}

// The CPU time a thread has used so far.
std::chrono::nanoseconds cpuTimeOf(std::thread& thread) {
    clockid_t clock{};
    timespec used{};
    if (pthread_getcpuclockid(thread.native_handle(), &clock) != 0 || clock_gettime(clock, &used) != 0) {
        ADD_FAILURE() << "the thread's CPU clock cannot be read";
        return {};
    }
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

// A writer with no reader fills the ring to its last frame and not one past it, however its
// chunks fall, and sleeps there: every frame it wrote reads back in order, the first of
// them not written over.
TEST(PcmStreamTest, AWriterWithNoReaderStopsAtTheRingsSizeAsleepAndEveryFrameReadsBack) {
    constexpr int channels = 2;
    constexpr std::int64_t chunk = 941;
    PcmStream stream(channels);
    std::atomic<bool> stop{false};
    std::atomic<bool> stopped{false};
    std::thread writer([&] {
        std::vector<std::int16_t> samples;
        for (std::int64_t made = 0; !stop; made += chunk) {
            samples.clear();
            for (std::int64_t f = made; f < made + chunk; ++f) {
                for (int channel = 0; channel < channels; ++channel) samples.push_back(sampleOf(f, channel));
            }
            if (!stream.write(samples, stop)) break;
        }
        stopped = true;
    });
    // A bound on a hang only: filling the ring takes milliseconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (stream.written() < RING && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    // A writer with room left writes on at once; some of its naps show it does not. Asleep,
    // it uses a few milliseconds of CPU over the wait (a wake per nap); spinning, it takes
    // whatever share of a core it gets, well above a tenth even on two loaded cores.
    const std::chrono::nanoseconds cpuBefore = cpuTimeOf(writer);
    const auto wallBefore = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::chrono::nanoseconds cpuUsed = cpuTimeOf(writer) - cpuBefore;
    const auto wallWaited = std::chrono::steady_clock::now() - wallBefore;
    const std::int64_t written = stream.written();
    const bool stillWriting = !stopped;
    stop = true;
    writer.join();
    EXPECT_TRUE(stillWriting) << "the writer waits on a full ring";
    EXPECT_LT(cpuUsed, wallWaited / 10) << "the writer sleeps on a full ring: "
                                        << std::chrono::duration_cast<std::chrono::microseconds>(cpuUsed).count()
                                        << " us of CPU in "
                                        << std::chrono::duration_cast<std::chrono::milliseconds>(wallWaited).count()
                                        << " ms";
    ASSERT_EQ(written, RING);
    for (std::int64_t checked = 0; checked < RING;) {
        const std::span<const std::int16_t> piece = stream.readable(checked, RING - checked);
        ASSERT_FALSE(piece.empty()) << "frame " << checked;
        const auto frames = static_cast<std::int64_t>(piece.size()) / channels;
        for (std::int64_t f = 0; f < frames; ++f) {
            for (int channel = 0; channel < channels; ++channel) {
                ASSERT_EQ(piece[static_cast<std::size_t>(f * channels + channel)], sampleOf(checked + f, channel))
                    << "frame " << checked + f << ", channel " << channel;
            }
        }
        checked += frames;
    }
}

// 1024 divides the ring, so its chunks meet the ring's end exactly; the others cross it.
INSTANTIATE_TEST_SUITE_P(Cases, PcmStreamRingTest,
                         ::testing::Values(RingCase{2, 1}, RingCase{2, 941}, RingCase{2, 1000}, RingCase{2, 1024},
                                           RingCase{1, 941}, RingCase{1, 1000}));

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
