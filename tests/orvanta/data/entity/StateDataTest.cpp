/*
 * Checks how the fields of one state record become a StateData. Within a field, slashes part the
 * entries and commas the items of an entry, and what an item means depends on the field. Most
 * tests fill a few fields through stateWith(), which counts them from 1 and leaves the others
 * empty; an empty field must give a null pointer, an empty optional or an unset flag. The last
 * test calls parseData() itself, because it needs records that are too short. Messages are caught
 * only by an ErrorCapture made before the parse.
 */
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/entity/ActionItemData.h"
#include "orvanta/data/entity/ColliderData.h"
#include "orvanta/data/entity/EntityDispatchEventData.h"
#include "orvanta/data/entity/GroundChangerData.h"
#include "orvanta/data/entity/InOutData.h"
#include "orvanta/data/entity/IndexData.h"
#include "orvanta/data/entity/StateData.h"
#include "platform/core/ErrorHook.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::entity::ActionItemData;
using orvanta::data::entity::BubbleData;
using orvanta::data::entity::ColliderData;
using orvanta::data::entity::EntityDispatchEventData;
using orvanta::data::entity::GroundChangerData;
using orvanta::data::entity::IndexData;
using orvanta::data::entity::InOutData;
using orvanta::data::entity::StateData;
using platform::core::ErrorCapture;

// A state with the given fields (counted from 1) and the others empty.
StateData stateWith(const std::map<std::size_t, std::string>& given) {
    // Positions must lie between 1 and 11, since each is lowered by one to index this vector.
    std::vector<std::string> fields(11);
    // A first field with too few items is reported, so the default carries all its commas; a given
    // field 1 replaces it.
    fields[0] = "s,0,,,,";
    for (const auto& [position, text] : given) fields[position - 1] = text;
    StateData state;
    com::kovra::errors::RejectedRecords rejected;
    state.parseData(fields, rejected);
    return state;
}

TEST(StateDataTest, TheFirstFieldGivesIdWalkPointsBehaviourAndDelay) {
    ErrorCapture errors;
    // The first walk point reads as position 120, ground 2, direction -1 and a set noWalk flag.
    // The second stops after its ground, so its direction falls back to 1.
    const StateData open = stateWith({{1, "open,1,120/2/-1/1,300/2,,5"}});
    EXPECT_EQ(open.id, "open");
    EXPECT_TRUE(open.hasToRefreshHeroPos);
    ASSERT_NE(open.enter(), nullptr);
    const InOutData& entry = *open.enter();
    EXPECT_EQ(entry.position, 120);
    EXPECT_EQ(entry.ground, 2);
    EXPECT_EQ(entry.direction, -1);
    EXPECT_TRUE(entry.noWalk);
    ASSERT_NE(open.exit(), nullptr);
    const InOutData& exitPoint = *open.exit();
    EXPECT_EQ(exitPoint.position, 300);
    EXPECT_EQ(exitPoint.direction, 1);
    EXPECT_FALSE(exitPoint.noWalk);
    EXPECT_FALSE(open.extraClass.has_value());
    EXPECT_EQ(open.delay, 5);

    const StateData idle = stateWith({{1, "idle,0,,,,"}});
    EXPECT_FALSE(idle.hasToRefreshHeroPos);
    EXPECT_EQ(idle.enter(), nullptr);
    EXPECT_EQ(idle.exit(), nullptr);
    EXPECT_FALSE(idle.extraClass.has_value());
    // An empty delay reads as 0 without a message, unlike the numbers left out of an entity's
    // header.
    EXPECT_EQ(idle.delay, 0);

    // This has to come before the next record, whose bad flag adds a message to the same capture.
    EXPECT_TRUE(errors.empty());

    // An exit point ignores a fourth part; a behaviour is named by item 5. A flag that is
    // neither 0 nor 1 reads as unset, and is reported.
    const StateData lift = stateWith({{1, "lift,true,,5/1//1,Lift"}});
    EXPECT_FALSE(lift.hasToRefreshHeroPos);
    // The third part of 5/1//1 is empty, so the direction is the default 1 and not the 1 that
    // follows it.
    EXPECT_EQ(lift.exit()->direction, 1);
    EXPECT_FALSE(lift.exit()->noWalk);
    EXPECT_EQ(lift.extraClass, "Lift");
    EXPECT_EQ(errors.messages(), std::vector<std::string>{"state lift: \"true\" is not a flag (0 or 1)"});
}

