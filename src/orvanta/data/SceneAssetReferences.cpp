/*
 * Checks that the animations and pictures a scene's records name are among the loaded assets, and
 * reports those that are not. reportAnimations goes through the states of the level's entities;
 * reportPictures first gathers the inventory pictures to look for, then checks each. Both ask the
 * caller's `Loaded` what is there and send their findings to `rejected` with a cost, changing
 * neither the level nor the inventory.
 */
#include "orvanta/data/SceneAssetReferences.h"

#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/entity/BubbleData.h"
#include "orvanta/data/entity/EntityDispatchEventData.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/data/inventory/InventoryData.h"

namespace orvanta::data {

using com::kovra::errors::RejectedRecords;
using entity::StateData;

namespace {
// The items the bubbles of the scene's states offer to use.
std::set<std::string, std::less<>> itemsInBubbles(const LevelData& level) {
    // A set, so an item offered by several bubbles is returned once, and the names come out
    // sorted, which keeps the order of later reports steady.
    std::set<std::string, std::less<>> items;
    for (const auto& entity : level.entities()) {
        if (entity == nullptr) continue;
        for (const auto& [id, state] : entity->states()) {
            if (state == nullptr || state->bubbleData() == nullptr) continue;
            for (const auto& action : state->bubbleData()->actions) {
                if (action != nullptr && action->item && !action->item->empty()) items.insert(*action->item);
            }
        }
    }
    return items;
}

// A state with no events, or with camera events alone, answers false; one event of another type is
// enough for true.
bool firesMoreThanTheCamera(const StateData& state) {
    for (const auto& [frame, event] : state.eventsToDispatch()) {
        if (event != nullptr && event->type != entity::EntityDispatchEventData::CAMERA) return true;
    }
    return false;
}
}  // namespace

void SceneAssetReferences::reportAnimations(const LevelData& level, const Loaded& loaded, RejectedRecords& rejected) {
    for (const auto& entity : level.entities()) {
        if (entity == nullptr) continue;
        for (const auto& [id, state] : entity->states()) {
            // A state without an animation shows nothing, as its record says.
            if (state == nullptr || !state->animation() || state->animation()->empty()) continue;
            const std::string& name = *state->animation();
            // Each animation type is looked for in its own store, so a clip of the same name does
            // not satisfy a bitmap state.
            const bool held = state->animationType == StateData::COMPOST  ? loaded.composite(name)
                              : state->animationType == StateData::BITMAP ? loaded.animatedBitmap(name)
                              : state->animationType == StateData::VECTOR ? loaded.clip(name)
                                                                          : true;  // its kind is the reader's report
            if (held) continue;
            const std::string holder = state->animationType == StateData::COMPOST ? "animation list" : "library";
            // Reported for each state, so two states showing the same lost animation give two
            // lines. A state with a camera event on frame 3 and another type on frame 10 costs
            // Breaks; with the camera event alone it costs Look.
            rejected.report(
                "entity " + entity->name() + " in state " + id + " shows " + name + ", which no " + holder + " holds",
                firesMoreThanTheCamera(*state) ? RejectedRecords::Cost::Breaks : RejectedRecords::Cost::Look);
        }
    }
}

void SceneAssetReferences::reportPictures(const LevelData& level, const inventory::InventoryData& inventory,
                                          const Loaded& loaded, RejectedRecords& rejected) {
    // Each picture once, with the item that asks for it first.
    std::vector<std::pair<std::string, std::string>> asked;
    // `named` only filters repeats; `asked` keeps the order of asking and the item, which the set
    // could not.
    std::set<std::string, std::less<>> named;
    const auto ask = [&](const inventory::InventoryItemsData& item, const std::optional<std::string>& picture) {
        // insert() gives false for a picture already named: if items A and B both ask for "key",
        // only the pair of A and "key" is kept, and the report names A. An absent picture is
        // skipped.
        if (picture && named.insert(*picture).second) asked.emplace_back(item.name, *picture);
    };
    for (const auto& item : inventory.items()) {
        if (item == nullptr) continue;
        ask(*item, item->barPicture());
        // A logic item never flies in: it is held by its rule, not given.
        if (!item->hasLogic) ask(*item, item->bigPicture());
    }
    // Bubble pictures are asked for after the inventory's own, so a picture shared with a bar is
    // reported under the bar's item.
    for (const std::string& name : itemsInBubbles(level)) {
        // An item name the inventory does not know has no record to take a picture from, and is
        // passed over here.
        if (const auto* item = inventory.itemByName(name)) ask(*item, item->bubblePicture());
    }
    for (const auto& [item, picture] : asked) {
        // Pictures are looked for among the clips alone.
        if (!loaded.clip(picture)) {
            rejected.report("the item " + item + " has no picture " + picture + " in any library",
                            RejectedRecords::Cost::Look);
        }
    }
}

}  // namespace orvanta::data
