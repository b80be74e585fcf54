#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Signal.h"

namespace orvanta::data::entity {
class StoredItemsData;
}

namespace orvanta::levels::status {

class IExtrasStatus;
class InventoryItem;

// The run-time inventory of the place being played: one item per entry of the level's
// inventory data, the ordinary items picked in pick order, the extras picked here, and
// the signals the in-level panels listen to.
class InventoryStatus {
public:
    InventoryStatus();
    InventoryStatus(const InventoryStatus&) = delete;
    InventoryStatus& operator=(const InventoryStatus&) = delete;

    const std::map<std::string, std::shared_ptr<InventoryItem>>& allItems() const;
    const std::vector<std::string>& itemsPicked() const { return itemsPicked_; }
    // Uninitialised again; every listener removed.
    void dispose();
    // Hands the extras picked here to the saved-game status.
    void saveExtras(IExtrasStatus& status);
    // Builds the table from the running level's inventory data (an empty table, after a
    // report, when there is none).
    void init();
    // Reported and ignored before init().
    void addItem(int id, const std::string& name, bool isPicked, bool hasLogic = false,
                 const std::optional<std::string>& logic = std::nullopt);
    // Null for an id the table lacks.
    std::shared_ptr<InventoryItem> getItem(const std::string& id) const;
    // "Item non existent" for an id the table lacks.
    void pickItem(const data::entity::StoredItemsData& storeItem);
    // An id the table lacks is reported; nothing is used and nothing signalled.
    void usedItem(const std::string& id);
    // An id the table lacks answers false, and is reported once a scene: behaviours ask
    // every frame.
    bool isPicked(const std::string& id) const;
    // A scene of the place begins: an unknown id asked about is reported again, once.
    void newScene() { unknownReported_.clear(); }
    bool isInventoryInitialized() const { return inventory_.has_value(); }

    std::unique_ptr<platform::core::Signal<const std::string&>> hasExtra;
    std::unique_ptr<platform::core::Signal<>> hasFinal;
    // The id of a shown pick, or empty for a pick not shown and for any use.
    std::unique_ptr<platform::core::Signal<const std::string&>> hasItem;
    int extrasNumber = 0;
    std::vector<std::string> extrasStored;

private:
    void clearItem(const std::string& id);

    std::optional<std::map<std::string, std::shared_ptr<InventoryItem>>> inventory_;
    std::vector<std::string> itemsPicked_;
    // The unknown ids isPicked has reported in this scene.
    mutable std::set<std::string> unknownReported_;
};

}  // namespace orvanta::levels::status
