/*
 * Drives the Game Center dialog by taps on its buttons and checks the text it shows, the progress
 * in memory, the progress files, the database and the cloud documents. A test opens the dialog,
 * writes cloud files, taps Sync or Save, and then settles so that the store's answers arrive
 * before anything is checked. The cloud store and the facade are shared by the whole process, so a
 * test that changes the store's settings to fail or delay puts them back.
 */
#include "orvanta/enterState/GameCenterPopup.h"

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "orvanta/enterState/TitleDialogFixture.h"
#include "platform/display/MovieClip.h"
#include "platform/services/LocalCloudStore.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::gameCenter::GameCenterController;
using com::kovra::view::ViewController;
using orvanta::enterState::GameCenterPopup;
using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;

// Adds the dialog and ways to read its panels to the title dialog fixture. Panels and texts are
// recognised by identity with the library's clips.
class GameCenterPopupTest : public test_support::TitleDialogFixture {
public:
    // This body runs before the base destructor clears the event queue, so the dialog lets go
    // first. The late result test has already disposed its dialog, so dispose must bear a second
    // call.
    ~GameCenterPopupTest() override {
        if (popup) popup->dispose();
    }

    // The dialog open, its hasToHide answered as the title does.
    void open(std::shared_ptr<GameCenterPopup> made) {
        popup = std::move(made);
        // The dialog only asks to be hidden; its owner does the hiding. The listener does that job
        // here and counts the requests.
        popup->hasToHide->add([this] {
            ++hides;
            popup->setVisible(false);
        });
        popup->setVisible(true);
    }
    void open() {
        // The progress and the facade are made and settled before the dialog is built, so it opens
        // with the connection already answered.
        status = startProgress();
        open(std::make_shared<GameCenterPopup>());
    }

    // The reference outlives the temporary pointer from asset(), so it relies on the library
    // keeping the clip.
    const DisplayObject& part(const char* panel, const char* name) const { return *asset(panel)->getChildByName(name); }
    // What the result panel says, or "" when it is not shown.
    std::string result() const {
        const auto panel = asset("SyncInfo_Popup");
        if (!onMenuLayer(panel.get())) return "";
        const auto* holder = panel->getChildByName("container")->asContainer();
        // A question mark stands for a panel that is shown with no text, several texts or an
        // unexpected one, so that a failed check differs from a hidden panel.
        if (holder->numChildren() != 1) return "?";
        for (const char* text : {"SyncTxt_en", "SavedTxt_en", "ICloudErrorTxt_en"}) {
            // The comparison is by object and not by name, which works because the library gives
            // the same clip for the same name each time.
            if (holder->getChildAt(0) == asset(text)) return text;
        }
        return "?";
    }
    bool saysConnected(bool connected) const {
        const auto* holder = asset("GameCenter_Popup")->getChildByName("container")->asContainer();
        return holder->numChildren() == 1 &&
               holder->getChildAt(0) == asset(connected ? "ConnectedTxt_en" : "notConnectedTxt_en");
    }
    void tapSync() { tapOn(part("GameCenter_Popup", "SyncBtn")); }
    // The button that saves is named AchievementBtn in the panel.
    void tapSave() { tapOn(part("GameCenter_Popup", "AchievementBtn")); }

    std::shared_ptr<orvanta::menu::GameStatus> status;
    std::shared_ptr<GameCenterPopup> popup;
    int hides = 0;
};

// The width sets the scale, and both axes share it, so the panel keeps its proportions whatever
// the device height is.
TEST_F(GameCenterPopupTest, OpensConnectedCentredAtThreeQuartersOfTheWidthWithItsLabels) {
    open();
    const auto panel = asset("GameCenter_Popup");
    EXPECT_TRUE(onMenuLayer(panel.get()));
    EXPECT_TRUE(saysConnected(true));
    EXPECT_NEAR(panel->width(), view->deviceWidth() * 0.75, 1e-6);
    EXPECT_DOUBLE_EQ(panel->scaleX(), panel->scaleY());
    EXPECT_NEAR(panel->x() + panel->width() / 2, view->deviceWidth() / 2.0, 1e-6);
    const auto* label =
        part("GameCenter_Popup", "SyncBtn").asContainer()->getChildByName("textContainer")->asContainer();
    ASSERT_EQ(label->numChildren(), 1);
    EXPECT_EQ(label->getChildAt(0), asset("SyncBtnText_en"));
}

