#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/data/menu/MenuButtonData.h"

namespace platform::io {
class XmlNode;
}
namespace com::kovra::errors {
class RejectedRecords;
}

namespace orvanta::data::menu {

// The level-selection entries of "/mainMenu/menuData", sorted by their index; entries of
// equal index keep file order. A number or a flag that is none (RecordValues) is reported
// to the file's gathering, and so is an index that is not one of the menu's places (0 to
// the number of entries less one, each held once): the menu lays its entries out by it,
// and such an entry lies far off the row, or takes another's place.
class MenuData {
public:
    MenuData(const platform::io::XmlNode& data, com::kovra::errors::RejectedRecords& rejected);

    std::vector<std::shared_ptr<MenuButtonData>> buttons;

    // The position in buttons of the first entry opening that level; -1 when none does.
    std::int32_t getIndexByName(const std::string& name) const;
    void parseData(const platform::io::XmlNode& data, com::kovra::errors::RejectedRecords& rejected);

private:
    // `places` are the entries' index texts in file order, as buttons holds them before
    // the sort.
    void reportPlaces(const std::vector<std::string>& places, com::kovra::errors::RejectedRecords& rejected) const;
    static bool sortByIndex(const std::shared_ptr<MenuButtonData>& a, const std::shared_ptr<MenuButtonData>& b);
};

}  // namespace orvanta::data::menu
