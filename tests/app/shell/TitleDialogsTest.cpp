/*
 * Drives the title screen's cloud, restart and credits views through a whole program on a headless
 * host, then checks what is on the menu layer, what was written to disk and the database, and how
 * some frames look. Each test calls start() first, which prepares an empty storage folder and taps
 * through to a built title; the other helpers rely on that. Actions go in as taps at the centre of
 * display objects, and results are read after enough frames have run. The cloud store is one
 * object shared by the tests in the process, while the storage folder belongs to a single test.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/ProgramSetup.h"
#include "app/ProgramStart.h"
#include "app/RunningProgram.h"
#include "app/shell/DeviceProfile.h"
#include "app/shell/Pelagrin.h"
#include "com/kovra/gameCenter/GameCenterController.h"
#include "com/kovra/gameCenter/IOSGameCenter2.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/sound/SoundManager.h"
#include "com/kovra/ui/ScaleButton.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/enterState/DropEnterStateMenu.h"
#include "orvanta/enterState/EnterState.h"
#include "orvanta/enterState/TitleNCredits.h"
#include "orvanta/menu/CloudProgress.h"
#include "orvanta/menu/GameStatus.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppFolders.h"
#include "platform/io/FileStore.h"
#include "platform/io/SqliteDatabase.h"
#include "platform/io/SqliteStatement.h"
#include "platform/media/AudioEngine.h"
#include "platform/services/LocalCloudStore.h"
#include "platform/services/LocalGameService.h"
#include "support/GoldenImage.h"
#include "support/ProgramStartWords.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using app::shell::Pelagrin;
using com::kovra::view::ViewController;
using orvanta::enterState::DropEnterStateMenu;
using orvanta::enterState::EnterState;
using orvanta::enterState::TitleNCredits;

// A file that cannot be opened gives "(none)", which differs from an empty file's empty string, so
// a failed comparison tells the two apart. Bytes are read in binary, with no newline trimmed.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "(none)";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program as main() builds it with the local game service and cloud store, on the
// default device, from its first frame to the title; the first play already done.
class TitleDialogsTest : public ::testing::Test {
protected:
    // `cloudCopy` is there before the program starts: the store is set up with it.
    void start(const std::map<std::string, std::string>& cloudCopy = {}) {
        // One folder for each test name, emptied first, so that progress left by an earlier run is
        // not read as this run's.
        storage = test_support::scratchFolder("TitleDialogs") /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(storage);
        std::filesystem::create_directories(storage);
        // Must exist before the program starts: with "1" in it the player counts as one who has
        // been here before. Accepting the restart dialog turns it to "0".
        std::ofstream(storage / "firstTime") << "1";
        app::ProgramSetup::StandIns standIns;
        standIns.drawWhenRead = true;
        // Runs later, from inside the start, so it holds its own copy of `cloudCopy` but reads
        // `storage` and `language` through the fixture. A test that wants another language
        // therefore sets it before calling start().
        standIns.prepare = [this, cloudCopy] {
            for (const auto& [name, text] : cloudCopy) writeCloud(name, text);
            // Starts from the default profile's facts and fixes the version, because the credits
            // print it and are compared with a stored image.
            platform::core::DeviceInfo::Facts device = app::shell::DeviceProfile::defaultProfile().facts();
            device.versionNumber = "1.2.345";
            device.preferredLanguages = {language};
            platform::core::DeviceInfo::set(device);
            // A factory, not an object: each call makes a new back end and game service around the
            // same shared cloud store, so settings a test made on that store beforehand are in
            // force.
            com::kovra::gameCenter::GameCenterController::setPlatformBackEnd([] {
                return std::make_unique<com::kovra::gameCenter::IOSGameCenter2>(
                    platform::services::LocalGameService::create(), cloudStore(),
                    orvanta::menu::CloudProgress::ofGameStatus());
            });
        };
        app::ProgramStart started = test_support::startProgram(
            {"--headless", "--app", PELAGRIN_DEMO_APP, "--storage", storage.string()}, std::move(standIns));
        // A failed ASSERT leaves only start(), not the test that called it, which is why the tests
        // wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(started.program, nullptr) << started.why;
        program = std::move(started.program);
        application = program->application();
        // Skip the video and the splash: the marker is there.
        for (int i = 0; i < 900 && !titleReady(); ++i) {
            // A tap every 20 frames, at most 45 within the 900 frames, since one tap may come
            // before there is anything to skip.
            if (i % 20 == 0) host().tap(10, 10);
            host().tick();
        }
        // The loop also ends when its frames run out, so the title is checked again here.
        ASSERT_TRUE(titleReady());
        host().tick(30);
    }
    // Lets go of the running program while its device facts are still set, and only then resets
    // those facts, which are global and would otherwise reach the next test.
    ~TitleDialogsTest() override {
        program.reset();
        platform::core::DeviceInfo::reset();
    }

    // Created on first use and kept until the process ends. Whatever a test changes in its
    // settings() lasts into the following tests unless it is put back.
    static const std::shared_ptr<platform::services::LocalCloudStore>& cloudStore() {
        static const auto store = platform::services::LocalCloudStore::create();
        return store;
    }
    // Null while another game state is current. The helpers below dereference it unchecked, so
    // they may be used only once start() has succeeded and while the title stays current.
    std::shared_ptr<EnterState> title() const {
        return std::dynamic_pointer_cast<EnterState>(application->currentGameState());
    }
    bool titleReady() const { return title() != nullptr && title()->isBuilt(); }
    // onMenuLayer() and shownText() compare by pointer, so they depend on the library giving the
    // same object each time a name is asked for.
    static std::shared_ptr<platform::display::MovieClip> asset(const std::string& name) {
        return com::kovra::loader::AssetsLibrary::getInstance().getAsset(name, {});
    }
    // Only a direct child of the menu layer counts. A panel that was taken off has another parent
    // or none, and its visible flag plays no part.
    bool onMenuLayer(const platform::display::DisplayObject& object) const {
        return object.parent() == ViewController::getInstance()->layer(ViewController::MENU_LAYER).get();
    }
    // The bounds are taken in stage coordinates, so the scale and place of every parent are
    // included: a box at x 100, 40 wide, is tapped at x 120. No frame is run here; the caller does
    // that where the effect needs time.
    void tapOn(const platform::display::DisplayObject& object) {
        const platform::display::Rectangle bounds = object.getBounds(&host().stage());
        host().tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    void tapPart(const char* panel, const char* part) {
        const auto target = asset(panel)->getChildByName(part);
        ASSERT_NE(target, nullptr) << part;
        tapOn(*target);
    }
    // Opens the settings menu and taps its item.
    void settingsItem(const char* item) {
        // Button2 opens the credits, Button3 the cloud dialog and Button4 the restart dialog. A
        // closed menu is opened first and given up to 60 frames to come to rest, because its items
        // move while it opens and a tap aimed at a moving item could miss.
        const auto& settings = *title()->dropSettings();
        if (!settings.isOpened()) {
            tapOn(*settings.view()->getChildByName("Main"));
            for (int i = 0; i < 60 && (settings.isOpening() || !settings.isOpened()); ++i) host().tick();
        }
        tapOn(*settings.view()->getChildByName(item));
    }
    // True only with all three visible, so expecting false proves just that at least one of them
    // is hidden.
    bool titleControlsShown() const {
        return title()->playButton()->view()->visible() && title()->dropSettings()->view()->visible() &&
               title()->dropSocial()->view()->visible();
    }
    // The text a panel's "container" shows, by the symbol it came from.
    std::string shownText(const char* panel) const {
        const auto* holder = asset(panel)->getChildByName("container")->asContainer();
        // Anything but exactly one child gives "?", so an empty container or a text left under a
        // new one fails the comparison.
        if (holder->numChildren() != 1) return "?";
        // Only the English symbols are listed; a text in another language would come back as "?".
        for (const char* text : {"ConnectedTxt_en", "notConnectedTxt_en", "SyncTxt_en", "SavedTxt_en",
                                 "ICloudErrorTxt_en", "RestartTxt_en"}) {
            if (holder->getChildAt(0) == asset(text)) return text;
        }
        return "?";
    }
    // Four frames for the store's or the game service's answer to arrive and be shown.
    void settle() { host().tick(4); }

    // A missing number gives -1, which cannot be taken for level 0, the value expected after a
    // restart.
    std::int32_t storedNumber(const std::string& path) const {
        return platform::io::FileStore::readInt32(storage / path).value_or(-1);
    }
    // Gives the first column of the first row. A database that does not open and a query without
    // rows both give -1, so a missing extra fails a check for 1, while COUNT(*) still yields a row
    // holding 0.
    std::int64_t query(const std::string& sql) const {
        platform::io::SqliteDatabase db;
        if (!db.open(storage / "status.db")) return -1;
        auto statement = db.prepare(sql);
        return statement.step() ? statement.columnInt(0) : -1;
    }
    // Makes the folder itself, because start() calls this before the program has run. The file is
    // replaced whole and gets no newline at its end.
    void writeCloud(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(storage / "cloud");
        std::ofstream(storage / "cloud" / name, std::ios::binary) << text;
    }
    void noErrors() const {
        for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
    }

    std::string language = "en";
    // Declared before `program`, so it listens before the start and outlives the program.
    platform::core::ErrorCapture errors;
    platform::host::HeadlessHost& host() const { return *program->headless(); }
    std::unique_ptr<app::RunningProgram> program;
    std::shared_ptr<Pelagrin> application;
    std::filesystem::path storage;
};

// The cloud dialog is the title's GameCenterPopup: its main panel, then the result.
TEST_F(TitleDialogsTest, TheCloudDialogSyncsAHigherLevelAndMoreExtrasIntoTheFilesAndTheDatabase) {
    ASSERT_NO_FATAL_FAILURE(start());
    // Written after the start, so the values can reach the game only through the sync tapped
    // below. In "harbourMedal,1" the number is the viewed flag; the name alone means the extra was
    // found.
    writeCloud("levelData.txt", "3");
    writeCloud("extrasData.txt", "harbourMedal,1");
    // The level starts at 0, so the 3 found later must come from the cloud copy.
    ASSERT_EQ(query("SELECT position FROM level"), 0);
    settingsItem("Button3");
    ASSERT_TRUE(onMenuLayer(*asset("GameCenter_Popup")));
    EXPECT_FALSE(titleControlsShown());
    EXPECT_EQ(shownText("GameCenter_Popup"), "ConnectedTxt_en");
    host().tick();
    EXPECT_TRUE(test_support::matchesGolden(host().frame(), "title_cloud_dialog"));

    // While the dialog is up, the hidden title controls take no tap.
    tapOn(*title()->playButton()->view());
    settle();
    EXPECT_TRUE(titleReady()) << "Play is hidden";

    tapPart("GameCenter_Popup", "SyncBtn");
    settle();
    ASSERT_TRUE(onMenuLayer(*asset("SyncInfo_Popup")));
    EXPECT_FALSE(onMenuLayer(*asset("GameCenter_Popup")));
    EXPECT_EQ(shownText("SyncInfo_Popup"), "SyncTxt_en");
    host().tick();
    EXPECT_TRUE(test_support::matchesGolden(host().frame(), "title_cloud_synced"));

    // The same result is checked in the running status, in the file and in the database, since a
    // sync that updated only one of them would leave the others behind.
    const auto status = orvanta::menu::GameStatus::getInstance();
    EXPECT_EQ(status->currentShipIdx(), 3);
    EXPECT_TRUE(status->isExtraStored("harbourMedal"));
    EXPECT_TRUE(status->isExtraViewed("harbourMedal"));
    EXPECT_EQ(storedNumber("level"), 3);
    EXPECT_EQ(query("SELECT position FROM level"), 3);
    EXPECT_EQ(query("SELECT captured FROM extras WHERE name='harbourMedal'"), 1);
    EXPECT_EQ(query("SELECT viewed FROM extras WHERE name='harbourMedal'"), 1);

    tapPart("SyncInfo_Popup", "OkBtn");
    EXPECT_FALSE(onMenuLayer(*asset("SyncInfo_Popup")));
    EXPECT_TRUE(titleControlsShown());
    EXPECT_FALSE(title()->dropSettings()->isOpened()) << "shown again closed";
    noErrors();
}

TEST_F(TitleDialogsTest, TheCloudDialogSavesAndShowsTheErrorWhenTheStoreFails) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto status = orvanta::menu::GameStatus::getInstance();
    status->storeExtra("harbourMedal");
    settingsItem("Button3");
    // In this dialog the part named AchievementBtn saves to the cloud.
    tapPart("GameCenter_Popup", "AchievementBtn");
    settle();
    EXPECT_EQ(shownText("SyncInfo_Popup"), "SavedTxt_en");
    // Found but not yet viewed, so the flag is 0.
    EXPECT_EQ(fileText(storage / "cloud" / "extrasData.txt"), "harbourMedal,0");
    EXPECT_EQ(fileText(storage / "cloud" / "levelData.txt"), "0");
    tapPart("SyncInfo_Popup", "OkBtn");

    // A store that fails: the save ends with the error text, the copy stays as it was.
    cloudStore()->settings().failing = true;
    // A save that went through would now write "harbourMedal,1"; the 0 still read below shows that
    // the failed one left the file alone.
    status->setExtraViewed("harbourMedal");
    settingsItem("Button3");
    EXPECT_TRUE(onMenuLayer(*asset("GameCenter_Popup"))) << "opened again on the main panel";
    EXPECT_FALSE(onMenuLayer(*asset("SyncInfo_Popup")));
    tapPart("GameCenter_Popup", "AchievementBtn");
    settle();
    EXPECT_EQ(shownText("SyncInfo_Popup"), "ICloudErrorTxt_en");
    host().tick();
    EXPECT_TRUE(test_support::matchesGolden(host().frame(), "title_cloud_error"));
    EXPECT_EQ(fileText(storage / "cloud" / "extrasData.txt"), "harbourMedal,0");
    tapPart("SyncInfo_Popup", "OkBtn");
    // Put back because later tests use the same store.
    cloudStore()->settings().failing = false;
    EXPECT_TRUE(titleControlsShown());
    noErrors();
}

TEST_F(TitleDialogsTest, AConflictFoundWhenTheStoreIsSetUpIsSettledWithTheFirstVersionBeforeSyncReadsIt) {
    // Has to be set before start(), as the conflict is met while the store is being set up. The
    // file holds "2" and the versions are "4" and "2": settling with the first makes the file "4",
    // and the sync then raises the level from 0 to 4.
    cloudStore()->settings().conflicts = {{"levelData.txt", {"4", "2"}}};
    ASSERT_NO_FATAL_FAILURE(start({{"levelData.txt", "2"}}));
    settingsItem("Button3");
    tapPart("GameCenter_Popup", "SyncBtn");
    settle();
    EXPECT_EQ(shownText("SyncInfo_Popup"), "SyncTxt_en");
    EXPECT_EQ(fileText(storage / "cloud" / "levelData.txt"), "4");
    EXPECT_EQ(storedNumber("level"), 4);
    EXPECT_EQ(query("SELECT position FROM level"), 4);
    tapPart("SyncInfo_Popup", "OkBtn");
    EXPECT_TRUE(titleControlsShown());
    noErrors();
}

// The restart dialog is the title's RestartPopup.
TEST_F(TitleDialogsTest, TheRestartDialogCancelsOrClearsTheProgressAndTheDatabase) {
    ASSERT_NO_FATAL_FAILURE(start());
    const auto status = orvanta::menu::GameStatus::getInstance();
    writeCloud("levelData.txt", "3");
    settingsItem("Button3");
    tapPart("GameCenter_Popup", "SyncBtn");
    settle();
    tapPart("SyncInfo_Popup", "OkBtn");
    status->storeExtra("harbourMedal");
    // Level 3, a found extra and a completed game give the restart something to clear; on fresh
    // storage the level check would pass without any clearing.
    status->completedGame();
    ASSERT_EQ(storedNumber("level"), 3);

    settingsItem("Button4");
    ASSERT_TRUE(onMenuLayer(*asset("Restart_Popup")));
    EXPECT_EQ(shownText("Restart_Popup"), "RestartTxt_en");
    EXPECT_FALSE(titleControlsShown());
    host().tick();
    EXPECT_TRUE(test_support::matchesGolden(host().frame(), "title_restart_dialog"));
    tapPart("Restart_Popup", "Cancel");
    EXPECT_FALSE(onMenuLayer(*asset("Restart_Popup")));
    EXPECT_TRUE(titleControlsShown());
    EXPECT_EQ(storedNumber("level"), 3) << "cancel changes nothing";
    EXPECT_EQ(fileText(storage / "firstTime"), "1");

    settingsItem("Button4");
    tapPart("Restart_Popup", "Accept");
    EXPECT_FALSE(onMenuLayer(*asset("Restart_Popup")));
    EXPECT_TRUE(titleControlsShown());
    EXPECT_EQ(storedNumber("level"), 0);
    EXPECT_EQ(fileText(storage / "firstTime"), "0");
    EXPECT_EQ(fileText(storage / "completed"), "0");
    EXPECT_EQ(query("SELECT position FROM level"), 0);
    // Counts flagged rows rather than all rows, so extras may stay in the table as long as both
    // flags are cleared.
    EXPECT_EQ(query("SELECT COUNT(*) FROM extras WHERE captured=1 OR viewed=1"), 0);
    EXPECT_EQ(fileText(storage / "cloud" / "levelData.txt"), "3") << "the cloud copy is left";
    EXPECT_FALSE(status->hasDoneFirstTime) << "Play now starts the introduction";
    noErrors();
}

TEST_F(TitleDialogsTest, TheCreditsScrollUpFollowADragAndAreRecordedAsAnAchievementOnce) {
    ASSERT_NO_FATAL_FAILURE(start());
    settingsItem("Button2");
    const auto credits = std::dynamic_pointer_cast<TitleNCredits>(title()->credits());
    ASSERT_NE(credits, nullptr);
    EXPECT_TRUE(credits->isModeCredits());
    EXPECT_FALSE(titleControlsShown());
    EXPECT_TRUE(title()->backButton()->view()->visible());
    const auto page1 = credits->creditsPage1();
    ASSERT_NE(page1, nullptr);

    // Up by itself, 1.3 pixels a frame.
    const double start = page1->y();
    // Ten frames at 1.3 make 13, subtracted because y grows downwards.
    host().tick(10);
    EXPECT_NEAR(page1->y(), start - 13, 1e-6);
    // With the ten above this makes 160 frames, the count the language test also runs before
    // comparing with the same image. The two counts must stay equal.
    host().tick(150);
    EXPECT_TRUE(test_support::matchesGolden(host().frame(), "title_credits")) << "the version reads 1.2.345";

    // A finger away from every button: the pages follow it one to one, and stand still
    // while it does.
    const double x = ViewController::getInstance()->deviceWidth() * 0.5;
    host().touchBegin(3, x, 300);
    host().tick();
    // Read one frame after the finger went down, so the drag is measured from a page that has
    // already stopped.
    const double held = page1->y();
    host().touchMove(3, x, 360);
    host().tick();
    EXPECT_NEAR(page1->y(), held + 60, 1e-6);
    // From 300 to 340 is 40 in all: the page follows the finger's present place and goes back when
    // the finger does.
    host().touchMove(3, x, 340);
    host().tick();
    EXPECT_NEAR(page1->y(), held + 40, 1e-6);
    host().tick(5);
    EXPECT_NEAR(page1->y(), held + 40, 1e-6) << "a finger held still stops the scroll";
    // Lifted where it last was, so the next frame holds only the scroll's own 1.3.
    host().touchEnd(3, x, 340);
    host().tick();
    EXPECT_NEAR(page1->y(), held + 40 - 1.3, 1e-6) << "lifted: up again";

    // Back, then credits again: drawn once, reported once, with the edition's suffix.
    tapOn(*title()->backButton()->view());
    EXPECT_FALSE(credits->isModeCredits());
    EXPECT_FALSE(page1->visible());
    EXPECT_TRUE(titleControlsShown());
    settingsItem("Button2");
    // The same page object as before, so the second visit built no new one.
    EXPECT_EQ(credits->creditsPage1(), page1);
    settle();
    // The whole file is compared, so a second line from the second visit would fail.
    EXPECT_EQ(fileText(storage / "gameService" / "achievements.txt"),
              std::string(TitleNCredits::ACHIEVEMENT) + com::kovra::gameCenter::IOSGameCenter2::EDITION_SUFFIX + "\n");
    noErrors();
}

// The pages are the library's art as it stands: a player of any language sees the same.
TEST_F(TitleDialogsTest, TheCreditsPagesShowTheSameWordsWhateverThePlayersLanguage) {
    // Set before start(), which hands it to the device facts. The image is the one used for the
    // English player.
    language = "ru";
    ASSERT_NO_FATAL_FAILURE(start());
    settingsItem("Button2");
    host().tick(160);
    EXPECT_TRUE(test_support::matchesGolden(host().frame(), "title_credits"));
    noErrors();
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
