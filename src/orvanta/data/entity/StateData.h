#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvanta/data/RecordValues.h"
#include "orvanta/data/entity/ActionItemData.h"
#include "orvanta/data/entity/BubbleData.h"
#include "orvanta/data/entity/ColliderData.h"
#include "orvanta/data/entity/EntityDispatchEventData.h"
#include "orvanta/data/entity/EntityListenEventData.h"
#include "orvanta/data/entity/GroundChangerData.h"
#include "orvanta/data/entity/InOutData.h"
#include "orvanta/data/entity/StoredItemsData.h"
#include "orvanta/data/sound/SoundEventData.h"

namespace com::kovra::utils {
class SplitViews;
}
namespace com::kovra::errors {
class RejectedRecords;
}

namespace orvanta::data::entity {

// One state of an entity: walk points, items stored and used, the view's animation and
// layer, the collider, the action bubble, the events listened to and fired, the sounds,
// the actions tried at the animation's end and a change of the hero's ground. Read from
// the eleven "#"-separated fields of one state section of an entity record.
class StateData {
public:
    static constexpr std::size_t kFieldCount = 11;

    StateData() = default;

    std::string id;
    bool hasEventsToDispatch = false;
    bool hasSoundsToDispatch = false;
    std::vector<std::shared_ptr<StoredItemsData>> storedItemsInit;
    std::vector<std::shared_ptr<StoredItemsData>> storedItemsEnd;
    bool hasStoredInit = false;
    bool hasStoredEnd = false;
    std::vector<std::string> usedItemsInit;
    std::vector<std::string> usedItemsEnd;
    bool hasUsedInit = false;
    bool hasUsedEnd = false;
    // The kinds of animationType: a library's vector clip, an animation rasterised from
    // one, a composite animation.
    static constexpr std::int32_t VECTOR = 0;
    static constexpr std::int32_t BITMAP = 1;
    static constexpr std::int32_t COMPOST = 2;
    std::int32_t animationType = VECTOR;
    // Sorted by i; equal indexes keep file order.
    std::vector<std::shared_ptr<ActionItemData>> onCompleteActions;
    bool hasOnCompleteActions = false;
    std::int32_t delay = 0;
    std::optional<std::string> extraClass;
    bool hasToRefreshHeroPos = false;

    const std::shared_ptr<ColliderData>& collider() const { return collider_; }
    const std::shared_ptr<BubbleData>& bubbleData() const { return bubbleData_; }
    const std::optional<std::string>& animation() const { return animation_; }
    std::int32_t layerId() const { return layerId_; }
    const std::vector<std::shared_ptr<EntityListenEventData>>& eventsToListen() const { return eventsToListen_; }
    // By frame number; at most one per frame.
    const std::map<std::int32_t, std::shared_ptr<EntityDispatchEventData>>& eventsToDispatch() const {
        return eventsToDispatch_;
    }
    const std::map<std::int32_t, std::shared_ptr<sound::SoundEventData>>& sounds() const { return sounds_; }
    const std::shared_ptr<InOutData>& enter() const { return enter_; }
    const std::shared_ptr<InOutData>& exit() const { return exit_; }
    const std::shared_ptr<GroundChangerData>& toGround() const { return toGround_; }

    // A record short of fields, or whose first field is short of items, and a number,
    // flag or numbered choice that is none (RecordValues), are reported to `rejected`, the
    // reports naming the state of `entity`; what is missing reads as empty, so the state
    // simply lacks those parts.
    void parseData(const std::vector<std::string>& stateArray, com::kovra::errors::RejectedRecords& rejected,
                   std::string_view entity = {});
    // The same, read from views of the record's fields.
    void parseData(const com::kovra::utils::SplitViews& fields, com::kovra::errors::RejectedRecords& rejected,
                   std::string_view entity = {});

private:
    void parseFields(const std::vector<std::string_view>& fields, com::kovra::errors::RejectedRecords& rejected,
                     std::string_view entity);
    void parseIdentity(std::string_view field, com::kovra::errors::RejectedRecords& rejected,
                       const RecordValues& values);
    void parseStoredItems(std::string_view field, const RecordValues& values);
    void parseUsedItems(std::string_view field, const RecordValues& values);
    void parseAnimation(std::string_view field, const RecordValues& values);
    void parseCollider(std::string_view field, const RecordValues& values);
    void parseBubble(std::string_view field, const RecordValues& values);
    void parseListenedEvents(std::string_view field, const RecordValues& values);
    void parseDispatchedEvents(std::string_view field, const RecordValues& values);
    void parseCompleteActions(std::string_view field, const RecordValues& values);
    void parseSounds(std::string_view field, const RecordValues& values);
    void parseGround(std::string_view field, const RecordValues& values);
    // `ordered`: the actions are sorted by their index, which is then read and checked.
    static std::shared_ptr<ActionItemData> actionOf(const com::kovra::utils::SplitViews& items,
                                                    const RecordValues& values, bool ordered);
    static bool sortByIndex(const std::shared_ptr<ActionItemData>& a, const std::shared_ptr<ActionItemData>& b);

    std::shared_ptr<ColliderData> collider_;
    std::shared_ptr<BubbleData> bubbleData_;
    std::optional<std::string> animation_;
    std::int32_t layerId_ = 0;
    std::vector<std::shared_ptr<EntityListenEventData>> eventsToListen_;
    std::map<std::int32_t, std::shared_ptr<EntityDispatchEventData>> eventsToDispatch_;
    std::map<std::int32_t, std::shared_ptr<sound::SoundEventData>> sounds_;
    std::shared_ptr<InOutData> enter_;
    std::shared_ptr<InOutData> exit_;
    std::shared_ptr<GroundChangerData> toGround_;
};

}  // namespace orvanta::data::entity
