/*
 * Drives the pause menu by taps and checks what it does to its level, the menu layer, the two
 * panel singletons and the sound. The fixture makes a level whose exits are recorded as text;
 * build() puts a menu over it with the pause button showing. The tests then read the layer's
 * children, the level's pause state and the dimmed background. Background, art and panels are
 * shared objects that outlive a menu, so the state in which closing, hiding and disposing leave
 * them is checked too.
 */
#include "orvanta/levels/PauseMenu.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/memory/AssetsCommon.h"
#include "com/kovra/sound/SoundManager.h"
#include "orvanta/levels/CompleteLevelPanel.h"
#include "orvanta/levels/FinalPauseMenu.h"
#include "orvanta/levels/Level.h"
#include "orvanta/levels/LevelMenuFixture.h"
#include "orvanta/levels/RightPanel.h"
#include "orvanta/levels/TopPanel.h"
#include "platform/display/MovieClip.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::sound::SoundManager;
using com::kovra::view::ViewController;
using orvanta::levels::CompleteLevelPanel;
using orvanta::levels::FinalPauseMenu;
using orvanta::levels::Level;
using orvanta::levels::PauseMenu;
using orvanta::levels::RightPanel;
using orvanta::levels::TopPanel;
using platform::display::DisplayObject;

// A pause menu over a level that was never loaded: the menu's calls into it (pause,
// exit) work all the same, and its exit is heard on hasFinished.
class PauseMenuTest : public test_support::LevelMenuFixture {
protected:
    PauseMenuTest() {
        platform::core::ErrorCapture quiet;
        level = std::make_shared<Level>("pier");
        // The level's state is read at the moment hasFinished fires, so one string holds both the
        // exit and the order of events: "special menu playing" means the level was resumed before
        // it announced its exit.
        level->hasFinished->add([this](const std::string& kind, const std::string& target) {
            exits.push_back(kind + " " + target + (level->isPaused() ? " paused" : " playing"));
        });
    }
    // The menu goes first, while the level it acts on is still there. The panels are singletons,
    // so they are disposed to keep the state one test gave them out of the next. The level is used
    // unchecked and must not be null here.
    ~PauseMenuTest() override {
        platform::core::ErrorCapture quiet;
        if (menu) menu->dispose();
        level->dispose();
        TopPanel::getInstance()->dispose();
        RightPanel::getInstance()->dispose();
    }

    // Shows the pause button as the level would, then drops the reports made during the set-up, so
    // that what a test finds in errors comes from its own steps.
    template <class Menu = PauseMenu>
    void build() {
        menu = std::make_shared<Menu>(level);
        menu->setVisible(true);
        errors.clear();
    }
    // The library hands out one object per name, so this is the very picture the menu shows; the
    // tests compare pointers and read positions through it.
    static std::shared_ptr<DisplayObject> asset(const char* name) {
        return com::kovra::loader::AssetsLibrary::getInstance().getAsset(name, {});
    }
    static std::shared_ptr<DisplayObject> pauseButton() {
        return com::kovra::memory::AssetsCommon::getInstance().getAsset("Pause_Button");
    }
    // A point inside the corner square, which takes the touch wherever the button's picture is
    // drawn.
    void openMenu() { tapAt(3, 3); }
    std::vector<const DisplayObject*> menuLayer() const {
        std::vector<const DisplayObject*> shown;
        for (const auto& child : view->layer(ViewController::MENU_LAYER)->children()) shown.push_back(child.get());
        return shown;
    }
    // Both panels must be held here, while panelsFree() wants neither held. With just one held
    // both helpers are false, so one is not the negation of the other.
    static bool panelsHeld() {
        return TopPanel::getInstance()->isHeldByPause() && RightPanel::getInstance()->isHeldByPause();
    }
    static bool panelsFree() {
        return !TopPanel::getInstance()->isHeldByPause() && !RightPanel::getInstance()->isHeldByPause();
    }

    std::shared_ptr<Level> level;
    std::shared_ptr<PauseMenu> menu;
    std::vector<std::string> exits;
};