TEST(StateDataTest, ItemsStoredAndUsedGoToTheirLists) {
    // The flag after the item name picks the list, and it works the opposite way round in the two
    // fields. For stored items 1 means init and 0 means end, so key goes to init and coin to end;
    // for used items 0 means init and 1 means end, so key goes to init and rope to end. A third
    // item sets show, which stays false when left out.
    const StateData state = stateWith({{2, "key,1,1/coin,0"}, {3, "key,0/rope,1"}});
    ASSERT_EQ(state.storedItemsInit.size(), 1u);
    EXPECT_EQ(state.storedItemsInit[0]->item, "key");
    EXPECT_TRUE(state.storedItemsInit[0]->show);
    ASSERT_EQ(state.storedItemsEnd.size(), 1u);
    EXPECT_EQ(state.storedItemsEnd[0]->item, "coin");
    EXPECT_FALSE(state.storedItemsEnd[0]->show);
    EXPECT_TRUE(state.hasStoredInit);
    EXPECT_TRUE(state.hasStoredEnd);
    EXPECT_EQ(state.usedItemsInit, std::vector<std::string>{"key"});
    EXPECT_EQ(state.usedItemsEnd, std::vector<std::string>{"rope"});
    EXPECT_TRUE(state.hasUsedInit);
    EXPECT_TRUE(state.hasUsedEnd);

    const StateData none = stateWith({});
    EXPECT_FALSE(none.hasStoredInit || none.hasStoredEnd || none.hasUsedInit || none.hasUsedEnd);
}

TEST(StateDataTest, AnimationAndCollider) {
    struct Case {
        std::string collider;
        int colliderId;
    };
    // The optional fifth item is the collider id. Of the values tried, -2 is kept, while 7 is
    // turned into 0, the same as leaving the item out.
    for (const Case& c : std::vector<Case>{{"3,10,410,40", 0}, {"3,10,410,40,-2", -2}, {"3,10,410,40,7", 0}}) {
        const StateData state = stateWith({{4, "lampOn,3,1"}, {5, c.collider}});
        EXPECT_EQ(state.animation(), "lampOn");
        EXPECT_EQ(state.layerId(), 3);
        EXPECT_EQ(state.animationType, 1);
        ASSERT_NE(state.collider(), nullptr);
        const ColliderData& collider = *state.collider();
        EXPECT_EQ(collider.ground, 3);
        EXPECT_EQ(collider.initial, 10);
        EXPECT_EQ(collider.initGlobal, 410);
        EXPECT_EQ(collider.length, 40);
        EXPECT_EQ(collider.colliderId, c.colliderId) << c.collider;
    }
    const StateData plain = stateWith({});
    EXPECT_FALSE(plain.animation().has_value());
    EXPECT_EQ(plain.collider(), nullptr);
}

TEST(StateDataTest, TheBubbleKeepsItsActionsInFileOrder) {
    // The first entry places the bubble and gives its type, here 2 for DOWN; the entries after it
    // are actions. Their indexes run 1, 0, 3, 4 and stay so, whereas completion actions are
    // sorted.
    const StateData state = stateWith({{6, "50,-80,15,2/1,Open,key,0/0,Look,null,1/3,Push,,1/4"}});
    const auto& bubble = state.bubbleData();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->x, 50);
    EXPECT_EQ(bubble->y, -80);
    EXPECT_EQ(bubble->rotation, 15);
    EXPECT_EQ(bubble->type, BubbleData::DOWN);
    ASSERT_EQ(bubble->actions.size(), 4u);
    const ActionItemData& open = *bubble->actions[0];
    EXPECT_EQ(open.i, 1);
    EXPECT_EQ(open.nextState, "Open");
    EXPECT_EQ(open.item, "key");
    EXPECT_FALSE(open.isKept);
    EXPECT_EQ(bubble->actions[1]->i, 0);
    // In an action the word null means no item, just as an empty text does.
    EXPECT_FALSE(bubble->actions[1]->item.has_value());
    EXPECT_TRUE(bubble->actions[1]->isKept);
    EXPECT_FALSE(bubble->actions[2]->item.has_value());
    // An action cut short: no next state, no item, not kept.
    EXPECT_FALSE(bubble->actions[3]->nextState.has_value());
    EXPECT_FALSE(bubble->actions[3]->item.has_value());
    EXPECT_FALSE(bubble->actions[3]->isKept);
    EXPECT_TRUE(bubble->hasActions());
    // A field with only the first entry still makes a bubble, so a bubble that is not null may
    // have no actions.
    EXPECT_FALSE(stateWith({{6, "0,0,0,0"}}).bubbleData()->hasActions());
}

