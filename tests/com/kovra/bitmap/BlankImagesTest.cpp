#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "com/kovra/bitmap/BlankImages.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::bitmap::BlankImages;

// The worker tells nobody when it is done.
bool madeWithin(std::size_t count) {
    for (int waited = 0; BlankImages::ready() < count; ++waited) {
        if (waited == 5000) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(BlankImagesTest, PreparedImagesAreTakenOnceEachByTheirSize) {
    EXPECT_FALSE(BlankImages::take(4, 3)) << "nothing prepared";
    BlankImages::prepare({{4, 3}, {4, 3}, {2, 2}});
    ASSERT_TRUE(madeWithin(3));
    EXPECT_FALSE(BlankImages::take(3, 4));
    for (int i = 0; i < 2; ++i) {
        const auto image = BlankImages::take(4, 3);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 4);
        EXPECT_EQ(image->height, 3);
        EXPECT_EQ(image->pixels, std::vector<std::uint32_t>(12, 0)) << "transparent";
    }
    EXPECT_FALSE(BlankImages::take(4, 3));
    EXPECT_EQ(BlankImages::ready(), 1u);

    // A new scene's prepare replaces what the last one left; its end lets go of the rest.
    BlankImages::prepare({{5, 5}});
    ASSERT_TRUE(madeWithin(1));
    EXPECT_FALSE(BlankImages::take(2, 2));
    BlankImages::clear();
    EXPECT_EQ(BlankImages::ready(), 0u);
    EXPECT_FALSE(BlankImages::take(5, 5));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
