/*
 * Derives the bar's geometry from the screen: 1024 by 768 gives icons of 64, spaces of 16 and a
 * bar at (944, 704).
 */
#include "orvanta/levels/InventoryBarLayout.h"

#include "platform/core/Convert.h"

namespace orvanta::levels {

using platform::core::Convert;

// The initialisers read earlier members, so the declaration order in the class matters.
InventoryBarLayout::InventoryBarLayout(int deviceWidth, int deviceHeight)
    : iconSize_(Convert::toInt32(deviceHeight / 12.0)),
      iconSpace_(Convert::toInt32(iconSize_ * 0.25)),
      barX_(deviceWidth - iconSize_ - iconSpace_),
      barY_(deviceHeight - iconSize_) {}

}  // namespace orvanta::levels
