#pragma once

#include <memory>
#include <string>

#include "com/kovra/core/GameComponent.h"
#include "platform/core/Connections.h"

namespace platform::display {
class DisplayObject;
class MovieClip;
class Sprite;
}  // namespace platform::display
namespace orvanta::levels::status {
class InventoryItem;
}

namespace orvanta::levels {

class IconBig;

// The row of carried items in the bottom right corner of the screen, growing to the
// left in pick order. An item picked to be shown first flies in as a big picture; only
// when it lands does its icon join the row, with a sparkle and the "getObject" sound.
//
// The icons are drawn once per place and kept in AssetsCommon as level assets, so a
// later scene of the same place only re-lays the existing sprites. The running level
// nests the bar (it is stepped with the level) and disposes it with the level.
class InventoryIcons : public com::kovra::core::GameComponent {
public:
    // Puts the bar on the root view's UI layer, makes the place's icons if no earlier
    // scene did, listens to the inventory and shows what is carried at once.
    InventoryIcons();
    ~InventoryIcons() override;

    // Stops listening to the inventory, takes the bar off screen and drops it; the icons
    // stay registered. A second call does nothing.
    void dispose() override;

    // Rebuilds the row from the carried items. `item` is the id of an item just picked to
    // be shown (it flies in instead of appearing at once), or empty.
    virtual void onUpdateIcons(const std::string& item);
    // The fly-in of `iconName` has landed.
    virtual void onBigCompleted(const std::string& iconName);

    // The bar (null once disposed); its children are the placed icons and the sparkle.
    const std::shared_ptr<platform::display::Sprite>& iconsViewer() const { return iconsViewer_; }
    int iconSize() const { return iconSize_; }
    int iconSpace() const { return iconSpace_; }
    bool hasIconBig() const { return hasIconBig_; }
    bool hasFx() const { return hasFx_; }

protected:
    void update() override;
    // Makes an icon for every item of the place unless this place's icons exist already.
    virtual void loadIcons();
    // Registers the item's icon under its name, if the item has a picture.
    virtual void createAsset(const status::InventoryItem& inventoryItem);
    // A sprite with the item's icon drawn into a bitmap, centred on its origin.
    virtual std::shared_ptr<platform::display::Sprite> createIconBitmap(const status::InventoryItem& item);

private:
    // What dispose() does beyond the base; also run by the destructor of a bar that was
    // never disposed, so that the inventory never calls into a freed bar.
    void release();
    // The icon of a carried item that has a place in the row, or null.
    std::shared_ptr<platform::display::DisplayObject> rowIcon(const std::string& id) const;

    std::shared_ptr<platform::display::Sprite> iconsViewer_;
    bool hasIconBig_ = false;
    std::shared_ptr<IconBig> iconBig_;
    int iconSpace_ = 0;
    std::shared_ptr<platform::display::MovieClip> fx_;
    bool hasFx_ = false;
    int iconSize_ = 0;
    // The item on its way in; its place in the row stays empty until it lands.
    std::string flyingItem_;
    bool disposed_ = false;
    platform::core::Connections connections_;
};

}  // namespace orvanta::levels
