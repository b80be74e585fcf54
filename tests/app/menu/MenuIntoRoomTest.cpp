#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/menu/MenuRunFixture.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/ui/ScaleButton.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/menu/MenuData.h"
#include "orvanta/levels/InformationPanel.h"
#include "orvanta/levels/Level.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/menu/LevelsSelection.h"
#include "orvanta/menu/MenuButton.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::menu::GameStatus;

class MenuIntoRoomTest : public test_support::MenuRunFixture {
protected:
    MenuIntoRoomTest() : MenuRunFixture("MenuIntoRoom") {}

    std::shared_ptr<orvanta::levels::Level> level() const {
        return std::dynamic_pointer_cast<orvanta::levels::Level>(application->currentGameState());
    }
};

// The rooms follow the workshop in the menu; the first of them, once the entries before
// it are done, opens its popup, and its Play runs the room with its own behaviour.
TEST_F(MenuIntoRoomTest, TheGiantsEntryOpensItsPopupWhosePlayRunsTheRoomWithItsBehaviour) {
    start([] {
        const auto& status = GameStatus::getInstance();
        for (int p = 0; p < 6; ++p) {
            status->levelCompleted(orvanta::data::MainData::menuData->buttons[static_cast<std::size_t>(p)]->name);
        }
        status->isChangingLevel = false;
    });
    ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }));
    const auto& buttons = menu()->levelsSlide()->buttons();
    ASSERT_GT(buttons.size(), 7u);
    const auto& giant = buttons[6];
    EXPECT_EQ(giant->levelName, "giant");
    EXPECT_FALSE(giant->isLocked());
    EXPECT_TRUE(buttons[7]->isLocked());
    tick(10);
    tapOn(*giant->view());
    const auto popup = menu()->informationPanel();
    ASSERT_TRUE(tickUntil([&] { return popup->visible() && popup->playButton()->visible(); }, 120));
    tick(10);
    tapOn(*popup->playButton()->view());
    ASSERT_TRUE(tickUntil([&] { return level() != nullptr && level()->isPlaying(); }, 900));
    EXPECT_EQ(level()->id(), "giant");
    EXPECT_TRUE(level()->hasExtraClass()) << "the room's behaviour is built";
    // The room's right panel shows its extras from the library the popup's Play kept.
    const auto& assets = com::kovra::loader::AssetsLibrary::getInstance();
    EXPECT_TRUE(assets.isLoaded("giant_extras.swf"));
    EXPECT_FALSE(assets.isLoaded("giant_popup.swf"));
    level()->levelExit(orvanta::levels::Level::EXIT_MENU);
    ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }, 900));
    EXPECT_FALSE(assets.isLoaded("giant_extras.swf")) << "released with the place";
    for (const auto& message : errors.messages()) ADD_FAILURE() << message;
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
