/*
 * Builds an item's picture names by putting a prefix before its asset, one helper deciding for all
 * three when there is none.
 */
#include "orvanta/data/inventory/InventoryItemsData.h"

namespace orvanta::data::inventory {

namespace {
std::optional<std::string> named(const std::optional<std::string>& asset, const std::string& prefix) {
    // An empty asset counts as absent, so a bare "Icon_" is never asked for.
    if (!asset || asset->empty()) return std::nullopt;
    return prefix + *asset;
}
}  // namespace

std::optional<std::string> InventoryItemsData::barPicture() const {
    return named(asset, isExtra && !hasLogic ? "Icon_Extra_" : "Icon_");
}

std::optional<std::string> InventoryItemsData::bubblePicture() const { return named(asset, "Icon_"); }

std::optional<std::string> InventoryItemsData::bigPicture() const { return named(asset, "IconBig_"); }

}  // namespace orvanta::data::inventory
