#pragma once

#include <pixman.h>

#include <vector>

#include "platform/display/Matrix.h"

namespace compositor {

// The pixels of `box` whose centres sample a `width` x `height` image through `toArt` (a
// smoothed image fades over half a pixel beyond its edges), one rectangle a row, with a
// pixel of slack at each end for the rounding of pixman's fixed-point transform.
std::vector<pixman_box32_t> rowSpans(const platform::display::Matrix& toArt, int width, int height, bool smooth,
                                     const pixman_box32_t& box);

}  // namespace compositor
