/*
 * Checks how the collider component lays the current state's stretch onto the shared terrain and
 * takes it off again. The tests give an entity a state parsed from a short record, call
 * setColliderToColliderGround or clearCollider, and ask the terrain which id covers a position,
 * where -1 means none. The terrain is a singleton, so SetUp empties it and creates a fresh entity
 * with id 7 before each test.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/levels/background/TerrainData.h"
#include "orvanta/levels/entities/components/ColliderComponent.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "platform/core/ErrorHook.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::MainData;
using orvanta::data::entity::StateData;
using orvanta::levels::background::TerrainData;
using orvanta::levels::entities::components::EntityComposer;
using platform::core::ErrorCapture;

// A state whose collider field (ground, initial, initGlobal, length and an optional
// own id) is `collider`; an empty text gives a state without collider record.
std::shared_ptr<StateData> stateWithCollider(const std::string& collider) {
    // The parser gets fields that are already split, so the collider text sits at index 4 and the
    // unused fields are present but blank.
    std::vector<std::string> fields(StateData::kFieldCount);
    fields[0] = "s,0,,,,";
    fields[4] = collider;
    auto state = std::make_shared<StateData>();
    com::kovra::errors::RejectedRecords rejected;
    state->parseData(fields, rejected);
    return state;
}

class ColliderComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A scene change forgets every collider; with no scene running it also reports.
        const auto level = MainData::levelData;
        // MainData is static, so the level is taken away just for the readGround call and put back
        // afterwards.
        MainData::levelData = nullptr;
        {
            // The inner block ends the capture right after the expected report, which keeps it
            // apart from errors that a test captures itself.
            ErrorCapture noScene;
            terrain().readGround();
        }
        MainData::levelData = level;
        entity_ = std::make_shared<EntityComposer>();
        entity_->id = 7;
    }

    static TerrainData& terrain() { return TerrainData::getInstance(); }
    static int at(int ground, int position) { return terrain().getColliderGroundOnPosition(ground, position); }

    std::shared_ptr<EntityComposer> entity_;
};

TEST_F(ColliderComponentTest, CoversInitGlobalThroughInitGlobalPlusLengthWithTheEntitysId) {
    ASSERT_NE(stateWithCollider("2,10,100,20")->collider(), nullptr);
    entity_->currentStateData = stateWithCollider("2,10,100,20");
    entity_->collider().setColliderToColliderGround();
    // Both ends belong to the stretch: 100 + 20 = 120, so it holds 21 positions, and 99 and 121
    // lie outside.
    EXPECT_EQ(at(2, 99), -1);
    EXPECT_EQ(at(2, 100), 7);
    EXPECT_EQ(at(2, 120), 7);
    EXPECT_EQ(at(2, 121), -1);
    EXPECT_EQ(at(2, 10), -1);  // the record's initial position is not used
    EXPECT_EQ(at(0, 110), -1);

    entity_->collider().clearCollider();
    EXPECT_EQ(at(2, 100), -1);
    EXPECT_EQ(at(2, 120), -1);
}

TEST_F(ColliderComponentTest, AStatesOwnIdIsStoredAndTheStretchStillBelongsToTheEntity) {
    entity_->currentStateData = stateWithCollider("0,0,100,20,-2");
    entity_->collider().setColliderToColliderGround();
    // The fifth value, -2, is reported in place of 7, yet the clear below still removes the
    // stretch, so clearing cannot go by comparing the stored id with the entity's.
    EXPECT_EQ(at(0, 110), -2);
    EXPECT_EQ(at(0, 120), -2);
    entity_->collider().clearCollider();
    EXPECT_EQ(at(0, 110), -1);
}

TEST_F(ColliderComponentTest, OnlyAStateWithColliderRecordLaysOrClears) {
    const auto door = stateWithCollider("1,0,40,5");
    const auto open = stateWithCollider("");
    ASSERT_EQ(open->collider(), nullptr);
    entity_->currentStateData = door;
    entity_->collider().setColliderToColliderGround();

    // Leaving a state without record clears nothing, even a stretch laid before.
    entity_->currentStateData = open;
    entity_->collider().setColliderToColliderGround();
    entity_->collider().clearCollider();
    EXPECT_EQ(at(1, 42), 7);

    // A missing state is treated like a state without a record: both calls return without touching
    // the stretch, which runs from 40 to 45.
    entity_->currentStateData = nullptr;
    entity_->collider().setColliderToColliderGround();
    entity_->collider().clearCollider();
    EXPECT_EQ(at(1, 42), 7);

    entity_->currentStateData = door;
    entity_->collider().clearCollider();
    EXPECT_EQ(at(1, 42), -1);
}

TEST_F(ColliderComponentTest, DisposeClearsAndForgetsTheEntity) {
    // A length of 0 still covers one position, 10.
    entity_->currentStateData = stateWithCollider("0,0,10,0");
    entity_->collider().setColliderToColliderGround();
    EXPECT_EQ(at(0, 10), 7);
    entity_->collider().dispose();
    EXPECT_EQ(at(0, 10), -1);
    // The entity still has its state with the collider record, so the -1 below shows that the
    // disposed component no longer reaches the entity.
    entity_->collider().setColliderToColliderGround();
    EXPECT_EQ(at(0, 10), -1);
}

TEST_F(ColliderComponentTest, RecordsReachingPastTheIntRangeNeitherWrapNorFloodTheGround) {
    ErrorCapture errors;
    // The end would be 2147483000 + 2000000000 = 4147483000, past the int maximum of 2147483647.
    // The stretch is cut at the range's end instead of wrapping to a negative number, which leaves
    // a few hundred positions and no error.
    entity_->currentStateData = stateWithCollider("0,0,2147483000,2000000000");
    entity_->collider().setColliderToColliderGround();
    EXPECT_EQ(at(0, 2147483000), 7);
    EXPECT_EQ(at(0, 2147483646), 7);
    entity_->collider().clearCollider();
    EXPECT_EQ(at(0, 2147483646), -1);
    EXPECT_TRUE(errors.empty());

    // Here the end fits in an int, so nothing is cut and the full length counts. Such a stretch is
    // refused whole with a report, and not even its first position is laid.
    entity_->currentStateData = stateWithCollider("0,0,0,2000000000");
    entity_->collider().setColliderToColliderGround();
    EXPECT_EQ(at(0, 0), -1);
    EXPECT_TRUE(errors.contains("collider of entity 7 too long"));

    errors.clear();
    // A negative length puts the end, 95, before the start, 100. Nothing is laid in either
    // direction, and this time without a report.
    entity_->currentStateData = stateWithCollider("0,0,100,-5");
    entity_->collider().setColliderToColliderGround();
    EXPECT_EQ(at(0, 100), -1);
    EXPECT_EQ(at(0, 96), -1);
    EXPECT_TRUE(errors.empty());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
