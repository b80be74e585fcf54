/*
 * Checks that copying and assigning a PixelBuffer give equal pixels in separate memory.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/io/PixelBuffer.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::io::PixelBuffer;

// Small images and ones large enough to be given huge pages take different paths.
TEST(PixelBufferTest, ACopyHoldsTheSameImageInMemoryOfItsOwn) {
    for (const int side : {3, 1024}) {
        SCOPED_TRACE(side);
        PixelBuffer original(side, side + 1, 0xFF102030);
        // The very last pixel, at (2, 3) for side 3, differs from the fill, so a copy that stops
        // short is noticed.
        original.at(side - 1, side) = 0x80402010;

        PixelBuffer copy(original);
        // Starts at another size, so the assignment has to replace width, height and storage.
        PixelBuffer assigned(1, 1);
        assigned = original;
        for (const PixelBuffer* made : {&copy, &assigned}) {
            EXPECT_EQ(made->width, side);
            EXPECT_EQ(made->height, side + 1);
            EXPECT_EQ(made->pixels, original.pixels);
            EXPECT_NE(made->pixels.data(), original.pixels.data());
        }
        copy.at(0, 0) = 0;
        EXPECT_EQ(original.at(0, 0), 0xFF102030u);
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
