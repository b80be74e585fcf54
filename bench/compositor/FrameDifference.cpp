/*
 * Walks two frames in step and averages the gaps of their low three bytes, leaving the alpha byte
 * out; `b` must hold at least as many pixels as `a`.
 */
#include "compositor/FrameDifference.h"

#include <cstdlib>

namespace compositor {

double meanChannelDifference(const platform::io::PixelBuffer& a, const platform::io::PixelBuffer& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            sum += std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) -
                            static_cast<int>((b.pixels[i] >> shift) & 0xFF));
        }
    }
    return sum / (3.0 * static_cast<double>(a.pixels.size()));
}

}  // namespace compositor
