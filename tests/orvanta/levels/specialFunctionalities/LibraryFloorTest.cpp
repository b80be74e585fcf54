#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/specialFunctionalities/BasicFunctionality.h"
#include "orvanta/levels/specialFunctionalities/Imports.h"
#include "orvanta/levels/specialFunctionalities/LevelBehaviourScene.h"
#include "orvanta/levels/specialFunctionalities/LibraryFloor.h"
#include "platform/core/ErrorHook.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::levels::entities::components::EntityComposer;
using orvanta::levels::specialFunctionalities::BasicFunctionality;
using orvanta::levels::specialFunctionalities::Imports;
using orvanta::levels::specialFunctionalities::LibraryFloor;
using platform::core::ErrorCapture;
using test_support::entityRecord;
using test_support::LevelBehaviourScene;
using test_support::stateRecord;

std::vector<std::string> requests;

// Writes every state request of its entity down as "name>state", in the order they come.
class RequestRecorder : public BasicFunctionality {
public:
    using BasicFunctionality::BasicFunctionality;
    std::string changeState(const std::string& newState) override {
        requests.push_back(entityComposer_->name() + ">" + newState);
        return newState;
    }
};

const std::string ITEMS = R"(<item name="FloorRight" asset="f"/>)";

std::string piece(const std::string& name, const std::string& state) {
    std::vector<std::string> states;
    for (const std::string id : {"Empty", "Appear", "Idle", "Disappear", "Final", "DisappearFinal", "AppearFinal"}) {
        states.push_back(stateRecord(id, {{1, id + ",0,,,Recorder,"}}));
    }
    return entityRecord(name + ",0,0,0," + state, "", states);
}

class LibraryFloorTest : public ::testing::Test {
protected:
    LibraryFloorTest() {
        requests.clear();
        Imports::registerEntityBehaviour(std::string(Imports::PACKAGE) + "Recorder", [](EntityComposer* entity) {
            return std::make_unique<RequestRecorder>(entity);
        });
    }
    ~LibraryFloorTest() override { Imports::unregisterEntityBehaviour(std::string(Imports::PACKAGE) + "Recorder"); }

    // Walks one frame at x on ground.
    void walk(LibraryFloor& floor, int ground, int x) {
        scene.placeHero(ground, x, true);
        floor.update();
    }

    ErrorCapture errors;
    LevelBehaviourScene scene;
};

TEST_F(LibraryFloorTest, TilesAppearAheadAndVanishBehindEachWithItsEntitiesFirst) {
    // Entity 0 reacts to everything: no tile may fall back on it.
    scene.build({piece("Lamp", "Empty"), piece("Ground2x04", "Idle"), piece("Ground2x05", "Idle"),
                 piece("2x07Book", "Empty"), piece("Ground2x06", "Empty"), piece("Ground2x07", "Empty"),
                 piece("1x05Stair", "Empty"), piece("Ground1x05", "Idle")},
                ITEMS);
    LibraryFloor floor([] { return 0.0; });
    walk(floor, 2, 520);  // tile 5 of ground 2: shows 5, 6 and 4; the stair of 1x05 belongs to 2x05 too
    EXPECT_EQ(requests, (std::vector<std::string>{"1x05Stair>Appear", "Ground2x06>Appear"}));

    requests.clear();
    walk(floor, 2, 525);  // the same tile: nothing
    walk(floor, 2, 530);  // tile 6: 4 goes, then 6, 7 and 5 are shown
    EXPECT_EQ(requests, (std::vector<std::string>{"Ground2x04>Disappear", "2x07Book>Appear", "Ground2x07>Appear"}));

    requests.clear();
    walk(floor, 2, 500);  // back to tile 5: 7 goes, 4 turns back
    EXPECT_EQ(requests, (std::vector<std::string>{"2x07Book>Disappear", "Ground2x07>Disappear", "Ground2x04>Appear"}));

    requests.clear();
    scene.entity(7).changeState("Final");
    requests.clear();
    walk(floor, 1, 500);  // another ground at the same tile: nothing hidden; 1x05 shown (already idle)
    EXPECT_TRUE(requests.empty());
    walk(floor, 1, 600);  // tile 6 of ground 1: tile 4 would hide, it has no piece
    EXPECT_TRUE(requests.empty());
    walk(floor, 1, 700);  // tile 7: 5 hides, its Final floor piece to DisappearFinal
    EXPECT_EQ(requests, (std::vector<std::string>{"1x05Stair>Disappear", "Ground1x05>DisappearFinal"}));
    EXPECT_EQ(scene.state(0), "Empty");
}

