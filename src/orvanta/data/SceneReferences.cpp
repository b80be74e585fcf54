/*
 * Follows the names in a level's records to what they refer to and reports those that lead
 * nowhere. One Check is built per level: it first gathers the inventory's item names, then walks
 * the entities in level order and last the camera positions. Items are looked up in that set, next
 * states in the entity itself, and listened names through the level. The walk changes no data and
 * goes on after a fault, so one pass reports them all.
 */
#include "orvanta/data/SceneReferences.h"

#include <optional>
#include <set>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/entity/BubbleData.h"
#include "orvanta/data/inventory/InventoryData.h"

namespace orvanta::data {

using com::kovra::errors::RejectedRecords;
using entity::EntityData;

namespace {

// Keeps references to the level, the inventory's file name and the gathering, so it must not
// outlive them. The item names are copied, and the inventory itself is not needed after
// construction.
class Check {
public:
    Check(const LevelData& level, const inventory::InventoryData& inventory, const std::string& inventoryFile,
          RejectedRecords& rejected)
        : level_(level), inventoryFile_(inventoryFile), rejected_(rejected) {
        // Has to run before any lookup: item() compares against this set alone. Two items of the
        // same name count as one here.
        for (const auto& item : inventory.items()) {
            if (item != nullptr) items_.insert(item->name);
        }
    }

    void entity(const EntityData& entity) {
        const std::string& name = entity.name();
        // An entity starts in a state it can be in: the glow changes none.
        if (const std::string start = entity.defaultState().value_or(""); !entity.sends(start)) {
            rejected_.report("entity " + name + " starts in " + start + ", a state it does not have");
        }
        // Unlike the default state above, a rule's missing state is passed over, while the items
        // the rule needs are still looked up.
        for (const auto& rule : entity.initialStates) {
            if (rule == nullptr) continue;
            // A rule without a state chooses nothing.
            if (const std::string state = rule->state.value_or(""); !state.empty() && !entity.sends(state)) {
                rejected_.report("entity " + name + " starts by a rule in " + state + ", a state it does not have");
            }
            for (const auto& item : rule->items) {
                // The loop variable hides the method of the same name, hence the "this->".
                if (item != nullptr) this->item("entity " + name + " has a start rule that needs", item->id);
            }
        }
        for (const auto& [id, state] : entity.states()) {
            if (state == nullptr) continue;
            const std::string where = "entity " + name + " in state " + id;
            for (const auto* stored : {&state->storedItemsInit, &state->storedItemsEnd}) {
                for (const auto& record : *stored) {
                    if (record != nullptr) item(where + " gives", record->item);
                }
            }
            for (const auto* used : {&state->usedItemsInit, &state->usedItemsEnd}) {
                for (const std::string& record : *used) item(where + " uses", record);
            }
            if (const auto& bubble = state->bubbleData()) {
                for (const auto& action : bubble->actions) {
                    if (action == nullptr) continue;
                    // A missing next state becomes the empty name, which is no hero reaction and
                    // so is reported, unless the entity has a state with an empty id.
                    const std::string next = action->nextState.value_or("");
                    if (!entity::BubbleData::isHeroReaction(next)) change(entity, where, next);
                    // Checked for hero reactions too: an action leading to "HeroNo" skips the
                    // state check but not this one.
                    if (action->item) item(where + " asks for", *action->item);
                }
            }
            for (const auto& action : state->onCompleteActions) {
                if (action == nullptr) continue;
                // Hero reactions get no exemption here: "HeroNo" is reported unless the entity has
                // a state of that name.
                change(entity, where, action->nextState.value_or(""));
                if (action->item) item(where + " asks for", *action->item);
            }
            for (const auto& listen : state->eventsToListen()) {
                if (listen == nullptr) continue;
                heard(where, *listen);
                change(entity, where, listen->nextState.value_or(""));
                if (listen->item) item(where + " asks for", *listen->item);
            }
        }
    }

    void camera() {
        // A position without an item applies whatever the player holds.
        for (const auto& position : level_.cameraData) {
            if (position != nullptr && position->item && !position->item->empty())
                item("a camera position of " + level_.level + " names", *position->item);
        }
    }

private:
    // The entity listened to must be there, and send what is listened for: a reaction to
    // a state it never comes to, or an event it never fires, never happens.
    void heard(const std::string& where, const entity::EntityListenEventData& listen) const {
        const EntityData* const heardFrom = listen.name ? level_.entityByName(*listen.name) : nullptr;
        if (heardFrom == nullptr) {
            rejected_.report(where + " listens to no entity: " + listen.name.value_or("null"));
            return;
        }
        // The name can be dereferenced because an entity is found only when a name was given.
        const std::string& name = *listen.name;
        if (const std::string type = listen.type.value_or(""); !heardFrom->isHeard(type)) {
            rejected_.report(where + " listens for " + type + " of " + name + ", which " + name +
                             " never comes to or sends");
        }
    }

    void change(const EntityData& entity, const std::string& where, const std::string& next) const {
        // Asks accepts() and not sends(), so "ShowGlow" passes as a change though it is reported
        // as a starting state.
        if (!entity.accepts(next)) {
            rejected_.report(where + " changes to " + next + ", a state it does not have");
        }
    }

    void item(const std::string& who, const std::string& name) const {
        if (!items_.contains(name)) {
            rejected_.report(who + " the item " + name + ", which the inventory " + inventoryFile_ + " lacks");
        }
    }

    const LevelData& level_;
    const std::string& inventoryFile_;
    RejectedRecords& rejected_;
    std::set<std::string, std::less<>> items_;
};

}  // namespace

void SceneReferences::report(const LevelData& level, const inventory::InventoryData& inventory,
                             const std::string& inventoryFile, RejectedRecords& rejected) {
    Check check(level, inventory, inventoryFile, rejected);
    for (const auto& entity : level.entities()) {
        if (entity != nullptr) check.entity(*entity);
    }
    // Comes after the entities, so a notice that quotes just the first reason names an entity's
    // fault before a camera's.
    check.camera();
}

}  // namespace orvanta::data
