#pragma once

#include <memory>
#include <string>
#include <vector>

namespace com::kovra::errors {
class RejectedRecords;
}

namespace orvanta::data {
class ExtraData;
class LevelData;
}  // namespace orvanta::data

namespace orvanta::data::inventory {

class InventoryData;

// The names a place's inventory gives that must lead somewhere, checked once a place, as
// the inventory is read.
class InventoryReferences {
public:
    InventoryReferences() = delete;

    // What each logic rule asks of an entity: that one of the place's `scenes` has it (as
    // the scene's lookup finds it, the last of the name), in a scene where it can come to
    // the state asked for. A rule that asks what no scene can give never holds, and the
    // place cannot be completed: each is reported to the inventory's gathering `rejected`.
    // Unless `everySceneRead`, an entity no scene has is passed over: it may be in the
    // scene that could not be read.
    static void reportRules(const InventoryData& inventory, const std::vector<std::shared_ptr<const LevelData>>& scenes,
                            bool everySceneRead, com::kovra::errors::RejectedRecords& rejected);
    // The extras, which the extras data must hold: an extra it lacks is never counted, and
    // the game can no longer be played whole. Told for the inventory `file` as "the game
    // cannot be played without its extra X: its inventory F has a damaged record (the
    // extra X is not in the extras data[; and N more])". Without the extras data (`extras`
    // null or empty, told of as lost) the extras are not checked.
    static void tellExtras(const InventoryData& inventory, const ExtraData* extras, const std::string& file);
};

}  // namespace orvanta::data::inventory