TEST_F(PauseMenuTest, TheButtonsAreStackedFromTheDeviceHeightUnderTheTopPanel) {
    build();
    // 854 pixels high: buttons 122 high, gaps of int(24.4).
    ASSERT_EQ(view->deviceHeight(), 854);
    // 122 is a seventh of 854. A row starts 122 + 24 = 146 below the one before it, which is the
    // step in the y checks.
    const int buttonHeight = 122;
    const double middle = view->deviceWidth() * 0.5;
    const auto continueView = asset("Menu_Continue");
    const auto backView = asset("Menu_Back");
    const auto on = asset("Menu_SoundOn");
    const auto off = asset("Menu_SoundOff");

    EXPECT_DOUBLE_EQ(continueView->height(), buttonHeight);
    EXPECT_DOUBLE_EQ(continueView->scaleX(), continueView->scaleY());
    const double shift = 5 * continueView->scaleX();
    EXPECT_DOUBLE_EQ(continueView->x(), middle - continueView->width() * 0.5 - shift);
    EXPECT_DOUBLE_EQ(continueView->y(), 96 + TopPanel::getInstance()->height());
    EXPECT_DOUBLE_EQ(backView->height(), buttonHeight);
    EXPECT_DOUBLE_EQ(backView->x(), middle - backView->width() * 0.5 - shift);
    EXPECT_DOUBLE_EQ(backView->y(), continueView->y() + 146);
    // Both icons where the one shown (sound on) is centred; the narrower off icon too.
    for (const auto& icon : {on, off}) {
        EXPECT_DOUBLE_EQ(icon->height(), buttonHeight);
        EXPECT_DOUBLE_EQ(icon->x(), middle - on->width() * 0.5 - shift);
        EXPECT_DOUBLE_EQ(icon->y(), backView->y() + 146);
    }
    EXPECT_DOUBLE_EQ(pauseButton()->x(), pauseButton()->width() * 0.5);
    EXPECT_DOUBLE_EQ(pauseButton()->y(), pauseButton()->width() * 0.5);
}

TEST_F(PauseMenuTest, BuiltClosedWithThePauseButtonHiddenUntilTheLevelShowsIt) {
    menu = std::make_shared<PauseMenu>(level);
    EXPECT_FALSE(pauseButton()->visible());
    openMenu();
    EXPECT_FALSE(menu->isOpen());
    EXPECT_FALSE(level->isPaused());
    menu->setVisible(true);
    EXPECT_EQ(menuLayer(), std::vector<const DisplayObject*>{pauseButton().get()});
    EXPECT_TRUE(pauseButton()->visible());
}

TEST_F(PauseMenuTest, OpeningPausesUnderTheDimmedMenuAndContinueResumes) {
    build();
    openMenu();
    EXPECT_TRUE(menu->isOpen());
    EXPECT_TRUE(level->isPaused());
    EXPECT_TRUE(panelsHeld());
    const auto modal = modalBackground();
    EXPECT_EQ(menuLayer(),
              (std::vector<const DisplayObject*>{modal.get(), asset("Menu_Back").get(), asset("Menu_Continue").get(),
                                                 asset("Menu_SoundOn").get()}));
    EXPECT_DOUBLE_EQ(modal->alpha(), 0.7);
    EXPECT_TRUE(modal->cacheAsBitmap());
    // The pause button is off screen and no longer answers.
    openMenu();

    tapOn(*asset("Menu_Continue"));
    EXPECT_FALSE(menu->isOpen());
    EXPECT_FALSE(level->isPaused());
    EXPECT_TRUE(panelsFree());
    EXPECT_EQ(menuLayer(), std::vector<const DisplayObject*>{pauseButton().get()});
    EXPECT_DOUBLE_EQ(modal->alpha(), 1);
    EXPECT_FALSE(modal->cacheAsBitmap());
    // One btnSettings for two taps in the corner: the second, made with the menu open, was not
    // taken.
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"btnSettings", "btnPlay"}));
}

// The pause button belongs to the closed menu: shown while the menu is open it would
// open the menu a second time over itself.
TEST_F(PauseMenuTest, ShowingThePauseButtonWhileTheMenuIsOpenKeepsItAway) {
    build();
    openMenu();
    menu->setVisible(true);
    EXPECT_FALSE(pauseButton()->visible());
    openMenu();
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"btnSettings"});
    tapOn(*asset("Menu_Continue"));
    EXPECT_TRUE(pauseButton()->visible());
    EXPECT_TRUE(onMenuLayer(pauseButton().get()));
}

TEST_F(PauseMenuTest, TheFinalLevelsMenuPausesAndResumesWithoutMovingThePanels) {
    build<FinalPauseMenu>();
    openMenu();
    EXPECT_TRUE(menu->isOpen());
    EXPECT_TRUE(level->isPaused());
    EXPECT_TRUE(panelsFree());
    tapOn(*asset("Menu_Continue"));
    EXPECT_FALSE(level->isPaused());
    EXPECT_TRUE(panelsFree());
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"btnSettings", "btnPlay"}));
}

TEST_F(PauseMenuTest, BackResumesThenLeavesForTheMenuAndNothingAnswersAfterwards) {
    build();
    openMenu();
    tapOn(*asset("Menu_Back"));
    EXPECT_EQ(exits, std::vector<std::string>{"special menu playing"});
    // A second finger on Continue, or on Back again, in the same moment.
    tapOn(*asset("Menu_Continue"), 2);
    tapOn(*asset("Menu_Back"), 3);
    tapOn(*asset("Menu_SoundOn"), 4);
    // None of the later taps is answered: the exits stay at one, mute() shows that the sound icon
    // did not react, and the missing btnPlay shows the same for Continue.
    EXPECT_EQ(exits.size(), 1U);
    EXPECT_FALSE(SoundManager::getInstance().mute());
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"btnSettings", "btnBack"}));
}

