#pragma once

namespace orvanta::levels {

// Where the inventory bar and its icons lie, in device pixels. The icons are squares a
// twelfth of the screen's shorter side; the bar sits in the bottom right corner and the
// row grows to the left of it.
class InventoryBarLayout {
public:
    InventoryBarLayout(int deviceWidth, int deviceHeight);

    int iconSize() const { return iconSize_; }
    int iconSpace() const { return iconSpace_; }
    int barX() const { return barX_; }
    int barY() const { return barY_; }
    // The x, within the bar, of the icon at row position `index` (0 at the right end).
    int iconX(int index) const { return -index * (iconSize_ + iconSpace_); }
    // The sparkle is drawn slightly larger than the icon it lands on.
    double sparkleSide() const { return iconSize_ + iconSize_ / 20.0; }

private:
    int iconSize_;
    int iconSpace_;
    int barX_;
    int barY_;
};

}  // namespace orvanta::levels
