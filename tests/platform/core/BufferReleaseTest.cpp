#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/BufferRelease.h"
#include "platform/core/EndsWithin.h"
#include "platform/core/WorkerPool.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::BufferRelease;

// The worker is given a while, not forever.
void waitForTheWorker() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (BufferRelease::waitingBytes() != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The buffers go on the shared pool, which the reset after each test settles, waiting until
// its threads say they are idle: here that wait is given a bound, so that a pool that never
// says it fails the test instead of hanging the run.
class BufferReleaseTest : public ::testing::Test {
protected:
    void TearDown() override {
        platform::core::testing::endsWithin(std::chrono::seconds(10), "settling the shared pool",
                                            [] { platform::core::WorkerPool::settleShared(); });
    }
};

// Small buffers go at once, large ones on a worker: either way the owner is left empty
// and without room, as when it let go of them itself.
TEST_F(BufferReleaseTest, TheOwnerIsLeftEmptyWithoutRoomWhateverTheSize) {
    const std::size_t threshold = BufferRelease::MIN_BYTES / sizeof(std::uint32_t);
    for (const std::size_t count : {std::size_t{0}, std::size_t{16}, threshold - 1, threshold, threshold * 9}) {
        SCOPED_TRACE(count);
        std::vector<std::uint32_t> pixels(count, 0xFF336699u);
        BufferRelease::release(pixels);
        EXPECT_TRUE(pixels.empty());
        EXPECT_EQ(pixels.capacity(), 0u);
        pixels.assign(4, 7u);  // still a working vector
        EXPECT_EQ(pixels[3], 7u);
    }
}

// Screens are dropped from the main thread while the workers free what went before:
// every buffer handed over is freed, none is left waiting once the worker has run.
TEST_F(BufferReleaseTest, ManyLargeBuffersReleasedFromSeveralThreadsAtOnce) {
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([] {
                constexpr std::size_t count = BufferRelease::MIN_BYTES / sizeof(std::uint32_t) + 1;
                for (int i = 0; i < 8; ++i) {
                    std::vector<std::uint32_t> pixels(count, static_cast<std::uint32_t>(i));
                    BufferRelease::release(pixels);
                    ASSERT_EQ(pixels.capacity(), 0u);
                }
            });
        }
    }
    // The worker may still be freeing the last ones.
    waitForTheWorker();
    EXPECT_EQ(BufferRelease::waitingBytes(), 0u);
}

// Memory handed over counts until the worker has freed it, so a release that never
// reaches the worker shows.
TEST_F(BufferReleaseTest, ABufferHandedOverCountsUntilTheWorkerHasFreedIt) {
    std::vector<std::uint32_t> pixels(BufferRelease::MIN_BYTES / sizeof(std::uint32_t));
    const std::size_t bytes = pixels.capacity() * sizeof(std::uint32_t);
    std::mutex gate;
    std::unique_lock hold(gate);
    // Every thread of the pool waits at the gate, so nothing is freed before it opens.
    auto& pool = platform::core::WorkerPool::shared();
    std::atomic<int> parked = 0;
    std::atomic<int> gone = 0;
    for (int t = 0; t < pool.threadCount(); ++t) {
        pool.submit([&] {
            ++parked;
            { const std::lock_guard wait(gate); }
            ++gone;
        });
    }
    while (parked < pool.threadCount()) std::this_thread::yield();
    BufferRelease::release(pixels);
    EXPECT_GE(BufferRelease::waitingBytes(), bytes);
    hold.unlock();
    waitForTheWorker();
    EXPECT_EQ(BufferRelease::waitingBytes(), 0u);
    // The parked jobs hold references to this frame's gate.
    while (gone < pool.threadCount()) std::this_thread::yield();
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
