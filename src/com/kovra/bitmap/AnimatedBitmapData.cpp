/*
 * Frees the pixels of every plain image and, with glow, every glow image, leaving null slots that
 * a second call skips.
 */
#include "com/kovra/bitmap/AnimatedBitmapData.h"

namespace com::kovra::bitmap {

void AnimatedBitmapData::dispose() {
    for (auto& frame : bitmapFrame) {
        if (frame) frame->dispose();
        frame.reset();
    }
    if (hasGlow) {
        for (auto& frame : glowFrames) {
            if (frame) frame->dispose();
            frame.reset();
        }
    }
}

}  // namespace com::kovra::bitmap
