#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/BufferRelease.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::BufferRelease;

// Small buffers go at once, large ones on a worker: either way the owner is left empty
// and without room, as when it let go of them itself.
TEST(BufferReleaseTest, TheOwnerIsLeftEmptyWithoutRoomWhateverTheSize) {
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

// Screens are dropped from the main thread while the workers free what went before.
TEST(BufferReleaseTest, ManyLargeBuffersReleasedFromSeveralThreadsAtOnce) {
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            const std::size_t count = BufferRelease::MIN_BYTES / sizeof(std::uint32_t) + 1;
            for (int i = 0; i < 8; ++i) {
                std::vector<std::uint32_t> pixels(count, static_cast<std::uint32_t>(i));
                BufferRelease::release(pixels);
            }
        });
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
