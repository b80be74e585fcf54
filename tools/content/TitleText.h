#pragma once

#include <cstdint>
#include <string_view>

#include "platform/io/PixelBuffer.h"

namespace tools::content {

// Capital letters drawn as rounded strokes on a small grid, with a dark outline, for the
// titles of the demo's screens. Knows the letters of the Latin-script titles it is given
// (accented É and Í, and Ø, included) and the digits; an unknown letter is left as a space.
class TitleText {
public:
    // `text` is UTF-8. `unit` is the grid step in pixels: a letter is 4 units wide and 6
    // tall, with 2 more above it for accents; the picture is cropped to the text.
    static platform::io::PixelBuffer render(std::string_view text, double unit, std::uint32_t fill,
                                            std::uint32_t outline);
    // The pixel row, from the top of a rendered picture, of the middle of its capitals
    // (accents left out), so that a title can be centred on its letters.
    static double letterMiddle(double unit);
};

}  // namespace tools::content
