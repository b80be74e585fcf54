#include "orvanta/data/inventory/InventoryData.h"

#include <functional>
#include <set>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/SplitList.h"
#include "platform/core/Convert.h"
#include "platform/io/XmlDocument.h"

namespace orvanta::data::inventory {

InventoryData::InventoryData(const platform::io::XmlNode& xmlData) { parseData(xmlData); }

void InventoryData::parseData(const platform::io::XmlNode& xmlData) {
    read_ = read_ || static_cast<bool>(xmlData);
    for (const auto& element : xmlData.children("item")) {
        // An item is known by its name alone: without one nothing can give or use it.
        if (element.attribute("name").empty()) {
            com::kovra::errors::RejectedRecords::report("inventory item without a name");
            continue;
        }
        const bool hasLogic = element.attribute("hasLogic") == "1";
        const std::int32_t index =
            addItem(element.attribute("name"), element.attribute("asset"), element.attribute("picked") == "1",
                    element.attribute("extra") == "1", hasLogic);
        if (hasLogic) items_[static_cast<std::size_t>(index)]->logic = element.attribute("logic");
    }
    addItem("autotest", std::nullopt, false);
    reportUnknownLogicItems();
}

void InventoryData::reportUnknownLogicItems() const {
    std::set<std::string, std::less<>> names;
    for (const auto& item : items_) names.insert(item->name);
    for (const auto& item : items_) {
        if (!item->hasLogic) continue;
        for (const std::string& text : platform::core::Convert::split(item->logic.value_or(""), "/")) {
            const SplitList rule(text, ",");
            if (rule.integer(1) == STATE_RULE || names.contains(rule.textOrEmpty(3))) continue;
            com::kovra::errors::RejectedRecords::report("the logic of the item " + item->name + " asks for the item " +
                                                        std::string(rule.textOrEmpty(3)) +
                                                        ", which is not in the inventory");
        }
    }
}

std::int32_t InventoryData::addItem(const std::string& name, const std::optional<std::string>& asset,
                                    bool pickedByDefault, bool isExtra, bool hasLogic) {
    items_.push_back(std::make_shared<InventoryItemsData>(name, asset, pickedByDefault, isExtra, hasLogic));
    return static_cast<std::int32_t>(items_.size() - 1);
}

}  // namespace orvanta::data::inventory
