#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/bitmap/TestLibrary.h"
#include "com/kovra/input/MouseInput.h"
#include "com/kovra/memory/AssetsCommon.h"
#include "com/kovra/sound/SoundManager.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/menu/GameStatus.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostSettings.h"
#include "platform/io/AppFolders.h"
#include "support/TestOutput.h"

namespace test_support {

// The pictures of the level's menus, written into a library and loaded for real: the
// pause menu's buttons (the sound-off icon narrower than the rest), the completion panel
// with its named parts, two titles, the completion picture and the "new extras" badge.
// The shared modal background and pause picture are registered as the start-up does.
//
// The game's root view and touch router stand on this host's stage, of the design size
// as for every test of the shared root view (which measures only the first stage it
// reaches in a process).
class LevelMenuFixture : public ::testing::Test {
protected:
    // Before every test: the shared registries it fills are emptied after each one.
    static void loadShared() {
        using namespace test_library;
        const auto symbolChild = [](std::string name, std::string ref, double x, double y) {
            LibraryWriter::Child child;
            child.kind = LibraryWriter::Child::Kind::Symbol;
            child.name = std::move(name);
            child.ref = std::move(ref);
            child.placements = {at(1, 1, x, y)};
            return child;
        };
        const auto plain = [](const std::string& name, double width, double height, std::uint32_t argb, double x = 0,
                              double y = 0) {
            return symbol(name, 1, {rectangle("", width, height, argb, {at(1, 1, x, y)})});
        };
        std::vector<LibraryWriter::Symbol> symbols = {
            symbol("Holder", 1, {}),
            plain("RobotFace", 120, 120, 0xFF33AA33),
            symbol("Panel_Complete", 1,
                   {rectangle("", 720, 620, 0xFFDDDDDD, {at(1, 1)}), symbolChild("container", "Holder", 360, 250),
                    symbolChild("containerCompleted", "Holder", 360, 78),
                    rectangle("Btn_Play", 120, 120, 0xFF3333AA, {at(1, 1, 150, 450)}),
                    symbolChild("Btn_Robot", "RobotFace", 450, 450)}),
            plain("Completed_en", 200, 40, 0xFFAA0000, -100, -20),
            plain("Completed_fr", 240, 40, 0xFF00AA00, -120, -20),
            symbol("Icon_NewExtras", 2,
                   {rectangle("", 20, 20, 0xFFFFCC00, {at(1, 1, -10, -10)}),
                    rectangle("", 22, 22, 0xFFFFDD00, {at(2, 2, -11, -11)})}),
            plain("Popup_CompletedAnimation", 100, 80, 0xFF8844CC, -50, -40),
            plain("Menu_Continue", 300, 110, 0xFF2266AA),
            plain("Menu_Back", 300, 110, 0xFFAA6622),
            plain("Menu_SoundOn", 300, 110, 0xFF22AA66),
            plain("Menu_SoundOff", 220, 110, 0xFF666666),
        };
        loaded_ = loadPermanent("level_menus", symbols);
        auto& common = com::kovra::memory::AssetsCommon::getInstance();
        if (common.getAsset("modalBackground") == nullptr) {
            auto modal = std::make_shared<platform::display::Sprite>();
            modal->graphics().beginFill(0x000000);
            modal->graphics().drawRect(-10, -10, 3000, 2000);
            common.addAsset(modal, "modalBackground");
        }
        if (common.getAsset("Pause_Button") == nullptr) {
            auto pause = std::make_shared<platform::display::Sprite>();
            pause->graphics().beginFill(0xFFFFFF);
            pause->graphics().drawRect(-30, -30, 60, 60);
            common.addAsset(pause, "Pause_Button");
        }
    }

    LevelMenuFixture() {
        host.stage().addChild(view);
        com::kovra::input::MouseInput::getInstance().setStage(host.stage());
        platform::io::AppFolders::setStorageFolder(scratchFolder("LevelMenus"));
        orvanta::levels::AppCommunicationHelper::language = "en";
        com::kovra::sound::SoundManager::getInstance().mute(false);
        {
            platform::core::ErrorCapture quiet;
            status = orvanta::menu::GameStatus::getInstance();
        }
        // As the program does when it starts.
        orvanta::menu::GameStatus::install();
        status->hasNewExtras = false;
        // First uses of the shared sound and progress registries report what the test
        // folders lack; that is not the test's business.
        errors.clear();
    }
    ~LevelMenuFixture() override {
        com::kovra::sound::SoundManager::getInstance().mute(false);
        status->hasNewExtras = false;
        orvanta::levels::AppCommunicationHelper::language = "en";
    }
    void SetUp() override {
        loadShared();
        ASSERT_TRUE(loaded_);
        ASSERT_GT(view->deviceHeight(), 0);
        platform::core::ErrorCapture quiet;
        com::kovra::bitmap::BitmapLibrary::getInstance().addStateParts({"Popup_CompletedAnimation"}, {}, 2);
    }
    void TearDown() override { com::kovra::bitmap::BitmapLibrary::getInstance().clearAllStateAnimations(); }

    // A finger down and up at the middle of the object as the stage shows it.
    void tapOn(const platform::display::DisplayObject& object, int finger = 1) {
        const platform::display::Rectangle bounds = object.getBounds(nullptr);
        tapAt(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2, finger);
    }
    void tapAt(double x, double y, int finger = 1) {
        host.touchBegin(finger, x, y);
        host.touchEnd(finger, x, y);
    }
    // The button sounds asked for: none is loaded, so each is reported by name.
    std::vector<std::string> soundsPlayed() const {
        const std::string prefix = "play by code sound ";
        std::vector<std::string> played;
        for (const auto& message : errors.messages()) {
            if (message.rfind(prefix, 0) == 0) played.push_back(message.substr(prefix.size()));
        }
        return played;
    }
    bool onMenuLayer(const platform::display::DisplayObject* object) const {
        return object != nullptr && object->parent() == view->layer(com::kovra::view::ViewController::MENU_LAYER).get();
    }
    static std::shared_ptr<platform::display::DisplayObject> modalBackground() {
        return com::kovra::memory::AssetsCommon::getInstance().getAsset("modalBackground");
    }

    platform::host::HeadlessHost host{platform::host::HostSettings{
        .width = com::kovra::view::ViewController::MAX_WIDTH, .height = com::kovra::view::ViewController::MAX_HEIGHT}};
    const std::shared_ptr<com::kovra::view::ViewController>& view = com::kovra::view::ViewController::getInstance();
    std::shared_ptr<orvanta::menu::GameStatus> status;
    platform::core::ErrorCapture errors;

private:
    static inline bool loaded_ = false;
};

}  // namespace test_support
