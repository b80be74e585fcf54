#pragma once

#include <string>

namespace com::kovra::errors {
class RejectedRecords;
}

namespace orvanta::data {

class LevelData;

namespace inventory {
class InventoryData;
}

// The names a scene's level file gives that must lead somewhere: the items of the place's
// inventory, the states of the entity itself, the entities listened to and the states
// and events listened for. The readers take any name, and one that leads nowhere is an
// item never given, a change that never happens: the scene cannot be finished, and play
// says nothing. Each is reported to the level file's gathering `rejected`, the inventory
// named as `inventoryFile`. A name the format allows to be empty is no fault.
class SceneReferences {
public:
    SceneReferences() = delete;

    static void report(const LevelData& level, const inventory::InventoryData& inventory,
                       const std::string& inventoryFile, com::kovra::errors::RejectedRecords& rejected);
};

}  // namespace orvanta::data
