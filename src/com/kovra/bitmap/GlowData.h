#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"

namespace com::kovra::bitmap {

// One piece of a composite view's glow overlay: the asset shown over a layer while the
// glow is on, and what kind of asset it is, which tells how its frame is stepped.
class GlowData {
public:
    static constexpr int BITMAP = 0;
    static constexpr int MOVIE = 1;
    static constexpr int ANIMATEDBITMAP = 2;

    GlowData(int type, std::shared_ptr<platform::display::DisplayObjectContainer> asset);

    int type;
    std::shared_ptr<platform::display::DisplayObjectContainer> asset;
};

}  // namespace com::kovra::bitmap