TEST(StateDataTest, ListenedAndDispatchedEvents) {
    const StateData state = stateWith({{7, "2,Open,lever,Down,null,1/0,Shut,door,Closed"},
                                       {8, "Shake,Camera,12/medal,AchievementsEvt,12/next,Level,30"}});
    const auto& listened = state.eventsToListen();
    // Listened events keep file order too: index 2 stays ahead of index 0.
    ASSERT_EQ(listened.size(), 2u);
    EXPECT_EQ(listened[0]->i, 2);
    EXPECT_EQ(listened[0]->nextState, "Open");
    EXPECT_EQ(listened[0]->name, "lever");
    EXPECT_EQ(listened[0]->type, "Down");
    // "null" names an item here, unlike in an action.
    EXPECT_EQ(listened[0]->item, "null");
    EXPECT_TRUE(listened[0]->isKept);
    EXPECT_FALSE(listened[1]->item.has_value());
    EXPECT_FALSE(listened[1]->isKept);

    EXPECT_TRUE(state.hasEventsToDispatch);
    // Three entries leave two events because the map is keyed by frame. Shake and medal both name
    // frame 12, and the later one, medal, replaces the earlier.
    ASSERT_EQ(state.eventsToDispatch().size(), 2u);
    const EntityDispatchEventData& at12 = *state.eventsToDispatch().at(12);
    EXPECT_EQ(at12.type, "AchievementsEvt");
    EXPECT_EQ(at12.event, "medal");
    EXPECT_EQ(state.eventsToDispatch().at(30)->type, "Level");

    // Here Shake has its frame to itself, which shows that the entry above was lost to the shared
    // frame and not to its type.
    const StateData camera = stateWith({{8, "Shake,Camera,4"}});
    EXPECT_EQ(camera.eventsToDispatch().at(4)->type, "Camera");
    EXPECT_EQ(camera.eventsToDispatch().at(4)->event, "Shake");
    EXPECT_FALSE(stateWith({}).hasEventsToDispatch);
}

TEST(StateDataTest, CompletionActionsAreSortedByIndexKeepingFileOrderOnTies) {
    // B1, B2 and B3 share index 1, so only a stable sort is sure to give the order expected below.
    const StateData state = stateWith({{9, "2,C,,0/0,A,,0/1,B1,,0/1,B2,,0/1,B3,,0"}});
    EXPECT_TRUE(state.hasOnCompleteActions);
    std::vector<std::string> order;
    std::vector<int> indexes;
    for (const auto& action : state.onCompleteActions) {
        order.push_back(action->nextState.value_or("?"));
        indexes.push_back(static_cast<const IndexData&>(*action).i);
    }
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 1, 1, 2}));
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B1", "B2", "B3", "C"}));
    EXPECT_FALSE(stateWith({}).hasOnCompleteActions);
}

TEST(StateDataTest, GroundChange) {
    const StateData plain = stateWith({{11, "4"}});
    ASSERT_NE(plain.toGround(), nullptr);
    const GroundChangerData& change = *plain.toGround();
    EXPECT_EQ(change.toGround, 4);
    EXPECT_FALSE(change.toGroundDirection.has_value());
    // The direction stays text here, while the direction of a walk point is a number. Without a
    // second item it has no value.
    EXPECT_EQ(stateWith({{11, "4,-1"}}).toGround()->toGroundDirection, "-1");
    EXPECT_EQ(stateWith({}).toGround(), nullptr);
}

