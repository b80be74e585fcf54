/*
 * Checks how the text of one entity becomes an EntityData. Percent signs part the text into a
 * header, a block of start rules and then one piece for each state, which is why records without
 * rules show two percent signs in a row. Faulty numbers are reported and reading goes on, so the
 * tests compare both the values kept and the messages caught. An ErrorCapture gathers across every
 * entity built while it lives, so the order of construction sets the order of the expected
 * messages.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/entity/EntityInitialStateData.h"
#include "orvanta/data/entity/InitItemData.h"
#include "platform/core/ErrorHook.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::entity::EntityData;
using orvanta::data::entity::EntityInitialStateData;
using orvanta::data::entity::InitItemData;
using platform::core::ErrorCapture;

const std::string kIdle = "idle,0,,,,##########";
// Three hash signs put lampOn in the fourth field, and seven more complete the eleven. The last 1
// is the animation type, which brings the name into the bitmap animations.
const std::string kLamp = "on,0,,,,###lampOn,1,1#######";

TEST(EntityDataTest, TheHeaderGivesNamePositionAndDefaultState) {
    com::kovra::errors::RejectedRecords rejected;
    ErrorCapture errors;
    const EntityData box("box,12.9,-3.5,90,Closed%%" + kIdle, rejected);
    EXPECT_EQ(box.name(), "box");
    EXPECT_EQ(box.x, 12);
    // The fraction is dropped towards zero, so -3.5 gives -3 and not -4.
    EXPECT_EQ(box.y, -3);
    EXPECT_EQ(box.angle, 90);
    // The default state is kept as written: this record has only the state idle, yet Closed is
    // accepted here without a message.
    EXPECT_EQ(box.defaultState(), "Closed");
    EXPECT_FALSE(box.hasInitialStates());
    ASSERT_EQ(box.states().size(), 1u);
    EXPECT_EQ(box.states().at("idle")->id, "idle");

    // Fewer than five items: no default state, 0 for the missing numbers.
    const EntityData shortHeader("crate,5", rejected);
    EXPECT_EQ(shortHeader.name(), "crate");
    EXPECT_EQ(shortHeader.y, 0);
    EXPECT_FALSE(shortHeader.defaultState().has_value());
    EXPECT_TRUE(shortHeader.states().empty());
    // A fraction of a whole number is cut, and told; a number left out or empty is told.
    const std::string notWhole = "\" is not a whole number (-2147483648 to 2147483647)";
    const EntityData gate("gate,,600,0,Shut", rejected);
    EXPECT_EQ(gate.x, 0);
    // Messages of all three entities, in order of construction: two fractions from box, then y and
    // angle missing from crate, then the empty x of gate. The missing default state of crate is
    // not reported.
    EXPECT_EQ(errors.messages(),
              (std::vector<std::string>{"entity box: \"12.9" + notWhole, "entity box: \"-3.5" + notWhole,
                                        "entity crate: \"\" is not a number", "entity crate: \"\" is not a number",
                                        "entity gate: \"\" is not a number"}));
    // Where an entity is drawn costs a look: what the player touches and where the hero
    // walks are its states' own.
    EXPECT_TRUE(rejected.playsOn());
}

TEST(EntityDataTest, RulesAreSortedByPriorityKeepingFileOrderOnTies) {
    com::kovra::errors::RejectedRecords rejected;
    // Slashes part the rules, and each gives the place come from, the state, the priority and then
    // any items as name#flag. The priorities read 2, 1, 2, 2, so Broken moves to the front while
    // Open, Ajar and Y keep their order; a sort that is not stable could mix those three.
    const EntityData door("door,0,0,0,Shut%All,Open,2/cave,Broken,1,key#1,rope#0/dock,Ajar,2/x,Y,2", rejected);
    ASSERT_TRUE(door.hasInitialStates());
    ASSERT_EQ(door.initialStates.size(), 4u);
    const EntityInitialStateData& broken = *door.initialStates[0];
    EXPECT_EQ(broken.from, "cave");
    EXPECT_EQ(broken.state, "Broken");
    EXPECT_EQ(broken.priority, 1);
    ASSERT_TRUE(broken.hasItems);
    ASSERT_EQ(broken.items.size(), 2u);
    const InitItemData& key = *broken.items[0];
    const InitItemData& rope = *broken.items[1];
    EXPECT_EQ(key.id, "key");
    EXPECT_TRUE(key.isUsed);
    EXPECT_EQ(rope.id, "rope");
    EXPECT_FALSE(rope.isUsed);
    std::vector<std::string> ties;
    for (std::size_t n = 1; n < 4; ++n) ties.push_back(door.initialStates[n]->state.value_or("?"));
    EXPECT_EQ(ties, (std::vector<std::string>{"Open", "Ajar", "Y"}));
    EXPECT_FALSE(door.initialStates[1]->hasItems);

    // A rule cut short.
    const EntityData shortRule("door,0,0,0,Shut%All", rejected);
    EXPECT_EQ(shortRule.initialStates[0]->from, "All");
    // Missing parts of a rule do not drop it: the state has no value and the priority is 0.
    EXPECT_FALSE(shortRule.initialStates[0]->state.has_value());
    EXPECT_EQ(shortRule.initialStates[0]->priority, 0);
}

TEST(EntityDataTest, BitmapAnimationsListEveryRasterisedState) {
    com::kovra::errors::RejectedRecords rejected;
    const EntityData lamp("lamp,0,0,0,on%%" + kLamp + "%" + kIdle + "%" + "on2,0,,,,###lampOn,1,1#######", rejected);
    // The list has one entry for each state with such an animation, repeats included; idle has an
    // empty animation field and adds nothing.
    EXPECT_EQ(lamp.bitmapAnimations, (std::vector<std::string>{"lampOn", "lampOn"}));
    EXPECT_EQ(lamp.states().size(), 3u);
    // A later state of the same id replaces the earlier.
    const EntityData twice("t,0,0,0,on%%" + kLamp + "%on,0,,,,##########", rejected);
    EXPECT_EQ(twice.states().size(), 1u);
    // Type 0 comes from the empty animation field of the second record, so nothing of the first
    // one's lampOn is left in the state.
    EXPECT_EQ(twice.states().at("on")->animationType, 0);
}

TEST(EntityDataTest, AnEmptyTextLeavesTheRecordEmpty) {
    com::kovra::errors::RejectedRecords rejected;
    ErrorCapture errors;
    const EntityData empty("", rejected);
    // An empty text is not an error: the entity stays unparsed and, as the last check shows, no
    // message is sent. A header without any percent sign is silent as well.
    EXPECT_FALSE(empty.isParsed());
    EXPECT_TRUE(empty.name().empty());
    EXPECT_TRUE(empty.states().empty());
    EXPECT_TRUE(empty.bitmapAnimations.empty());
    const EntityData headerOnly("solo,1,2,3,idle", rejected);
    EXPECT_FALSE(headerOnly.hasInitialStates());
    EXPECT_TRUE(headerOnly.states().empty());
    EXPECT_TRUE(errors.empty());
}

TEST(EntityDataTest, ARecordWithoutHeaderIsReportedAndReadOn) {
    com::kovra::errors::RejectedRecords rejected;
    ErrorCapture errors;
    const EntityData nameless("%%" + kIdle, rejected);
    EXPECT_TRUE(errors.contains("entity record without a header"));
    EXPECT_TRUE(nameless.name().empty());
    EXPECT_FALSE(nameless.defaultState().has_value());
    // The leading percent signs leave the header and the rules empty, but the third piece is still
    // read as a state.
    EXPECT_EQ(nameless.states().size(), 1u);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
