#pragma once

#include "platform/io/PixelBuffer.h"

namespace compositor {

// The mean difference of the colour channels of two frames of the same size, from 0 to
// 255: how far two renderers' pictures of one scene lie apart.
double meanChannelDifference(const platform::io::PixelBuffer& a, const platform::io::PixelBuffer& b);

}  // namespace compositor