TEST_F(GameCenterPopupTest, SyncAdoptsAHigherCloudLevelAndMoreExtrasIntoTheFilesAndTheDatabase) {
    open();
    writeCloud("levelData.txt", "3");
    // Entries are parted by slashes, each a name and a viewed flag: a is found and viewed, b is
    // found but not viewed. The name nothing is no extra of the game, so the database counts 2
    // captured and not 3.
    writeCloud("extrasData.txt", "a,1/b,0/nothing,1");
    tapSync();
    settle();
    EXPECT_EQ(result(), "SyncTxt_en");
    EXPECT_EQ(status->currentShipIdx(), 3);
    EXPECT_TRUE(status->isExtraStored("a"));
    EXPECT_TRUE(status->isExtraViewed("a"));
    EXPECT_TRUE(status->isExtraStored("b"));
    EXPECT_FALSE(status->isExtraViewed("b"));
    // The level must arrive in three places: the running progress, the level file and the
    // database.
    EXPECT_EQ(storedNumber("level"), 3);
    EXPECT_EQ(query("SELECT position FROM level WHERE name='Orvanta'"), 3);
    EXPECT_EQ(query("SELECT COUNT(*) FROM extras WHERE captured=1"), 2);
    EXPECT_EQ(query("SELECT viewed FROM extras WHERE name='a'"), 1);

    // Closing the result panel closes the whole dialog, so one request to hide is counted.
    tapOn(part("SyncInfo_Popup", "OkBtn"));
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(onMenuLayer(asset("SyncInfo_Popup").get()));
}

// A finished game here and an all but empty cloud copy: the counter, the badge and the
// completed game follow what is stored after the sync.
TEST_F(GameCenterPopupTest, SyncKeepsTheCountsOfTheExtrasStoredHereAndRestoresACompletedGame) {
    open();
    status->storeExtra("a");
    status->storeExtra("c");
    // Only c is viewed, so a alone keeps the marker for new extras on until it is viewed at the
    // end.
    status->setExtraViewed("c");
    // The menu has entries 0 to 4, so 5 is one past the last and means a completed game.
    writeCloud("levelData.txt", "5");
    writeCloud("extrasData.txt", "nothing,1");
    tapSync();
    settle();
    EXPECT_EQ(result(), "SyncTxt_en");
    // The cloud names no extra of the game, yet the count stays at the two stored here: Sync adds
    // to them and never takes away.
    EXPECT_EQ(status->extrasFound, 2);
    EXPECT_TRUE(status->hasNewExtras);
    EXPECT_EQ(query("SELECT COUNT(*) FROM extras WHERE captured=1"), 2);
    EXPECT_TRUE(status->hasCompletedGame);
    EXPECT_EQ(stored("completed"), "1");
    status->setExtraViewed("a");
    EXPECT_FALSE(status->hasNewExtras);
}

TEST_F(GameCenterPopupTest, ACloudLevelBeyondTheMenuIsClampedBeforeItIsAdopted) {
    open();
    writeCloud("levelData.txt", "40");
    // The capture must be in place before the tap, since the clamping is reported while Sync runs.
    platform::core::ErrorCapture errors;
    tapSync();
    settle();
    EXPECT_EQ(status->currentShipIdx(), 5);
    EXPECT_EQ(storedNumber("level"), 5);
    EXPECT_TRUE(errors.contains("Level index 40 from the cloud level outside 0..5, taken as 5"));
}

TEST_F(GameCenterPopupTest, SaveWritesTheLocalExtrasAndLevelToTheCloud) {
    open();
    status->storeExtra("c");
    status->setExtraViewed("c");
    tapSave();
    settle();
    EXPECT_EQ(result(), "SavedTxt_en");
    EXPECT_EQ(stored("cloud/extrasData.txt"), "c,1");
    // Nothing was played in this test, so the level saved is the starting 0.
    EXPECT_EQ(stored("cloud/levelData.txt"), "0");
}

// Each failure ends on the error text; a failed first step does not stop the second.
TEST_F(GameCenterPopupTest, FailuresAndUnreadableDocumentsEndWithTheErrorText) {
    open();
    writeCloud("levelData.txt", "2");
    writeCloud("extrasData.txt", "\xff\xfe");  // not UTF-8: reported, nothing adopted
    platform::core::ErrorCapture errors;
    tapSync();
    settle();
    EXPECT_EQ(result(), "ICloudErrorTxt_en");
    EXPECT_EQ(status->currentShipIdx(), 2) << "the level step still ran";
    EXPECT_TRUE(errors.contains("Cloud document extrasData.txt is not UTF-8 text"));

    tapOn(part("SyncInfo_Popup", "OkBtn"));
    popup->setVisible(true);
    EXPECT_EQ(result(), "") << "opened again on the main panel";
    cloudStore()->settings().failing = true;
    tapSave();
    settle();
    EXPECT_EQ(result(), "ICloudErrorTxt_en");
    // The failed save must leave the earlier document alone, so the 2 written at the start is
    // still there.
    EXPECT_EQ(stored("cloud/levelData.txt"), "2");
    // The store outlives this test, and the next one would fail if the setting stayed.
    cloudStore()->settings().failing = false;
}

