#include "orvanta/data/entity/StateData.h"

#include <algorithm>

#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/utils/SplitViews.h"

namespace orvanta::data::entity {

using com::kovra::errors::RejectedRecords;
using com::kovra::utils::SplitViews;
using orvanta::data::sound::SoundEventData;

namespace {

// The sound subsystem's action numbers.
constexpr double kFade = 2;
constexpr double kFadeStop = 3;
constexpr double kVolume = 4;
constexpr double kDistance = 5;
constexpr double kFadePlayFrom0 = 6;
constexpr double kPlaySync = 7;

std::shared_ptr<ActionItemData> actionOf(const SplitViews& items) {
    return std::make_shared<ActionItemData>(items.text(3), items.text(2), items.is(4, "1"), items.integer(1));
}

}  // namespace

void StateData::parseData(const std::vector<std::string>& stateArray) {
    parseFields(std::vector<std::string_view>(stateArray.begin(), stateArray.end()));
}

void StateData::parseData(const SplitViews& fields) { parseFields(fields.items()); }

void StateData::parseFields(const std::vector<std::string_view>& fields) {
    // A field is read when it is not empty; a missing one is taken as empty.
    const auto field = [&fields](std::size_t position) {
        return position <= fields.size() ? fields[position - 1] : std::string_view();
    };
    if (fields.size() < kFieldCount) {
        RejectedRecords::report("state record with fewer than 11 fields: " +
                                std::string(SplitViews(field(1), ',').textOrEmpty(1)));
    }
    parseIdentity(field(1));
    if (!field(2).empty()) parseStoredItems(field(2));
    if (!field(3).empty()) parseUsedItems(field(3));
    if (!field(4).empty()) parseAnimation(field(4));
    if (!field(5).empty()) parseCollider(field(5));
    if (!field(6).empty()) parseBubble(field(6));
    if (!field(7).empty()) parseListenedEvents(field(7));
    hasEventsToDispatch = false;
    if (!field(8).empty()) parseDispatchedEvents(field(8));
    hasOnCompleteActions = false;
    if (!field(9).empty()) parseCompleteActions(field(9));
    hasSoundsToDispatch = false;
    if (!field(10).empty()) parseSounds(field(10));
    if (!field(11).empty()) parseGround(field(11));
}

void StateData::parseIdentity(std::string_view field) {
    const SplitViews items(field, ',');
    id = items.textOrEmpty(1);
    if (items.size() < 4) RejectedRecords::report("state record with a short first field: " + id);
    hasToRefreshHeroPos = items.is(2, "1");
    if (!items.textOrEmpty(3).empty()) {
        const SplitViews parts(items.textOrEmpty(3), '/');
        const std::int32_t direction = parts.textOrEmpty(3).empty() ? 1 : parts.integer(3);
        enter_ = std::make_shared<InOutData>(parts.integer(1), parts.integer(2), direction, parts.is(4, "1"));
    }
    if (!items.textOrEmpty(4).empty()) {
        const SplitViews parts(items.textOrEmpty(4), '/');
        const std::int32_t direction = parts.textOrEmpty(3).empty() ? 1 : parts.integer(3);
        exit_ = std::make_shared<InOutData>(parts.integer(1), parts.integer(2), direction, false);
    }
    if (!items.textOrEmpty(5).empty()) extraClass = items.textOrEmpty(5);
    if (!items.textOrEmpty(6).empty()) delay = items.integer(6);
}

void StateData::parseStoredItems(std::string_view field) {
    hasStoredInit = false;
    hasStoredEnd = false;
    SplitViews::each(field, '/', [&](std::string_view entry) {
        const SplitViews items(entry, ',');
        auto stored = std::make_shared<StoredItemsData>(std::string(items.textOrEmpty(1)), items.is(3, "1"));
        if (items.is(2, "1")) {
            storedItemsInit.push_back(std::move(stored));
            hasStoredInit = true;
        } else {
            storedItemsEnd.push_back(std::move(stored));
            hasStoredEnd = true;
        }
    });
}

void StateData::parseUsedItems(std::string_view field) {
    hasUsedInit = false;
    hasUsedEnd = false;
    SplitViews::each(field, '/', [&](std::string_view entry) {
        const SplitViews items(entry, ',');
        // Unlike the stored items, "0" marks the entry.
        if (items.is(2, "0")) {
            usedItemsInit.emplace_back(items.textOrEmpty(1));
            hasUsedInit = true;
        } else {
            usedItemsEnd.emplace_back(items.textOrEmpty(1));
            hasUsedEnd = true;
        }
    });
}

void StateData::parseAnimation(std::string_view field) {
    const SplitViews items(field, ',');
    animation_ = items.text(1);
    layerId_ = items.integer(2);
    animationType = items.integer(3);
}

void StateData::parseCollider(std::string_view field) {
    const SplitViews items(field, ',');
    collider_ = std::make_shared<ColliderData>(items.integer(1), items.integer(3), items.integer(4));
    collider_->initial = items.integer(2);
    if (const std::int32_t colliderId = items.integer(5); colliderId < 0) collider_->colliderId = colliderId;
}

void StateData::parseBubble(std::string_view field) {
    const SplitViews entries(field, '/');
    const SplitViews first(entries.textOrEmpty(1), ',');
    bubbleData_ = std::make_shared<BubbleData>(first.integer(1), first.integer(2), first.integer(4), first.integer(3));
    for (std::size_t e = 2; e <= entries.size(); ++e) {
        bubbleData_->actions.push_back(actionOf(SplitViews(entries.textOrEmpty(e), ',')));
    }
}

void StateData::parseListenedEvents(std::string_view field) {
    SplitViews::each(field, '/', [&](std::string_view entry) {
        const SplitViews items(entry, ',');
        auto listened = std::make_shared<EntityListenEventData>(items.text(3), items.text(4), items.text(2),
                                                                items.is(6, "1"), items.integer(1));
        // Unlike an action's item, the text "null" names an item here.
        if (!items.textOrEmpty(5).empty()) listened->item = items.textOrEmpty(5);
        eventsToListen_.push_back(std::move(listened));
    });
}

void StateData::parseDispatchedEvents(std::string_view field) {
    SplitViews::each(field, '/', [&](std::string_view entry) {
        const SplitViews items(entry, ',');
        hasEventsToDispatch = true;
        const std::int32_t frame = items.integer(3);
        eventsToDispatch_[frame] = std::make_shared<EntityDispatchEventData>(frame, items.text(2), items.text(1));
    });
}

void StateData::parseCompleteActions(std::string_view field) {
    SplitViews::each(field, '/', [&](std::string_view entry) {
        hasOnCompleteActions = true;
        onCompleteActions.push_back(actionOf(SplitViews(entry, ',')));
    });
    // The order compares with "<" only, never answering "equal": a stable sort keeps
    // equal indexes in file order, where an unstable one may not.
    std::stable_sort(onCompleteActions.begin(), onCompleteActions.end(), sortByIndex);
}

void StateData::parseSounds(std::string_view field) {
    SplitViews::each(field, '/', [&](std::string_view entry) {
        const SplitViews items(entry, ',');
        hasSoundsToDispatch = true;
        auto sound =
            std::make_shared<SoundEventData>(items.integer(2), std::string(items.textOrEmpty(1)), items.integer(3));
        sounds_[sound->frame] = sound;
        if (!items.textOrEmpty(4).empty()) sound->item(items.text(4));
        const double action = items.number(3);
        if (action == kDistance) {
            sound->disX = items.integer(5);
            sound->disY = items.integer(6);
        } else if (action == kFade || action == kFadePlayFrom0 || action == kFadeStop) {
            sound->fadeFrames = items.integer(5);
            sound->fadeFinal = items.number(6);
        } else if (action == kPlaySync) {
            if (!items.is(5, "null")) sound->syncTo = items.text(5);
            if (items.size() >= 6) sound->volumeModifier = items.number(6);
        } else if (action == kVolume) {
            if (!items.is(5, "null")) sound->volumeModifier = items.number(5);
        } else if (items.size() >= 5) {
            sound->volumeModifier = items.number(5);
        }
    });
}

void StateData::parseGround(std::string_view field) {
    const SplitViews items(field, ',');
    toGround_ = std::make_shared<GroundChangerData>(items.integer(1));
    if (items.has(2)) toGround_->toGroundDirection = items.text(2);
}

bool StateData::sortByIndex(const std::shared_ptr<ActionItemData>& a, const std::shared_ptr<ActionItemData>& b) {
    return a->i < b->i;
}

}  // namespace orvanta::data::entity
