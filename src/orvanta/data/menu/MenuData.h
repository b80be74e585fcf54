#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/data/menu/MenuButtonData.h"

namespace platform::io {
class XmlNode;
}

namespace orvanta::data::menu {

// The level-selection entries of "/mainMenu/menuData", sorted by their index; entries of
// equal index keep file order.
class MenuData {
public:
    explicit MenuData(const platform::io::XmlNode& data);

    std::vector<std::shared_ptr<MenuButtonData>> buttons;

    // The position in buttons of the first entry opening that level; -1 when none does.
    std::int32_t getIndexByName(const std::string& name) const;
    void parseData(const platform::io::XmlNode& data);

private:
    static bool sortByIndex(const std::shared_ptr<MenuButtonData>& a, const std::shared_ptr<MenuButtonData>& b);
};

}  // namespace orvanta::data::menu
