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
    // None when the header has fewer than five items.
    const std::optional<std::string>& defaultState() const { return defaultState_; }
    bool hasInitialStates() const { return hasInitialStates_; }
    // Whether the record text was read at all (an empty text is not).
    bool isParsed() const { return parsed_; }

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