TEST(StateDataTest, SoundEventsByAction) {
    struct Case {
        std::string entry;
        int frame;
        int action;
        double volumeModifier;
        std::optional<std::string> item;
    };
    // The fifth item depends on the action. For 0, 4 and 9 it is the volume modifier, but for 7 it
    // is the sound to sync to, and the volume moves to the sixth item: drums with null and 0.8
    // gives 0.8. Without a volume the modifier is -1 in these cases.
    const std::vector<Case> cases{
        {"steps,10,0", 10, 0, -1, std::nullopt},      {"steps,10,0,,0.5", 10, 0, 0.5, std::nullopt},
        {"bell,5,4,key,null", 5, 4, -1, "key"},       {"bell,5,4,,0.3", 5, 4, 0.3, std::nullopt},
        {"drums,1,7,,music", 1, 7, -1, std::nullopt}, {"drums,1,7,,null,0.8", 1, 7, 0.8, std::nullopt},
        {"odd,2,9,,0.7", 2, 9, 0.7, std::nullopt},
    };
    for (const auto& c : cases) {
        const StateData state = stateWith({{10, c.entry}});
        EXPECT_TRUE(state.hasSoundsToDispatch) << c.entry;
        ASSERT_EQ(state.sounds().size(), 1u) << c.entry;
        const auto& sound = *state.sounds().begin()->second;
        EXPECT_EQ(sound.frame, c.frame) << c.entry;
        EXPECT_EQ(sound.action, c.action) << c.entry;
        EXPECT_EQ(sound.volumeModifier, c.volumeModifier) << c.entry;
        // The fourth item names an inventory item only when it is not empty, and hasItem has to
        // agree with it.
        EXPECT_EQ(sound.item(), c.item) << c.entry;
        EXPECT_EQ(sound.hasItem, c.item.has_value()) << c.entry;
    }

    // The four entries use the frames 1, 30, 2 and 3, since two on one frame would leave a single
    // event. Action 5 reads its last two items as distances, action 2 as the length and the final
    // value of a fade.
    const StateData state = stateWith({{10, "river,1,5,,300,200/music,30,2,,48,0/drums,2,7,,music/fade,3,3,,12"}});
    const auto& river = *state.sounds().at(1);
    EXPECT_EQ(river.disX, 300);
    EXPECT_EQ(river.disY, 200);
    const auto& music = *state.sounds().at(30);
    EXPECT_EQ(music.fadeFrames, 48);
    EXPECT_EQ(music.fadeFinal, 0);
    EXPECT_EQ(state.sounds().at(2)->syncTo, "music");
    // The fade gives 12 frames but no final value, which reads as NaN and not as 0. NaN equals
    // nothing, itself included, so code that looks for a missing value must use isnan, as this
    // check does.
    EXPECT_TRUE(std::isnan(state.sounds().at(3)->fadeFinal));
    // A volume event without its value gets NaN.
    EXPECT_TRUE(std::isnan(stateWith({{10, "v,1,4"}}).sounds().at(1)->volumeModifier));
    // One event per frame: the later entry wins.
    EXPECT_EQ(stateWith({{10, "a,1,0/b,1,1"}}).sounds().at(1)->id, "b");
    EXPECT_FALSE(stateWith({}).hasSoundsToDispatch);
}

TEST(StateDataTest, AShortRecordIsReportedAndReadAsEmpty) {
    com::kovra::errors::RejectedRecords rejected;
    struct Case {
        std::vector<std::string> fields;
        std::vector<std::string> reports;
    };
    // The two reports are independent. Four fields with a whole first one give the first report, a
    // lone short field gives both with the field count first, and eleven fields whose first has
    // two items give only the second.
    const std::vector<Case> cases{
        {{"open,0,,,,", "", "", "door,2,0"}, {"state record with fewer than 11 fields: open"}},
        {{"open"}, {"state record with fewer than 11 fields: open", "state record with a short first field: open"}},
        {{"open,0", "", "", "", "", "", "", "", "", "", ""}, {"state record with a short first field: open"}},
    };
    for (const auto& c : cases) {
        ErrorCapture errors;
        StateData state;
        // Called directly because stateWith() always passes eleven fields. The id is still read,
        // and fields beyond the end of the record count as empty.
        state.parseData(c.fields, rejected);
        EXPECT_EQ(errors.messages(), c.reports);
        EXPECT_EQ(state.id, "open");
        EXPECT_EQ(state.enter(), nullptr);
        EXPECT_EQ(state.toGround(), nullptr);
    }
    ErrorCapture errors;
    StateData state;
    state.parseData({"open,0,,,,", "", "", "door,2,0"}, rejected);
    // The fields a short record does have are kept: the fourth one still gives the animation door
    // on layer 2.
    EXPECT_EQ(state.animation(), "door");
    EXPECT_EQ(state.layerId(), 2);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
