/*
 * Pairs a glow asset, held by shared ownership, with its kind number.
 */
#include "com/kovra/bitmap/GlowData.h"

#include <utility>

namespace com::kovra::bitmap {

GlowData::GlowData(int type, std::shared_ptr<platform::display::DisplayObjectContainer> asset)
    : type(type), asset(std::move(asset)) {}

}  // namespace com::kovra::bitmap
