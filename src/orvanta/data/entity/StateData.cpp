/*
 * Reads one state record into the state's fields. parseFields takes up to eleven fields by
 * position and hands each to its own parser, which cuts it into entries at "/" and items at ",",
 * counting from 1. Numbers, flags and choices go through one RecordValues, which knows the entity
 * and state to name and is told what a bad value costs. A fault is reported and reading goes on.
 * The lists are appended to and not cleared, so a state is meant to be parsed once.
 */
#include "orvanta/data/entity/StateData.h"

#include <algorithm>
#include <limits>

#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/utils/SplitViews.h"
#include "orvanta/data/RecordValues.h"
#include "platform/core/Convert.h"

namespace orvanta::data::entity {

using com::kovra::errors::RejectedRecords;
using com::kovra::utils::SplitViews;
using orvanta::data::sound::SoundEventData;

namespace {

using Cost = RecordValues::Cost;

// An index nothing reads is not checked; kept by the rule of a data file's numbers, it is
// 0 when it holds none.
std::int32_t unreadIndex(const SplitViews& items) {
    // Skips RecordValues on purpose: a bad index that nothing uses must not be reported as damage
    // to the scene.
    return platform::core::Convert::toWholeNumber(items.textOrEmpty(1)).value_or(0);
}

// The sound subsystem's action numbers.
constexpr std::int32_t kFade = 2;
constexpr std::int32_t kFadeStop = 3;
constexpr std::int32_t kVolume = 4;
constexpr std::int32_t kDistance = 5;
constexpr std::int32_t kFadePlayFrom0 = 6;
constexpr std::int32_t kPlaySync = 7;
constexpr std::int32_t kLastSoundAction = 7;

}  // namespace

// Takes an entry in the order index, next state, item, keep flag, while the constructor wants the
// item first. "2,Open,key,1" leads to Open and needs key. The item is passed on raw, since
// ActionItemData itself turns an empty text or "null" into none.
std::shared_ptr<ActionItemData> StateData::actionOf(const SplitViews& items, const RecordValues& values, bool ordered) {
    // A bubble's actions are taken by their place: nothing reads their index.
    const std::int32_t index = ordered ? values.integer(items.textOrEmpty(1)) : unreadIndex(items);
    return std::make_shared<ActionItemData>(items.text(3), items.text(2), values.flag(items.textOrEmpty(4)), index);
}

void StateData::parseData(const std::vector<std::string>& stateArray, RejectedRecords& rejected,
                          std::string_view entity) {
    // The views point into the caller's strings, which must stay alive until parsing ends; what
    // the state keeps is copied out of them.
    parseFields(std::vector<std::string_view>(stateArray.begin(), stateArray.end()), rejected, entity);
}

void StateData::parseData(const SplitViews& fields, RejectedRecords& rejected, std::string_view entity) {
    parseFields(fields.items(), rejected, entity);
}

void StateData::parseFields(const std::vector<std::string_view>& fields, RejectedRecords& rejected,
                            std::string_view entity) {
    // A field is read when it is not empty; a missing one is taken as empty.
    const auto field = [&fields](std::size_t position) {
        // Positions start at 1; 0 would pass this test and index before the first field.
        return position <= fields.size() ? fields[position - 1] : std::string_view();
    };
    // Read ahead of parseIdentity because the reports below, and the label given to RecordValues,
    // already need the state's name.
    const std::string name(SplitViews(field(1), ',').textOrEmpty(1));
    // A short record is still read: one with seven fields is reported, then fields 8 to 11 count
    // as empty.
    if (fields.size() < kFieldCount) rejected.report("state record with fewer than 11 fields: " + name);
    const RecordValues values(rejected,
                              (entity.empty() ? "" : "entity " + std::string(entity) + " in ") + "state " + name);
    // The one parser called even for an empty field, so that a record without an identity is
    // reported and not passed over.
    parseIdentity(field(1), rejected, values);
    if (!field(2).empty()) parseStoredItems(field(2), values);
    if (!field(3).empty()) parseUsedItems(field(3), values);
    if (!field(4).empty()) parseAnimation(field(4), values);
    if (!field(5).empty()) parseCollider(field(5), values);
    if (!field(6).empty()) parseBubble(field(6), values);
    if (!field(7).empty()) parseListenedEvents(field(7), values);
    // Cleared outside the test, so an empty field also leaves it false. The flags for stored and
    // used items are cleared inside their parsers instead, and an empty field does not touch them.
    hasEventsToDispatch = false;
    if (!field(8).empty()) parseDispatchedEvents(field(8), values);
    hasOnCompleteActions = false;
    if (!field(9).empty()) parseCompleteActions(field(9), values);
    hasSoundsToDispatch = false;
    if (!field(10).empty()) parseSounds(field(10), values);
    if (!field(11).empty()) parseGround(field(11), values);
}

void StateData::parseIdentity(std::string_view field, RejectedRecords& rejected, const RecordValues& values) {
    const SplitViews items(field, ',');
    id = items.textOrEmpty(1);
    // The first four items are expected even when empty; the fifth and sixth may be left out
    // without a report.
    if (items.size() < 4) rejected.report("state record with a short first field: " + id);
    hasToRefreshHeroPos = values.flag(items.textOrEmpty(2));
    if (!items.textOrEmpty(3).empty()) {
        const SplitViews parts(items.textOrEmpty(3), '/');
        // A direction left out is 1, decided here so that the empty text is never read as a
        // number: "120/2" is position 120 on ground 2, facing 1.
        const std::int32_t direction = parts.textOrEmpty(3).empty() ? 1 : values.integer(parts.textOrEmpty(3));
        enter_ = std::make_shared<InOutData>(values.integer(parts.textOrEmpty(1)), values.integer(parts.textOrEmpty(2)),
                                             direction, values.flag(parts.textOrEmpty(4)));
    }
    if (!items.textOrEmpty(4).empty()) {
        const SplitViews parts(items.textOrEmpty(4), '/');
        const std::int32_t direction = parts.textOrEmpty(3).empty() ? 1 : values.integer(parts.textOrEmpty(3));
        // Exit points have no hidden variant, so a fourth part is not read here.
        exit_ = std::make_shared<InOutData>(values.integer(parts.textOrEmpty(1)), values.integer(parts.textOrEmpty(2)),
                                            direction, false);
    }
    // Set only when given, because its mere presence makes EntityData::isHeard accept any event
    // name from the entity.
    if (!items.textOrEmpty(5).empty()) extraClass = items.textOrEmpty(5);
    if (!items.textOrEmpty(6).empty()) delay = values.integer(items.textOrEmpty(6));
}

void StateData::parseStoredItems(std::string_view field, const RecordValues& values) {
    hasStoredInit = false;
    hasStoredEnd = false;
    SplitViews::each(field, '/', [&](std::string_view entry) {
        const SplitViews items(entry, ',');
        auto stored =
            std::make_shared<StoredItemsData>(std::string(items.textOrEmpty(1)), values.flag(items.textOrEmpty(3)));
        // The second item picks the list; the third goes into the stored record. The list flags
        // are set along with the push, so they tell which list received entries.
        if (values.flag(items.textOrEmpty(2))) {
            storedItemsInit.push_back(std::move(stored));
            hasStoredInit = true;
        } else {
            storedItemsEnd.push_back(std::move(stored));
            hasStoredEnd = true;
        }
    });
}

void StateData::parseUsedItems(std::string_view field, const RecordValues& values) {
    hasUsedInit = false;
    hasUsedEnd = false;
    SplitViews::each(field, '/', [&](std::string_view entry) {
        const SplitViews items(entry, ',');
        // Unlike the stored items, "0" marks the entry.
        values.flag(items.textOrEmpty(2));
        // The flag read above serves only to report a malformed mark; its value is dropped.
        // "key,0/rope,1" puts key in the init list and rope in the end list, where anything other
        // than "0" goes.
        if (items.is(2, "0")) {
            usedItemsInit.emplace_back(items.textOrEmpty(1));
            hasUsedInit = true;
        } else {
            usedItemsEnd.emplace_back(items.textOrEmpty(1));
            hasUsedEnd = true;
        }
    });
}

void StateData::parseAnimation(std::string_view field, const RecordValues& values) {
    const SplitViews items(field, ',');
    animation_ = items.text(1);
    // The layer it is drawn in, among the scene's.
    layerId_ = values.integer(items.textOrEmpty(2), Cost::Look);
    // EntityData looks at this right after the parse to collect the animations of BITMAP states,
    // so it must be settled here.
    animationType = values.choice(items.textOrEmpty(3), COMPOST, "an animation kind");
}

void StateData::parseCollider(std::string_view field, const RecordValues& values) {
    const SplitViews items(field, ',');
    const auto integer = [&](std::size_t position) { return values.integer(items.textOrEmpty(position)); };
    // The file gives ground, initial, global start, length, and the second is set apart because
    // the constructor does not take it. "1,5,100,40" is ground 1, initial 5, initGlobal 100,
    // length 40.
    collider_ = std::make_shared<ColliderData>(integer(1), integer(3), integer(4));
    collider_->initial = integer(2);
    // Only a collider shared with another entity names one.
    if (items.textOrEmpty(5).empty()) return;
    // An id of 3 is dropped and colliderId stays 0; -3 is kept.
    if (const std::int32_t colliderId = integer(5); colliderId < 0) collider_->colliderId = colliderId;
}

void StateData::parseBubble(std::string_view field, const RecordValues& values) {
    // The first entry describes the bubble as x, y, rotation, kind, and the constructor takes kind
    // before rotation, hence item 4 ahead of item 3. "10,-40,90,1" is an UP bubble at offset 10,
    // -40 turned by 90. Once set, the bubble also makes EntityData treat a bad entity position as
    // breaking the scene.
    const SplitViews entries(field, '/');
    const SplitViews first(entries.textOrEmpty(1), ',');
    // Its place may put it out of reach; how it is turned is a look.
    bubbleData_ =
        std::make_shared<BubbleData>(values.integer(first.textOrEmpty(1)), values.integer(first.textOrEmpty(2)),
                                     values.choice(first.textOrEmpty(4), BubbleData::RIGHT, "a bubble kind"),
                                     values.integer(first.textOrEmpty(3), Cost::Look));
    // Starts at 2, past the bubble's own entry. A bubble with no further entries is kept with an
    // empty action list.
    for (std::size_t e = 2; e <= entries.size(); ++e) {
        bubbleData_->actions.push_back(actionOf(SplitViews(entries.textOrEmpty(e), ','), values, false));
    }
}

void StateData::parseListenedEvents(std::string_view field, const RecordValues& values) {
    SplitViews::each(field, '/', [&](std::string_view entry) {
        // The items are index, next state, entity, type, item, keep flag. With
        // "0,Open,door,Enter,key,1" the state goes to Open when door reports Enter, and needs key.
        // Reactions stay in file order.
        const SplitViews items(entry, ',');
        // Nothing reads a reaction's index.
        auto listened = std::make_shared<EntityListenEventData>(items.text(3), items.text(4), items.text(2),
                                                                values.flag(items.textOrEmpty(6)), unreadIndex(items));
        // Unlike an action's item, the text "null" names an item here.
        if (!items.textOrEmpty(5).empty()) listened->item = items.textOrEmpty(5);
        eventsToListen_.push_back(std::move(listened));
    });
}

void StateData::parseDispatchedEvents(std::string_view field, const RecordValues& values) {
    SplitViews::each(field, '/', [&](std::string_view entry) {
        const SplitViews items(entry, ',');
        hasEventsToDispatch = true;
        // Play reads these texts as numbers: one that is none leaves the hero as it was.
        if (items.is(2, EntityDispatchEventData::HERO_SPEED)) {
            // Called for its report alone: the number is dropped and the event keeps the text as
            // written.
            values.within(items.textOrEmpty(1), EntityDispatchEventData::LEAST_STEP,
                          std::numeric_limits<std::int32_t>::max(), "a forward step");
        } else if (items.is(2, EntityDispatchEventData::HERO_EVENT)) {
            values.integer(items.textOrEmpty(1));
        }
        const std::int32_t frame = values.integer(items.textOrEmpty(3));
        // Keyed by frame, so of two events on the same frame the later entry replaces the earlier.
        // The entry gives text, kind, frame, the reverse of the constructor: "Shake,Camera,12"
        // fires on frame 12.
        eventsToDispatch_[frame] = std::make_shared<EntityDispatchEventData>(frame, items.text(2), items.text(1));
    });
}

void StateData::parseCompleteActions(std::string_view field, const RecordValues& values) {
    SplitViews::each(field, '/', [&](std::string_view entry) {
        hasOnCompleteActions = true;
        // Here the index is checked, since it decides the order below.
        onCompleteActions.push_back(actionOf(SplitViews(entry, ','), values, true));
    });
    // The order compares with "<" only, never answering "equal": a stable sort keeps
    // equal indexes in file order, where an unstable one may not.
    std::stable_sort(onCompleteActions.begin(), onCompleteActions.end(), sortByIndex);
}

void StateData::parseSounds(std::string_view field, const RecordValues& values) {
    SplitViews::each(field, '/', [&](std::string_view entry) {
        const SplitViews items(entry, ',');
        hasSoundsToDispatch = true;
        // A bad number here costs the scene a sound, or a sound's volume or distance: play
        // goes on.
        const auto integer = [&](std::size_t position) {
            return values.integer(items.textOrEmpty(position), Cost::Sound);
        };
        // One left out is told as well, and stays none: a fade then ends on the type's own
        // volume, a volume event changes nothing.
        const auto volume = [&](std::size_t position) {
            // Read before the presence test, so that a missing volume is reported too; NaN then
            // marks it as not given, which 0 could not do, being a valid volume.
            const double read = values.numberWithin(items.textOrEmpty(position), 0, 1, "a volume", Cost::Sound);
            return items.has(position) ? read : std::numeric_limits<double>::quiet_NaN();
        };
        const std::int32_t action =
            values.choice(items.textOrEmpty(3), kLastSoundAction, "a sound action", Cost::Sound);
        auto sound = std::make_shared<SoundEventData>(integer(2), std::string(items.textOrEmpty(1)), action);
        // One sound per frame: a later entry on the same frame takes its place. The record is
        // shared, so what is set below still reaches the stored one.
        sounds_[sound->frame] = sound;
        if (!items.textOrEmpty(4).empty()) sound->item(items.text(4));
        // What items 5 and 6 mean depends on the action. For a fade, "25" and "0.5" are 25 frames
        // and a final volume of 0.5; for kDistance they are the spans along the two axes.
        if (action == kDistance) {
            // A span left out does not attenuate along its axis.
            if (!items.textOrEmpty(5).empty()) sound->disX = integer(5);
            if (!items.textOrEmpty(6).empty()) sound->disY = integer(6);
        } else if (action == kFade || action == kFadePlayFrom0 || action == kFadeStop) {
            sound->fadeFrames = integer(5);
            sound->fadeFinal = volume(6);
        } else if (action == kPlaySync) {
            if (!items.is(5, "null")) sound->syncTo = items.text(5);
            // The volume is optional for this action, so it is read only when present; calling
            // volume() regardless would report each entry that leaves it out.
            if (items.size() >= 6) sound->volumeModifier = volume(6);
        } else if (action == kVolume) {
            // "null" is an accepted way to give no volume and goes unreported, while an item left
            // out goes through volume() and is told.
            if (!items.is(5, "null")) sound->volumeModifier = volume(5);
        } else if (items.size() >= 5) {
            sound->volumeModifier = volume(5);
        }
    });
}

void StateData::parseGround(std::string_view field, const RecordValues& values) {
    const SplitViews items(field, ',');
    toGround_ = std::make_shared<GroundChangerData>(values.integer(items.textOrEmpty(1)));
    // "2" alone leaves the direction unset, so a reader can tell that none was given.
    if (items.has(2)) toGround_->toGroundDirection = items.text(2);
}

bool StateData::sortByIndex(const std::shared_ptr<ActionItemData>& a, const std::shared_ptr<ActionItemData>& b) {
    // Must stay a strict "<": with "<=" equal indexes would each come before the other, which
    // std::stable_sort does not allow.
    return a->i < b->i;
}

}  // namespace orvanta::data::entity
