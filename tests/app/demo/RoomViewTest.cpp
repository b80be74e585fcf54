/*
 * Checks that what the player has to tap, and the climbing hero, fall inside the window on each of
 * five device profiles. The test parameters choose room and device in the constructors, because
 * the base fixture sets the device before it starts the room. Each test then enters the room,
 * teleports the hero to a ground line and position, ticks until the camera has settled, and
 * compares stage coordinates with the device's size. Errors captured on the way fail the test as
 * well.
 */
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "RoomFixture.h"
#include "app/shell/DeviceProfile.h"

namespace {
namespace PELAGRIN_TEST_FILE {

// A place a room's way to its completion needs the player to tap, and where the hero
// stands when it must be tapped.
struct Sight {
    std::string room;
    int heroGround, heroPosition;
    // In the room's own coordinates, not window pixels: onStage converts them under the camera of
    // the moment.
    double x, y;
    std::string what;
};

// A room's rows are visited in this order within one running room, so each teleport starts from
// where the row before left hero and camera. A row is used only when its room equals a name in the
// suite's Values list.
const std::vector<Sight> SIGHTS = {
    {"giant", 0, 683, 1040, 600, "the floor before the fuse box, from the start"},
    {"giant", 0, 1080, 1080, 600, "the fuse box"},
    {"giant", 0, 1080, 1080, 360, "the fuse box's bubble"},
    {"lava", 0, 683, 200, 600, "the floor towards tile 1, from the start"},
    {"lava", 0, 200, 170, 600, "tile 1"},
    {"lava", 0, 200, 900, 600, "the floor before tile 5"},
    {"lava", 0, 900, 1015, 350, "the bomb's bubble on tile 5"},
    {"library", 0, 683, 1040, 600, "the floor towards the lectern, from the start"},
    {"library", 0, 1040, 1070, 600, "the lectern"},
    {"library", 0, 1070, 1070, 370, "the lectern's bubble"},
    {"monument", 6, 300, 180, 520, "the left column, from the door"},
    {"monument", 15, 350, 600, 520, "the air over the terrace, from the left column"},
    {"monument", 6, 300, 1000, 600, "the terrace towards the right column, from the door"},
    {"monument", 6, 600, 1080, 270, "the right column, from the terrace"},
    {"monument", 14, 270, 1180, 120, "the beacon's bubble, from the right column's top"},
};

// Every place a room's way needs shows inside the window of each device the program
// pretends to be, once the camera has settled on the hero standing where it is tapped.
class RoomViewTest : public test_support::RoomFixture,
                     public ::testing::WithParamInterface<std::tuple<std::string, std::string>> {
protected:
    // An unknown device name gives null here, which RoomFixture accepts by setting no device. The
    // test body therefore checks the pointer before it reads the size.
    RoomViewTest() : RoomFixture(std::get<0>(GetParam()), app::shell::DeviceProfile::find(std::get<1>(GetParam()))) {}
};

TEST_P(RoomViewTest, EveryPlaceTheWayNeedsShowsInTheWindow) {
    const auto* device = app::shell::DeviceProfile::find(std::get<1>(GetParam()));
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(enter());
    for (const Sight& sight : SIGHTS) {
        if (sight.room != std::get<0>(GetParam())) continue;
        hero().teleport(sight.heroGround, sight.heroPosition, 1);
        // The camera needs frames to follow a teleport; measured at once, the point would still be
        // seen from the previous row's view.
        tick(90);
        const auto point = onStage(sight.x, sight.y);
        // A point exactly at the width or height is already outside, while 0 is inside.
        EXPECT_TRUE(point.x >= 0 && point.x < device->width && point.y >= 0 && point.y < device->height)
            << sight.what << " shows at " << point.x << "," << point.y << ", off the " << device->width << "x"
            << device->height << " window";
    }
    // The streamed front() is evaluated only when the check fails, so only when there is a message
    // to show.
    EXPECT_TRUE(errors.messages().empty()) << errors.messages().front();
}

// Four rooms by five devices make 20 cases.
INSTANTIATE_TEST_SUITE_P(Rooms, RoomViewTest,
                         ::testing::Combine(::testing::Values("giant", "lava", "library", "monument"),
                                            ::testing::Values("phone", "phone-x", "phone-max", "phone-wide", "tablet")),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param) + "_" + std::get<1>(info.param);
                             for (char& c : name) {
                                 // GoogleTest names may not hold a dash: "giant" with "phone-x"
                                 // becomes "giant_phone_x".
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

// The hero climbing the monument's columns shows whole inside the window of each device,
// from each column's foot to its top, once the camera has settled on it.
class MonumentClimbViewTest : public test_support::RoomFixture, public ::testing::WithParamInterface<std::string> {
protected:
    MonumentClimbViewTest() : RoomFixture("monument", app::shell::DeviceProfile::find(GetParam())) {}
};

TEST_P(MonumentClimbViewTest, TheClimbingHeroShowsWholeInTheWindow) {
    // The lines the hero climbs the columns on.
    constexpr int LEFT_CLIMB = 15;
    constexpr int RIGHT_CLIMB = 14;
    const auto* device = app::shell::DeviceProfile::find(GetParam());
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(enter());
    for (const int column : {LEFT_CLIMB, RIGHT_CLIMB}) {
        // Heights grow downwards, so 600 is a column's foot and 250 is near its top.
        for (const int y : {600, 430, 250}) {
            hero().teleport(column, y, 1);
            tick(90);
            const auto bounds = hero().graphicalView().getBounds(&host().stage());
            // The far edges may equal the window's size, since a box ending exactly there is still
            // whole.
            EXPECT_TRUE(bounds.x >= 0 && bounds.x + bounds.width <= device->width && bounds.y >= 0 &&
                        bounds.y + bounds.height <= device->height)
                << "on line " << column << " at " << y << " the hero shows at " << bounds.x << "," << bounds.y << " "
                << bounds.width << "x" << bounds.height << ", not whole in the " << device->width << "x"
                << device->height << " window";
        }
    }
    EXPECT_TRUE(errors.messages().empty()) << errors.messages().front();
}

INSTANTIATE_TEST_SUITE_P(Devices, MonumentClimbViewTest,
                         ::testing::Values("phone", "phone-x", "phone-max", "phone-wide", "tablet"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
