/*
 * Checks on five device profiles that the title's open menus and dialogs leave the hero clear, and
 * that menus spare the plaque while dialogs cover it. Each case starts a whole program on its
 * device, brings the title up, opens the menus or panels and compares bounding boxes in stage
 * coordinates. start() comes first, since the host, the title and the boxes all depend on the
 * running program. No pictures are compared, only boxes, so transparent corners count as covered.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/ProgramSetup.h"
#include "app/ProgramStart.h"
#include "app/RunningProgram.h"
#include "app/shell/DeviceProfile.h"
#include "app/shell/Pelagrin.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/enterState/DropEnterStateMenu.h"
#include "orvanta/enterState/EnterState.h"
#include "orvanta/enterState/ITitleDialog.h"
#include "orvanta/enterState/TitleNCredits.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppFolders.h"
#include "support/ProgramStartWords.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using app::shell::DeviceProfile;
using app::shell::Pelagrin;
using com::kovra::view::ViewController;
using orvanta::enterState::DropEnterStateMenu;
using orvanta::enterState::EnterState;
using orvanta::enterState::TitleNCredits;
using platform::display::Rectangle;

// Touching edges count as inside, so a box holds itself.
bool holds(const Rectangle& outer, const Rectangle& inner) {
    return inner.left() >= outer.left() && inner.top() >= outer.top() && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

// Grows on all four sides around the same centre: a box at 100,50 of 200 by 80, grown by 10, is at
// 90,40 and 220 by 100.
Rectangle grown(const Rectangle& box, double by) {
    return {box.x - by, box.y - by, box.width + 2 * by, box.height + 2 * by};
}

// The title of a returning player on each device the program knows.
class TitleLayoutTest : public ::testing::TestWithParam<std::string> {
protected:
    // The profile is copied, and find() gives null for a name it does not know, so each name in
    // the list at the end must be a known profile.
    TitleLayoutTest() : device(*DeviceProfile::find(GetParam())) {}
    ~TitleLayoutTest() override {
        program.reset();
        platform::core::DeviceInfo::reset();
    }

    platform::host::HeadlessHost& host() const { return *program->headless(); }

    void start() {
        // Named after the device alone, so both tests on one device use the same folder and each
        // must empty it first.
        const auto storage = test_support::scratchFolder("TitleLayout") / GetParam();
        std::filesystem::remove_all(storage);
        std::filesystem::create_directories(storage);
        std::ofstream(storage / "firstTime") << "1";
        app::ProgramSetup::StandIns standIns;
        standIns.drawWhenRead = true;
        app::ProgramStart started = test_support::startProgram(
            {"--headless", "--app", PELAGRIN_DEMO_APP, "--storage", storage.string(), "--device", device.name},
            std::move(standIns));
        ASSERT_NE(started.program, nullptr) << started.why;
        program = std::move(started.program);
        application = program->application();
        // The marker is there: a tap skips the video and the splash.
        for (int i = 0; i < 900 && !titleReady(); ++i) {
            // Near the bottom left corner, measured from the device's own height: on a screen 750
            // high the tap is at 1,748.
            if (i % 20 == 0) host().tap(1, device.height - 2.0);
            host().tick();
        }
        ASSERT_TRUE(titleReady());
    }
    std::shared_ptr<EnterState> title() const {
        return std::dynamic_pointer_cast<EnterState>(application->currentGameState());
    }
    bool titleReady() const { return title() != nullptr && title()->isBuilt(); }
    // Stage coordinates make boxes from different parents comparable with each other and with the
    // device's width and height.
    Rectangle onStage(const platform::display::DisplayObject& object) { return object.getBounds(&host().stage()); }
    // Expects a closed menu. It waits up to 60 frames for the menu to open, then runs five more so
    // that the buttons are measured at rest.
    void open(const DropEnterStateMenu& menu) {
        const auto head = onStage(*menu.view()->getChildByName("Main"));
        host().tap(head.x + head.width / 2, head.y + head.height / 2);
        for (int i = 0; i < 60 && !menu.isOpened(); ++i) host().tick();
        host().tick(5);
        ASSERT_TRUE(menu.isOpened());
    }

    // Runs four frames after the tap, so callers can look at the result at once.
    void tapOn(const platform::display::DisplayObject& object) {
        const auto bounds = onStage(object);
        host().tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        host().tick(4);
    }
    static std::shared_ptr<platform::display::MovieClip> asset(const std::string& name) {
        return com::kovra::loader::AssetsLibrary::getInstance().getAsset(name, {});
    }
    // On show means being a direct child of the menu layer, as a panel that was closed is taken
    // off it.
    static bool shown(const platform::display::DisplayObject& panel) {
        return panel.parent() == ViewController::getInstance()->layer(ViewController::MENU_LAYER).get();
    }

    DeviceProfile device;
    std::unique_ptr<app::RunningProgram> program;
    std::shared_ptr<Pelagrin> application;
    // Listens from before start(). The destructor's body ends the program before any member goes,
    // so this is still there at that point.
    platform::core::ErrorCapture errors;
};

// Both drop menus opened at once: no button of either lies on the hero or on the title's
// plaque, and all of them stay on the screen.
TEST_P(TitleLayoutTest, TheOpenMenusCoverNeitherTheHeroNorThePlaque) {
    start();
    open(*title()->dropSettings());
    open(*title()->dropSocial());
    const auto hero = onStage(*title()->hero());
    const auto credits = std::dynamic_pointer_cast<TitleNCredits>(title()->credits());
    ASSERT_NE(credits, nullptr);
    const auto plaque = onStage(*credits->titlePiece());
    const Rectangle screen(0, 0, device.width, device.height);
    for (const auto& menu : {title()->dropSettings(), title()->dropSocial()}) {
        // Both menus use the same five part names, so a trace names the button but not which of
        // the two menus it is in.
        for (const char* name : {"Main", "Button1", "Button2", "Button3", "Button4"}) {
            SCOPED_TRACE(name);
            const auto button = onStage(*menu->view()->getChildByName(name));
            EXPECT_FALSE(button.intersects(hero)) << "on the hero";
            EXPECT_FALSE(button.intersects(plaque)) << "on the plaque";
            EXPECT_TRUE(holds(screen, button)) << "off the screen";
        }
    }
    for (const auto& message : errors.messages()) ADD_FAILURE() << message;
}

// Each panel of the two dialogs hides the title's plaque whole, its ribbon's ends
// included, and leaves a gap beside the hero standing at the left.
TEST_P(TitleLayoutTest, TheDialogsHideThePlaqueAndLeaveTheHeroClear) {
    start();
    const auto hero = onStage(*title()->hero());
    const auto credits = std::dynamic_pointer_cast<TitleNCredits>(title()->credits());
    ASSERT_NE(credits, nullptr);
    const auto plaque = onStage(*credits->titlePiece());
    // One hundredth of the screen's height, so the gap keeps its proportion: 7.5 pixels on a
    // screen 750 high.
    const double margin = device.height / 100.0;
    // A failed ASSERT in here leaves only this lambda, so the remaining panels are still checked.
    const auto check = [&](const char* name) {
        SCOPED_TRACE(name);
        const auto panel = asset(name);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(shown(*panel));
        const auto box = onStage(*panel);
        // The plaque is grown, not the panel: the panel has to reach past the plaque by the margin
        // on every side.
        EXPECT_TRUE(holds(box, grown(plaque, margin)))
            << "plaque " << plaque.left() << ".." << plaque.right() << " x " << plaque.top() << ".." << plaque.bottom()
            << ", panel " << box.left() << ".." << box.right() << " x " << box.top() << ".." << box.bottom();
        // The hero is grown in the same way, so a panel that merely comes closer than the margin
        // fails too.
        EXPECT_FALSE(box.intersects(grown(hero, margin)))
            << "hero right " << hero.right() << " top " << hero.top() << ", panel left " << box.left() << " bottom "
            << box.bottom();
        EXPECT_TRUE(holds(Rectangle(0, 0, device.width, device.height), box)) << "off the screen";
    };

    // Calls the handler directly with the item's number, so no drop menu has to be opened and none
    // stands open while the panels are measured.
    title()->onSettings(3);
    host().tick(4);
    check("GameCenter_Popup");
    tapOn(*asset("GameCenter_Popup")->getChildByName("SyncBtn"));
    // The result panel appears only when the sync has answered, so it is awaited for up to 60
    // frames; check() fails if it never came.
    for (int i = 0; i < 60 && !shown(*asset("SyncInfo_Popup")); ++i) host().tick();
    check("SyncInfo_Popup");
    tapOn(*asset("SyncInfo_Popup")->getChildByName("OkBtn"));
    // The first dialog must be gone before the second is opened, or the restart panel would be
    // checked with another still up.
    ASSERT_FALSE(shown(*asset("SyncInfo_Popup")));

    title()->onSettings(4);
    host().tick(4);
    check("Restart_Popup");
    for (const auto& message : errors.messages()) ADD_FAILURE() << message;
}

// Each test above runs once for each name, ten runs in all. A new device needs its name here and a
// profile that find() knows.
INSTANTIATE_TEST_SUITE_P(Devices, TitleLayoutTest,
                         ::testing::Values("phone", "phone-x", "phone-max", "phone-wide", "tablet"));

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
