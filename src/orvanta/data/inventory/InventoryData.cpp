#include "orvanta/data/inventory/InventoryData.h"

#include "platform/io/XmlDocument.h"

namespace orvanta::data::inventory {

InventoryData::InventoryData(const platform::io::XmlNode& xmlData) { parseData(xmlData); }

void InventoryData::parseData(const platform::io::XmlNode& xmlData) {
    for (const auto& element : xmlData.children("item")) {
        const bool hasLogic = element.attribute("hasLogic") == "1";
        const std::int32_t index =
            addItem(element.attribute("name"), element.attribute("asset"), element.attribute("picked") == "1",
                    element.attribute("extra") == "1", hasLogic);
        if (hasLogic) items_[static_cast<std::size_t>(index)]->logic = element.attribute("logic");
    }
    addItem("autotest", std::nullopt, false);
}

std::int32_t InventoryData::addItem(const std::string& name, const std::optional<std::string>& asset,
                                    bool pickedByDefault, bool isExtra, bool hasLogic) {
    items_.push_back(std::make_shared<InventoryItemsData>(name, asset, pickedByDefault, isExtra, hasLogic));
    return static_cast<std::int32_t>(items_.size() - 1);
}

}  // namespace orvanta::data::inventory
