#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvanta/data/entity/EntityInitialStateData.h"
#include "orvanta/data/entity/StateData.h"

namespace com::kovra::errors {
class RejectedRecords;
}

namespace orvanta::data::entity {

// One object of a scene, read from its compact record: sections separated by "%", the
// header "name,x,y,angle,defaultState", the initial-state rules, then one section per
// state.
class EntityData {
public:
    // What every entity takes besides its own states: leaving play, and its glow shown or
    // hidden. The glow is no state: the entity stays in the one it is in, and nobody hears
    // of it.
    static constexpr const char* DISPOSE = "Dispose";
    static constexpr const char* SHOW_GLOW = "ShowGlow";
    static constexpr const char* HIDE_GLOW = "HideGlow";
    // What the hero does at an entity, which the others hear of it: it comes in, goes out,
    // taps the bubble.
    static constexpr const char* HERO_ENTER = "Enter";
    static constexpr const char* HERO_EXIT = "Exit";
    static constexpr const char* HERO_BUBBLE = "Bubble";

    // An empty text leaves the record empty. A record whose header is empty is reported
    // to `rejected` and read on, with no name and position 0, as are its numbers and
    // flags that are none (RecordValues) and its states' faults.
    EntityData(std::string_view data, com::kovra::errors::RejectedRecords& rejected);

    // The index in the scene's entity list.
    std::int32_t id = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t angle = 0;
    // Sorted by priority, equal priorities in file order; meaningful when
    // hasInitialStates().
    std::vector<std::shared_ptr<EntityInitialStateData>> initialStates;
    // The animations of the states of the rasterised kind, in state order, one per state.
    std::vector<std::string> bitmapAnimations;

    const std::string& name() const { return name_; }
    const std::map<std::string, std::shared_ptr<StateData>>& states() const { return states_; }
    // The record of the state `id`; null when it has none.
    std::shared_ptr<StateData> state(const std::string& id) const;
    // The ids of its states, in the order states() holds them.
    std::vector<std::string> stateIds() const;
    // None when the header has fewer than five items.
    const std::optional<std::string>& defaultState() const { return defaultState_; }
    bool hasInitialStates() const { return hasInitialStates_; }
    // Whether the record text was read at all (an empty text is not).
    bool isParsed() const { return parsed_; }

    // A change the entity takes: one of its states, leaving play, its glow shown or hidden.
    bool accepts(std::string_view state) const;
    // A state the entity can be in, whose coming the others hear: one of its states or
    // leaving play. Not the glow, which changes no state.
    bool sends(std::string_view state) const;
    // What a listener can hear of the entity: a state it comes to (sends), what the hero
    // does at it or an event one of its states fires. An entity one of whose states has a
    // behaviour of its own may send anything, and everything counts as heard of it.
    bool isHeard(std::string_view type) const;

private:
    void parseData(std::string_view data, com::kovra::errors::RejectedRecords& rejected);
    static bool sortByPriority(const std::shared_ptr<EntityInitialStateData>& a,
                               const std::shared_ptr<EntityInitialStateData>& b);

    std::string name_;
    std::map<std::string, std::shared_ptr<StateData>> states_;
    std::optional<std::string> defaultState_;
    bool hasInitialStates_ = false;
    bool parsed_ = false;
};

}  // namespace orvanta::data::entity