TEST_F(PauseMenuTest, TheToggleMutesForTheRunAndShowsTheIconOfTheState) {
    struct Case {
        bool mutedAtStart;
        int toggles;
    };
    // The rounds share one level but each builds its own menu, hence the dispose at the end. The
    // round with no toggles checks the icon that a newly opened menu picks when the sound is
    // already muted.
    for (const Case& c : {Case{false, 1}, Case{false, 2}, Case{true, 0}, Case{true, 1}, Case{true, 2}}) {
        SoundManager::getInstance().mute(c.mutedAtStart);
        build();
        openMenu();
        for (int i = 0; i < c.toggles; ++i) {
            const auto shown = SoundManager::getInstance().mute() ? asset("Menu_SoundOff") : asset("Menu_SoundOn");
            tapOn(*shown);
        }
        // An odd number of toggles flips the starting state. Muted at start with 1 toggle gives
        // true != true, so sounding; with 2 it gives true != false, so still muted.
        const bool muted = c.mutedAtStart != (c.toggles % 2 == 1);
        const auto expected = muted ? asset("Menu_SoundOff") : asset("Menu_SoundOn");
        const auto other = muted ? asset("Menu_SoundOn") : asset("Menu_SoundOff");
        const std::string label =
            std::string(c.mutedAtStart ? "muted" : "sounding") + " at start, " + std::to_string(c.toggles) + " toggles";
        EXPECT_EQ(SoundManager::getInstance().mute(), muted) << label;
        EXPECT_TRUE(onMenuLayer(expected.get())) << label;
        EXPECT_TRUE(expected->visible()) << label;
        EXPECT_FALSE(onMenuLayer(other.get())) << label;
        EXPECT_TRUE(menu->isOpen()) << label;
        // Closed and opened again, the menu shows the icon of the state it left.
        tapOn(*asset("Menu_Continue"));
        openMenu();
        EXPECT_TRUE(onMenuLayer(expected.get()) && expected->visible()) << label;
        menu->dispose();
    }
}

TEST_F(PauseMenuTest, DisposingAnOpenMenuTakesEverythingAwayAndRestoresTheBackground) {
    build();
    openMenu();
    menu->dispose();
    // A second dispose must change nothing, as the fixture's destructor disposes the menu once
    // more.
    menu->dispose();
    EXPECT_TRUE(menuLayer().empty());
    EXPECT_DOUBLE_EQ(modalBackground()->alpha(), 1);
    EXPECT_FALSE(modalBackground()->cacheAsBitmap());
    tapOn(*asset("Menu_Continue"));
    openMenu();
    // Disposing does not resume the level: it is still paused from the opening, and a Continue
    // that answered would have set it playing.
    EXPECT_TRUE(level->isPaused()) << "nothing answers a disposed menu";
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"btnSettings"});
}

// A place completed while the menu is open (a scene behaviour goes on during the pause):
// the completion panel takes the shared background, and hiding the menu must leave it
// dimmed under the panel.
TEST_F(PauseMenuTest, HidingAnOpenMenuForTheCompletionPanelLeavesThePanelItsBackground) {
    build();
    openMenu();
    // show() moves the shared background into the panel. A display object has one parent, so it
    // leaves the menu layer at that moment, and the menu must no longer restore it as its own.
    auto panel = std::make_shared<CompleteLevelPanel>();
    panel->show();
    menu->setVisible(false);
    EXPECT_FALSE(menu->isOpen());
    // Hiding closes the menu without resuming, unlike Continue, so the level stays paused behind
    // the panel.
    EXPECT_TRUE(level->isPaused());
    const auto modal = modalBackground();
    EXPECT_EQ(modal->parent(), panel.get());
    EXPECT_DOUBLE_EQ(modal->alpha(), 0.7);
    EXPECT_EQ(menuLayer(), std::vector<const DisplayObject*>{panel.get()});
    tapOn(*asset("Menu_Continue"));
    EXPECT_TRUE(level->isPaused());
    menu->dispose();
    EXPECT_EQ(modal->parent(), panel.get());
    EXPECT_DOUBLE_EQ(modal->alpha(), 0.7);
    panel->dispose();
}

TEST_F(PauseMenuTest, AMenuOutlivingItsLevelPausesAndLeavesNothing) {
    build();
    level->dispose();
    // Dropping the test's reference after the disposal leaves the menu with no working level to
    // call. It must still open, and Back must pass without an exit.
    level.reset();
    openMenu();
    EXPECT_TRUE(menu->isOpen());
    tapOn(*asset("Menu_Back"));
    EXPECT_TRUE(exits.empty());
    // The destructor calls level->dispose() without a null check, so the member needs a level
    // again.
    level = std::make_shared<Level>("unused");
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
