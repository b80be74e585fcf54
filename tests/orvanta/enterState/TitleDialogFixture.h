/*
 * Prepares the surroundings that the title's dialogs need and gives tests the means to tap, wait
 * and look at the results. The constructor attaches the shared view to a fresh host, empties the
 * storage folder and sets the menu, the extras and the facade's back end; SetUp then loads the
 * pictures. A test calls startProgress before it builds a dialog, and settle after each action
 * whose answer comes later. Stored state is read from the files and the database directly, so
 * checks do not depend on what the game holds in memory.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/TestLibrary.h"
#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/gameCenter/GameCenterController.h"
#include "com/kovra/gameCenter/IOSGameCenter2.h"
#include "com/kovra/input/MouseInput.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/ExtraData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/menu/MenuData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/menu/CloudProgress.h"
#include "orvanta/menu/GameStatus.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostSettings.h"
#include "platform/io/AppFolders.h"
#include "platform/io/FileStore.h"
#include "platform/io/SqliteDatabase.h"
#include "platform/io/SqliteStatement.h"
#include "platform/io/XmlDocument.h"
#include "platform/services/LocalCloudStore.h"
#include "platform/services/LocalGameService.h"
#include "support/TestOutput.h"

namespace test_support {

// The title's dialogs over the game's own facade, built with the local stand-ins of the
// game service and the cloud store, and the game's saved progress in a scratch storage
// folder: a menu of five entries and the extras a, b, c. The dialogs' pictures are
// written into a library and loaded for real.
class TitleDialogFixture : public ::testing::Test {
protected:
    // Before every test: the shared registries it fills are emptied after each one.
    static void loadShared() {
        using namespace test_library;
        // Places an empty container under the given name. It must start empty, because the tests
        // expect exactly one child once a dialog has put its text in.
        const auto holderAt = [](std::string name, double x, double y) {
            LibraryWriter::Child child;
            child.kind = LibraryWriter::Child::Kind::Symbol;
            child.name = std::move(name);
            child.ref = "Holder";
            child.placements = {at(1, 1, x, y)};
            return child;
        };
        // Places a button that has its own textContainer inside, so a label can be put on it.
        const auto partAt = [](std::string name, double x, double y) {
            LibraryWriter::Child child;
            child.kind = LibraryWriter::Child::Kind::Symbol;
            child.name = std::move(name);
            child.ref = "LabelledButton";
            child.placements = {at(1, 1, x, y)};
            return child;
        };
        // A plain bar serves as text: the tests compare the clip and not what is written on it.
        const auto text = [](const std::string& name, std::uint32_t argb) {
            return symbol(name, 1, {rectangle("", 200, 40, argb, {at(1, 1)})});
        };
        // The child names must match those the dialogs and tests look up. The nameless rectangle
        // in each panel is its background and fixes its unscaled size, such as 800 by 500, from
        // which the dialog's scale follows.
        std::vector<LibraryWriter::Symbol> symbols = {
            symbol("Holder", 1, {}),
            symbol("LabelledButton", 1,
                   {rectangle("", 200, 90, 0xFF3366AA, {at(1, 1)}), holderAt("textContainer", 0, 20)}),
            symbol("GameCenter_Popup", 1,
                   {rectangle("", 800, 500, 0xFFDDDDDD, {at(1, 1)}), holderAt("container", 300, 60),
                    partAt("SyncBtn", 60, 300), partAt("AchievementBtn", 540, 300), partAt("SyncGrey", 60, 400),
                    partAt("SaveGrey", 540, 400), rectangle("CloseBtn", 60, 60, 0xFFAA3333, {at(1, 1, 730, 10)})}),
            symbol("SyncInfo_Popup", 1,
                   {rectangle("", 800, 400, 0xFFCCCCEE, {at(1, 1)}), holderAt("container", 300, 60),
                    rectangle("OkBtn", 160, 90, 0xFF33AA33, {at(1, 1, 320, 280)})}),
            symbol("Restart_Popup", 1,
                   {rectangle("", 600, 400, 0xFFEEDDCC, {at(1, 1)}), holderAt("container", 200, 60),
                    rectangle("Accept", 160, 90, 0xFF33AA33, {at(1, 1, 60, 280)}),
                    rectangle("Cancel", 160, 90, 0xFFAA3333, {at(1, 1, 380, 280)})}),
        };
        // The credits: the title and two pages, the first with the five places of the
        // version; the digit N is a bar 10 + N high, so a drawn digit tells its value.
        symbols.push_back(symbol("Title", 1, {rectangle("", 600, 100, 0xFFFFD166, {at(1, 1)})}));
        std::vector<LibraryWriter::Child> page1 = {rectangle("", 600, 400, 0xFF3A506B, {at(1, 1)})};
        // The places are named vNum1 to vNum5 and stand 100 apart, so the third is at x 300.
        for (int place = 1; place <= 5; ++place)
            page1.push_back(holderAt("vNum" + std::to_string(place), 100.0 * place, 300));
        symbols.push_back(symbol("Credits1", 1, page1));
        symbols.push_back(symbol("Credits2", 1, {rectangle("", 600, 450, 0xFF1D3557, {at(1, 1)})}));
        for (int digit = 0; digit <= 9; ++digit) {
            symbols.push_back(
                symbol("num" + std::to_string(digit), 1, {rectangle("", 12, 10 + digit, 0xFFFFFFFF, {at(1, 1)})}));
        }
        std::uint32_t colour = 0xFF101010;
        for (const char* name :
             {"ConnectedTxt_en", "notConnectedTxt_en", "ICloudErrorTxt_en", "SyncTxt_en", "SavedTxt_en",
              "SyncBtnText_en", "SaveBtnTxt_en", "SyncGrey_en", "SaveGrey_en", "RestartTxt_en"}) {
            // The colour is raised before use, giving 0xFF202020 for the first text and 0xFFB0B0B0
            // for the tenth, so each has its own. Past fourteen names the lowest channel would
            // overflow into the next one.
            symbols.push_back(text(name, colour += 0x00101010));
        }
        loaded_ = loadPermanent("title_dialogs", symbols);
    }

    TitleDialogFixture() {
        host.stage().addChild(view);
        // Every test has its own host and stage, but the input object is shared, so it must be
        // pointed at the new stage each time.
        com::kovra::input::MouseInput::getInstance().setStage(host.stage());
        storage_ = scratchFolder("TitleDialogs") / "storage";
        // Progress left by an earlier test would change the starting level and extras, so the
        // folder is emptied before it is named as the storage folder.
        std::filesystem::remove_all(storage_);
        std::filesystem::create_directories(storage_);
        platform::io::AppFolders::setStorageFolder(storage_);
        // The text symbols loaded above end in _en, so the language must agree with them.
        orvanta::levels::AppCommunicationHelper::language = "en";
        useMenuAndExtras();
        // The game's facade, built once per process, over the local stand-ins.
        com::kovra::gameCenter::GameCenterController::setPlatformBackEnd([] {
            // The function captures nothing, so it can be kept beyond this fixture; the store it
            // hands over is the process-wide one.
            return std::make_unique<com::kovra::gameCenter::IOSGameCenter2>(
                platform::services::LocalGameService::create(), cloudStore(),
                orvanta::menu::CloudProgress::ofGameStatus());
        });
    }
    // The queue is shared by the process. Events still waiting could otherwise run in the next
    // test and reach objects that are gone.
    ~TitleDialogFixture() override { platform::core::EventQueue::main().clear(); }

    void SetUp() override {
        loadShared();
        // A fatal failure in SetUp keeps the test body from running, so no test goes looking for
        // pictures that did not load.
        ASSERT_TRUE(loaded_);
    }

    // The shared cloud store of the facade; its settings are the test's to change.
    static const std::shared_ptr<platform::services::LocalCloudStore>& cloudStore() {
        // One store serves the whole process, because the facade built once keeps using it. A
        // changed setting therefore lasts until a test puts it back.
        static const auto store = platform::services::LocalCloudStore::create();
        return store;
    }
    static com::kovra::gameCenter::GameCenterController& facade() {
        return com::kovra::gameCenter::GameCenterController::getInstance();
    }
    // The progress and the facade made, and the store's set-up answered.
    std::shared_ptr<orvanta::menu::GameStatus> startProgress() {
        std::shared_ptr<orvanta::menu::GameStatus> status;
        {
            // The capture covers only the making of the progress and the facade. It ends before
            // settling, so reports made later are not hidden by it.
            platform::core::ErrorCapture firstUse;
            status = orvanta::menu::GameStatus::getInstance();
            status->loadExtras();
            facade();
        }
        settle();
        return status;
    }

    // Four ticks are enough for the chains of answers in these tests, such as the extras and then
    // the level of a Sync, as long as the store has no delay set.
    void settle() {
        for (int i = 0; i < 4; ++i) host.tick();
    }
    // Touches the middle of the object's bounds through the host, so the tap takes the same way as
    // a real one and a hidden button gets nothing. Bounds at x 60 with width 200 are touched at x
    // 160.
    void tapOn(const platform::display::DisplayObject& object) {
        const platform::display::Rectangle bounds = object.getBounds(nullptr);
        host.touchBegin(1, bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        host.touchEnd(1, bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    // True only for a direct child of the menu layer. A null object gives false, so a clip that
    // was not found counts as not shown.
    bool onMenuLayer(const platform::display::DisplayObject* object) const {
        return object != nullptr && object->parent() == view->layer(com::kovra::view::ViewController::MENU_LAYER).get();
    }
    static std::shared_ptr<platform::display::MovieClip> asset(const std::string& name) {
        return com::kovra::loader::AssetsLibrary::getInstance().getAsset(name, {});
    }

    const std::filesystem::path& storage() const { return storage_; }
    void writeCloud(const std::string& name, const std::string& text) const {
        // The storage folder starts empty, so the cloud folder may not exist yet. The assertion
        // below only leaves this helper; the test itself goes on with the failure recorded.
        std::filesystem::create_directories(storage_ / "cloud");
        ASSERT_TRUE(platform::io::FileStore::writeText(storage_ / "cloud" / name, text));
    }
    std::string stored(const std::string& path) const {
        // The marker tells a missing file from an empty one.
        return platform::io::FileStore::readText(storage_ / path).value_or("(none)");
    }
    // A progress file of one big-endian whole number ("level", "completed", "firstTime").
    std::int32_t storedNumber(const std::string& path) const {
        // A missing or unreadable file gives -1, which no valid level has.
        return platform::io::FileStore::readInt32(storage_ / path).value_or(-1);
    }
    // One whole number from the progress database.
    std::int64_t query(const std::string& sql) const {
        // The database is opened anew for each query, so it shows what was really written. Both a
        // failed opening and a result without rows give -1, while a count that finds nothing gives
        // 0.
        platform::io::SqliteDatabase db;
        if (!db.open(storage_ / "status.db")) return -1;
        auto statement = db.prepare(sql);
        return statement.step() ? statement.columnInt(0) : -1;
    }

    platform::host::HeadlessHost host{platform::host::HostSettings{
        .width = com::kovra::view::ViewController::MAX_WIDTH, .height = com::kovra::view::ViewController::MAX_HEIGHT}};
    // A reference to the shared view, which outlives the fixture. What a test adds to it must be
    // taken off by that test.
    const std::shared_ptr<com::kovra::view::ViewController>& view = com::kovra::view::ViewController::getInstance();

private:
    static void useMenuAndExtras() {
        using namespace orvanta::data;
        // The five entries give the level range 0 to 5 that the clamping tests rely on, and the
        // names a, b and c are the only extras the game knows. Changing either changes the numbers
        // expected in the dialog tests.
        const auto menu = platform::io::XmlDocument::parse(
            "<menu><button i=\"0\" level=\"intro\" comic=\"1\"/><button i=\"1\" level=\"dock\" graphic=\"b1\"/>"
            "<button i=\"2\" level=\"lab\" graphic=\"b2\"/><button i=\"3\" level=\"storm\" graphic=\"b3\"/>"
            "<button i=\"4\" level=\"end\" graphic=\"b4\"/></menu>");
        com::kovra::errors::RejectedRecords rejected;
        MainData::menuData = std::make_shared<menu::MenuData>(menu->root(), rejected);
        const auto extras = platform::io::XmlDocument::parse(
            "<extras><extra i=\"0\" name=\"a\"/><extra i=\"1\" name=\"b\"/><extra i=\"2\" name=\"c\"/></extras>");
        MainData::extraData = std::make_shared<ExtraData>(extras->root());
    }

    std::filesystem::path storage_;
    // Static because loadShared is; it carries the result of the load to the check in SetUp.
    static inline bool loaded_ = false;
};

}  // namespace test_support
