#pragma once

namespace com::kovra::errors {
class RejectedRecords;
}

namespace orvanta::data {
class ExtraData;
class LevelData;
}  // namespace orvanta::data

namespace orvanta::data::inventory {

class InventoryData;

// The names a place's inventory gives that must lead somewhere: the state a logic rule
// asks of an entity of the scene being played (an entity of another scene of the place is
// that scene's to check), and the extras, which the extras data must hold. A rule on a
// state the entity never comes to never holds, and an extra the extras data lacks is
// never counted: each is reported to the inventory's gathering `rejected`. Without the
// extras data (`extras` null or empty, told of as lost) the extras are not checked.
class InventoryReferences {
public:
    InventoryReferences() = delete;

    static void report(const InventoryData& inventory, const LevelData& scene, const ExtraData* extras,
                       com::kovra::errors::RejectedRecords& rejected);
};

}  // namespace orvanta::data::inventory
