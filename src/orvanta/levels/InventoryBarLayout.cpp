#include "orvanta/levels/InventoryBarLayout.h"

namespace orvanta::levels {

InventoryBarLayout::InventoryBarLayout(int deviceWidth, int deviceHeight)
    : iconSize_(static_cast<int>(deviceHeight / 12.0)),
      iconSpace_(static_cast<int>(iconSize_ * 0.25)),
      barX_(deviceWidth - iconSize_ - iconSpace_),
      barY_(deviceHeight - iconSize_) {}

}  // namespace orvanta::levels
