#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlaceFixture.h"
#include "com/kovra/sound/SoundManager.h"
#include "orvanta/levels/PauseMenu.h"
#include "orvanta/levels/RightPanel.h"
#include "orvanta/levels/TopPanel.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::sound::SoundManager;

// The harbour's first scene as the program plays it, with the demo's own art and sounds,
// paused, muted, resumed and left through its pause menu by taps on the screen.
class HarbourPauseTest : public test_support::PlaceFixture {
protected:
    HarbourPauseTest() : PlaceFixture("HarbourPause") {
        waitFrames = 900;
        startIn("harbour");
    }
    ~HarbourPauseTest() override { SoundManager::getInstance().mute(false); }

    bool playing() const { return scene() != nullptr && scene()->isPlaying(); }
    // What the menu and the panels reported: missing art or sounds.
    std::vector<std::string> reports() const {
        std::vector<std::string> found;
        for (const auto& message : errors.messages()) {
            if (message.find("Menu_") != std::string::npos || message.find("btn") != std::string::npos ||
                message.find("Pause_Button") != std::string::npos ||
                message.find("modalBackground") != std::string::npos) {
                found.push_back(message);
            }
        }
        return found;
    }
};

TEST_F(HarbourPauseTest, ThePauseMenuPausesMutesResumesAndLeavesWithTheDemosArt) {
    ASSERT_TRUE(tickUntil([&] { return playing(); }));
    const auto level = scene();
    tickUntil([] { return false; }, 30);

    // The level's PauseButton opens the menu and pauses the level.
    tapPauseButton();
    ASSERT_TRUE(level->pauseMenu()->isOpen());
    EXPECT_TRUE(level->isPaused());
    tickUntil([] { return false; }, 40);
    // The side panels, each a BasicPanel, slide in and are held open while the menu is up.
    EXPECT_TRUE(orvanta::levels::TopPanel::getInstance()->isHeldByPause());
    EXPECT_TRUE(orvanta::levels::RightPanel::getInstance()->isHeldByPause());

    tapOn("Menu_SoundOn");
    EXPECT_TRUE(SoundManager::getInstance().mute());
    tapOn("Menu_SoundOff");
    EXPECT_FALSE(SoundManager::getInstance().mute());

    tapOn("Menu_Continue");
    EXPECT_FALSE(level->pauseMenu()->isOpen());
    EXPECT_FALSE(level->isPaused());

    tapPauseButton();
    ASSERT_TRUE(level->pauseMenu()->isOpen());
    tapOn("Menu_Back");
    EXPECT_FALSE(level->isPaused());
    EXPECT_FALSE(level->isPlaying());
    // The temporary route takes the player straight back into the place.
    EXPECT_TRUE(tickUntil([&] { return playing() && scene() != level; }));
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
