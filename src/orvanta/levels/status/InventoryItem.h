#pragma once

#include <optional>
#include <string>

namespace orvanta::data::inventory {
class InventoryItemsData;
}

namespace orvanta::levels::status {

// One item of the place's inventory: EMPTY, PICKED or USED. Its picture and whether it
// is an extra are read from its entry of the running level's inventory data.
class InventoryItem {
public:
    static constexpr int EMPTY = 0;
    static constexpr int PICKED = 1;
    static constexpr int USED = 2;
    static constexpr int ENUM_ID = 3;

    InventoryItem(int idx, std::string name);
    virtual ~InventoryItem() = default;

    // The item's entry in the running place's inventory data, which names its pictures;
    // null without one.
    const data::inventory::InventoryItemsData* definition() const;
    virtual std::optional<std::string> asset() const;
    virtual bool isExtra() const;
    virtual void picked();
    virtual void used();
    virtual bool isPicked() const;
    int status() const { return status_; }

    int idx;
    std::string name;
    bool hasLogic = false;

protected:
    int status_ = EMPTY;
};

}  // namespace orvanta::levels::status