// The store cannot read the extras document at all: the failure comes before the level
// is read, and the level's read is still heard and ends the Sync.
TEST_F(GameCenterPopupTest, AnExtrasDocumentTheStoreCannotReadEndsTheSyncWithTheErrorText) {
    open();
    // One byte over the limit is the smallest document the store must refuse.
    const std::string tooLarge(platform::services::LocalCloudStore::MAX_DOCUMENT_BYTES + 1, 'a');
    for (const bool folder : {false, true}) {
        // The level differs in each pass, 2 and then 3, so the second pass cannot succeed on what
        // the first one adopted.
        writeCloud("levelData.txt", folder ? "3" : "2");
        // The first pass leaves a file under the name that the second needs for a folder.
        std::filesystem::remove_all(storage() / "cloud" / "extrasData.txt");
        if (folder) {
            std::filesystem::create_directories(storage() / "cloud" / "extrasData.txt" / "inside");
        } else {
            writeCloud("extrasData.txt", tooLarge);
        }
        tapSync();
        settle();
        EXPECT_EQ(result(), "ICloudErrorTxt_en") << (folder ? "a folder" : "too large");
        EXPECT_EQ(status->currentShipIdx(), folder ? 3 : 2) << "the level step still ran";
        tapOn(part("SyncInfo_Popup", "OkBtn"));
        EXPECT_EQ(result(), "") << "closed";
        popup->setVisible(true);
    }
}

TEST_F(GameCenterPopupTest, ConflictingVersionsAreSettledWithTheFirstBeforeSyncReadsThem) {
    // The first version, 4, must win over both the other version and the 1 in the file. It is set
    // before the dialog opens, as the conflict has to be settled before Sync reads.
    cloudStore()->settings().conflicts = {{"levelData.txt", {"4", "1"}}};
    writeCloud("levelData.txt", "1");
    open();
    tapSync();
    settle();
    EXPECT_EQ(result(), "SyncTxt_en");
    EXPECT_EQ(stored("cloud/levelData.txt"), "4");
    EXPECT_EQ(status->currentShipIdx(), 4);
}

TEST_F(GameCenterPopupTest, ALateResultAfterClosingNeverShowsAPanel) {
    open();
    cloudStore()->settings().delayMilliseconds = 1000;
    tapSync();
    tapOn(part("GameCenter_Popup", "CloseBtn"));
    EXPECT_EQ(hides, 1);
    popup->dispose();
    for (int i = 0; i < 90; ++i) host.tick();
    EXPECT_EQ(result(), "");
    EXPECT_FALSE(onMenuLayer(asset("GameCenter_Popup").get()));
    // The facade lives on after the dialog, so dispose must take the dialog's listeners off it, or
    // a late answer would reach a dialog that is gone.
    EXPECT_EQ(facade().hasFailed.numListeners(), 0u);
    cloudStore()->settings().delayMilliseconds = 0;
}

TEST_F(GameCenterPopupTest, WithoutAPlatformBackEndItSaysNotConnectedAndEveryActionEndsWithTheError) {
    status = startProgress();
    GameCenterController::setPlatformBackEnd(nullptr);
    // Declared before the dialog is opened, because the dialog is given this controller by
    // reference.
    std::unique_ptr<GameCenterController> none;
    {
        platform::core::ErrorCapture tokenless;
        none = std::make_unique<GameCenterController>(nullptr);
    }
    open(std::make_shared<GameCenterPopup>(*none, status));
    EXPECT_TRUE(saysConnected(false));
    // Both actions run through the same steps by member pointer, and the dialog is shown again
    // after each so that the next tap meets the main panel.
    for (const auto action : {&GameCenterPopupTest::tapSync, &GameCenterPopupTest::tapSave}) {
        (this->*action)();
        settle();
        EXPECT_EQ(result(), "ICloudErrorTxt_en");
        tapOn(part("SyncInfo_Popup", "OkBtn"));
        popup->setVisible(true);
    }
    // The controller is a local and goes at the end of the test, before the fixture's destructor
    // runs, so the dialog must be disposed and dropped here.
    popup->dispose();
    popup.reset();
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