TEST_F(LibraryFloorTest, PrefixRewritesOfEveryStateKind) {
    struct Case {
        std::string state;
        bool appear;
        std::string request;  // empty: none
    };
    const std::vector<Case> cases = {
        {"Empty", true, "Appear"},
        {"Disappear", true, "Appear"},
        {"DisappearFinal", true, "AppearFinal"},
        {"Idle", true, ""},
        {"Idle", false, "Disappear"},
        {"Appear", false, "Disappear"},
        {"AppearFinal", false, "DisappearFinal"},
        {"Final", false, "DisappearFinal"},
        {"Empty", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state + (c.appear ? " appear" : " disappear"));
        LevelBehaviourScene local;
        requests.clear();
        // The piece on tile 2 of ground 0; the hero comes to tile 1 (shows 2) or walks
        // from tile 3 (which shows 2 first) to 4 (hides 2).
        local.build({piece("Lamp", "Idle"), piece("Ground0x02", c.appear ? c.state : "Idle")}, ITEMS);
        LibraryFloor floor([] { return 0.0; });
        if (c.appear) {
            local.placeHero(0, 10, true);
            floor.update();
        } else {
            local.placeHero(0, 250, true);
            floor.update();
            local.entity(1).changeState(c.state);
            requests.clear();
            local.placeHero(0, 330, true);
            floor.update();
        }
        EXPECT_EQ(requests,
                  c.request.empty() ? std::vector<std::string>{} : std::vector<std::string>{"Ground0x02>" + c.request});
    }
}

TEST(LibraryFloorTurnTest, TheTurnedAnimationPlaysFromTheMirroredFrameNeverBelowOne) {
    const std::vector<std::pair<int, int>> cases = {{15, 5}, {1, 19}, {19, 1}, {20, 1}, {27, 1}, {0, 20}};
    for (const auto& [frame, expected] : cases) EXPECT_EQ(LibraryFloor::turnFrame(frame), expected) << frame;
}

TEST_F(LibraryFloorTest, TheRevealWaitsForAWalkThenShowsFortyNineTilesOnePerFrame) {
    std::vector<std::string> records = {piece("Lamp", "Empty")};
    for (int ground = 0; ground < 4; ++ground) {
        for (int tile = 1; tile <= 13; ++tile)
            records.push_back(piece("Ground" + LibraryFloor::tileKey(ground, tile), "Empty"));
    }
    scene.build(records, ITEMS);
    LibraryFloor floor([] { return 0.37; });
    scene.pick("FloorRight");
    scene.placeHero(0, 50, false);
    for (int frame = 0; frame < 5; ++frame) floor.update();
    EXPECT_FALSE(floor.isAppearingAll());
    EXPECT_TRUE(requests.empty());

    walk(floor, 3, 1300);  // the first walking frame: the floor follows once
    EXPECT_EQ(requests.size(), 2U);
    floor.update();  // from the frame after: the reveal is set up
    EXPECT_TRUE(floor.isAppearingAll());
    EXPECT_EQ(floor.tilesLeftToAppear(), 49U);
    requests.clear();
    for (int frame = 0; frame < 48; ++frame) floor.update();
    EXPECT_FALSE(floor.isCompleted());
    floor.update();
    EXPECT_TRUE(floor.isCompleted());
    EXPECT_EQ(requests.size(), 47U);  // 49 tiles, two of them already shown by the walk
    for (const std::string key : {"1x06", "1x07", "1x08"}) {
        EXPECT_EQ(scene.state(static_cast<int>(1 + 13 + 5 + (key[3] - '6'))), "Empty") << key;
    }
    requests.clear();
    walk(floor, 1, 700);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(scene.state(0), "Empty");
}

TEST_F(LibraryFloorTest, DisposeEndsAllActivity) {
    scene.build({piece("Ground0x01", "Empty")}, ITEMS);
    LibraryFloor floor;
    floor.dispose();
    walk(floor, 0, 10);
    EXPECT_TRUE(floor.isCompleted());
    EXPECT_TRUE(requests.empty());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
