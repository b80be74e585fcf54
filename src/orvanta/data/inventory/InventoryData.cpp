/*
 * Turns the "item" children of an XML node into a list of definitions, then checks the logic rules
 * they carry. Rules are kept as text and split on "/" and then on "," whenever they are examined.
 * Rules about other items are checked here once a parse has filled the list; rules about entity
 * states are only collected, for a caller that has the scenes at hand.
 */
#include "orvanta/data/inventory/InventoryData.h"

#include <functional>
#include <set>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/RecordValues.h"
#include "orvanta/data/SplitList.h"
#include "platform/core/Convert.h"
#include "platform/io/XmlDocument.h"

namespace orvanta::data::inventory {

using com::kovra::errors::RejectedRecords;

InventoryData::InventoryData(const platform::io::XmlNode& xmlData, RejectedRecords& rejected) {
    parseData(xmlData, rejected);
}

void InventoryData::parseData(const platform::io::XmlNode& xmlData, RejectedRecords& rejected) {
    // Once set it stays set: a later parse of a node that tests false does not undo it.
    read_ = read_ || static_cast<bool>(xmlData);
    for (const auto& element : xmlData.children("item")) {
        // An item is known by its name alone: without one nothing can give or use it.
        if (element.attribute("name").empty()) {
            rejected.report("inventory item without a name");
            continue;
        }
        const RecordValues values(rejected, "the item " + element.attribute("name"));
        const bool hasLogic = values.flag(element.attribute("hasLogic"));
        // An asset the format allows to be left out or empty: the item has no picture.
        const std::int32_t index =
            addItem(element.attribute("name"), element.attribute("asset"), values.flag(element.attribute("picked")),
                    values.flag(element.attribute("extra")), hasLogic);
        // The index leads back to the entry just added. An item without the flag keeps logic
        // unset, even if the file gives it some.
        if (hasLogic) items_[static_cast<std::size_t>(index)]->logic = element.attribute("logic");
    }
    // Coming after the file's items, this entry is the one itemByName finds should the file define
    // the same name.
    addItem("autotest", std::nullopt, false);
    // Has to follow every addItem above, as a rule may ask for an item defined further down or for
    // "autotest".
    reportUnknownLogicItems(rejected);
}

const InventoryItemsData* InventoryData::itemByName(std::string_view name) const {
    // Walking backwards makes the first match the latest definition: of two equal names at 0 and
    // 4, the one at 4 is returned. The list keeps ownership of what the pointer refers to.
    for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
        if (*item != nullptr && (*item)->name == name) return item->get();
    }
    return nullptr;
}

namespace {
// Play reads the rule's kind by the rule of a data file's numbers, as the check does.
bool isOfKind(const SplitList& rule, std::int32_t kind) {
    // Text that is no whole number equals no kind, so such a rule is handled as an item rule.
    return platform::core::Convert::toWholeNumber(rule.textOrEmpty(1)) == kind;
}
}  // namespace

std::vector<InventoryData::StateCondition> InventoryData::stateConditions() const {
    std::vector<StateCondition> conditions;
    for (const auto& item : items_) {
        if (!item->hasLogic) continue;
        for (const std::string& text : platform::core::Convert::split(item->logic.value_or(""), "/")) {
            const SplitList rule(text, ",");
            // For the rule "a,1,0,door,open" the kind at position 1 is 1, so "door" is taken as
            // the entity and "open" as the state.
            if (isOfKind(rule, STATE_RULE))
                conditions.push_back({item->name, rule.textOrEmpty(3), rule.textOrEmpty(4)});
        }
    }
    return conditions;
}

void InventoryData::reportUnknownLogicItems(RejectedRecords& rejected) const {
    std::set<std::string, std::less<>> names;
    for (const auto& item : items_) names.insert(item->name);
    for (const auto& item : items_) {
        if (!item->hasLogic) continue;
        const RecordValues values(rejected, "the logic of the item " + item->name);
        for (const std::string& text : platform::core::Convert::split(item->logic.value_or(""), "/")) {
            const SplitList rule(text, ",");
            // The results of these two reads are dropped: they are made for the reports they file.
            values.choice(rule.textOrEmpty(1), STATE_RULE, "a rule kind");
            values.flag(rule.textOrEmpty(2));
            if (isOfKind(rule, STATE_RULE) || names.contains(rule.textOrEmpty(3))) continue;
            rejected.report("the logic of the item " + item->name + " asks for the item " + rule.textOrEmpty(3) +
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
