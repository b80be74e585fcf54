#pragma once

#include <functional>
#include <string>

namespace com::kovra::errors {
class RejectedRecords;
}

namespace orvanta::data::menu {

class MenuData;

// The pictures the menu's data names for its entries, checked once the menu's library is
// in: an entry whose picture no library holds is not drawn and cannot be tapped, so its
// level and every one after it are out of reach; one without its locked picture is unseen
// until it opens (MenuButtonData names both). Each is reported to the menu data's
// gathering `rejected`.
class MenuReferences {
public:
    // Whether a loaded library holds the name.
    using Holds = std::function<bool(const std::string& name)>;

    MenuReferences() = delete;

    static void report(const MenuData& menu, const Holds& holds, com::kovra::errors::RejectedRecords& rejected);
};

}  // namespace orvanta::data::menu
