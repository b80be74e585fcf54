#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/menu/MenuRunFixture.h"
#include "app/shell/DeviceProfile.h"
#include "com/kovra/ui/ScaleButton.h"
#include "orvanta/levels/CompleteLevelPanel.h"
#include "orvanta/levels/InformationPanel.h"
#include "orvanta/levels/Level.h"
#include "orvanta/levels/TopPanel.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/menu/LevelsSelection.h"
#include "orvanta/menu/MenuButton.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::levels::Level;

// The harbour completed on each device the program knows, its top panel in.
class CompletionLayoutTest : public test_support::MenuRunFixture, public ::testing::WithParamInterface<std::string> {
protected:
    CompletionLayoutTest() : MenuRunFixture("CompletionLayout", *app::shell::DeviceProfile::find(GetParam())) {}

    std::shared_ptr<Level> level() const { return std::dynamic_pointer_cast<Level>(application->currentGameState()); }
    // The stage y of the first row of `picture` that shows anything.
    static double firstPaintedRow(const platform::display::Bitmap& picture) {
        const auto& pixels = *picture.bitmapData();
        const auto bounds = picture.getBounds(nullptr);
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                if ((pixels.getPixel32(x, y) >> 24) != 0) return bounds.y + y * bounds.height / pixels.height();
            }
        }
        return bounds.bottom();
    }
};

// The completion panel comes in under the top panel, which hangs from the screen's top
// with the place's final item: the panel's banner starts below the top panel and hides
// no part of it.
TEST_P(CompletionLayoutTest, TheCompletionPanelStartsBelowTheTopPanel) {
    start([] {
        orvanta::menu::GameStatus::getInstance()->levelCompleted("intro");
        orvanta::menu::GameStatus::getInstance()->isChangingLevel = false;
    });
    ASSERT_TRUE(tickUntil([&] { return menuBuilt() && menu()->levelsSlide()->isActive(); }));
    tapOn(*menu()->levelsSlide()->buttons()[1]->view());
    const auto popup = menu()->informationPanel();
    ASSERT_TRUE(tickUntil([&] { return popup->visible(); }, 120));
    // Play answers once the popup has come in.
    tick(60);
    tapOn(*popup->playButton()->view());
    ASSERT_TRUE(tickUntil([&] { return level() != nullptr && level()->isPlaying(); }, 900));

    level()->entitiesController()->hasCompleted->dispatch("LevelCompleted");
    ASSERT_TRUE(tickUntil([&] { return level()->completeLevelPanel() != nullptr; }, 10));
    orvanta::levels::TopPanel::getInstance()->appearPanel();
    tick(30);
    const auto topPanel = orvanta::levels::TopPanel::getInstance()->view()->getBounds(nullptr);
    ASSERT_GT(topPanel.bottom(), 0) << "the top panel is in";
    const auto title = findNamed(*level()->completeLevelPanel(), "containerCompleted");
    ASSERT_NE(title, nullptr);
    const auto* board =
        dynamic_cast<const platform::display::Bitmap*>(title->parent()->asContainer()->getChildAt(0).get());
    ASSERT_NE(board, nullptr);
    EXPECT_GE(firstPaintedRow(*board), topPanel.bottom());
    for (const auto& message : errors.messages()) ADD_FAILURE() << message;
}

INSTANTIATE_TEST_SUITE_P(Devices, CompletionLayoutTest,
                         ::testing::Values("phone", "phone-x", "phone-max", "phone-wide", "tablet"));

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
