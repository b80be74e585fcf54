#include "orvanta/levels/InventoryIcons.h"

#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

namespace orvanta::levels {

InventoryIcons::InventoryIcons() = default;

InventoryIcons::~InventoryIcons() = default;

void InventoryIcons::dispose() { GameComponent::dispose(); }

void InventoryIcons::onUpdateIcons(const std::string& /*item*/) {}

void InventoryIcons::onBigCompleted(const std::string& /*iconName*/) {}

void InventoryIcons::update() {}

void InventoryIcons::loadIcons() {}

void InventoryIcons::createAsset(const status::InventoryItem& /*inventoryItem*/) {}

std::shared_ptr<platform::display::Sprite> InventoryIcons::createIconBitmap(const status::InventoryItem& /*item*/) {
    return nullptr;
}

}  // namespace orvanta::levels
