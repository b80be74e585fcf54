#include <algorithm>
#include <limits>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "PlaceFixture.h"
#include "app/shell/DeviceProfile.h"
#include "orvanta/data/entity/StoredItemsData.h"
#include "orvanta/levels/RightPanel.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using app::shell::DeviceProfile;

enum Harbour { LADDER = 8, LEVER = 9 };

// Pixels of the screen a player sees between the hero and the right panel.
constexpr double GAP = 24;
// The lever at hand: the hero's place on the ladder's line, keyed by height.
constexpr int LEVER_AT_HAND = 400;

// A place whose lever gives one of its extras, on a device: the hero pulls the lever from
// the ladder as a player does, and the right panel slides in with the extra beside him.
class HarbourLadderPanelTest : public test_support::PlaceFixture,
                               public ::testing::WithParamInterface<std::tuple<const char*, const char*>> {
protected:
    HarbourLadderPanelTest() : PlaceFixture("HarbourLadderPanel"), place(std::get<0>(GetParam())) {
        useDevice(device());
        waitFrames = 900;
        startIn(place);
    }
    static const DeviceProfile& device() { return *DeviceProfile::find(std::get<1>(GetParam())); }

    std::string place;
};

// The extra flies into the panel, sparkles in its slot and the panel slides out again, all
// with a gap between the panel and the hero on the ladder at the lever.
TEST_P(HarbourLadderPanelTest, TheRightPanelStaysClearOfTheHeroOnTheLadder) {
    ASSERT_TRUE(enterScene(place));
    orvanta::levels::status::LevelStatus::getInstance().inventory->pickItem(
        orvanta::data::entity::StoredItemsData("key"));
    act(LADDER);
    ASSERT_TRUE(tickUntil([&] { return state(LADDER) == "Top" && heroStands(); }));
    // A tap on the ladder at the lever's height walks him up it.
    const auto atHand = onStage(entity(LADDER).x(), LEVER_AT_HAND);
    host().tap(atHand.x, atHand.y);
    ASSERT_TRUE(tickUntil([&] { return heroStands() && hero().currentPosition() == LEVER_AT_HAND; }))
        << "on the ladder at " << hero().currentPosition();
    act(LEVER);
    ASSERT_EQ(state(LEVER), "Down");

    const auto& panel = orvanta::levels::RightPanel::getInstance()->view();
    ASSERT_NE(panel, nullptr);
    const double screenRight = device().width;
    int shown = 0;
    double closest = std::numeric_limits<double>::infinity();
    for (int frame = 0; frame < 180; ++frame) {
        tick();
        const auto panelBounds = panel->getBounds(&host().stage());
        if (panel->parent() == nullptr || panelBounds.left() >= screenRight) continue;
        ++shown;
        const auto heroBounds = hero().graphicalView().getBounds(&host().stage());
        if (heroBounds.bottom() > panelBounds.top() && heroBounds.top() < panelBounds.bottom()) {
            closest = std::min(closest, panelBounds.left() - heroBounds.right());
        }
    }
    EXPECT_GT(shown, 0) << "the lever's extra brings the panel in";
    EXPECT_GE(closest, GAP) << "pixels between the hero and the panel (its sparkle included)";
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

INSTANTIATE_TEST_SUITE_P(Places, HarbourLadderPanelTest,
                         ::testing::Combine(::testing::Values("harbourBay", "harbourNight"),
                                            ::testing::Values("phone", "phone-x", "phone-max", "phone-wide", "tablet")),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, const char*>>& info) {
                             std::string name = std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
