#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ProgramSetup.h"
#include "app/ProgramStart.h"
#include "app/RunningProgram.h"
#include "app/shell/DeviceProfile.h"
#include "app/shell/Pelagrin.h"
#include "com/kovra/core/GameState.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/menu/MenuState.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/TouchScript.h"
#include "platform/io/AppFolders.h"
#include "support/ProgramStartWords.h"
#include "support/TestOutput.h"

namespace test_support {

// The program's shell on the headless host, on a device (the default one unless told), over the demo's
// files and a fresh storage folder. The title is a stand-in that makes what the start-up
// makes and opens the menu the first time; every later visit is counted.
class MenuRunFixture : public ::testing::Test {
protected:
    class TitleStandIn : public com::kovra::core::GameState {
    public:
        explicit TitleStandIn(const std::string& name) : GameState(name) {}
        void init() override {
            if (visits()++ > 0) return;
            if (beforeMenu()) beforeMenu()();
            // The shell's start-up has made the shared assets before the title is entered.
            if (hasFinished) {
                hasFinished->dispatch(orvanta::levels::AppCommunicationHelper::SPECIAL,
                                      orvanta::levels::AppCommunicationHelper::MENU_STATE);
            }
        }
        void dispose() override {
            alive_.reset();
            GameState::dispose();
        }
        // Runs once the shell has read the common data, before the menu opens.
        static std::function<void()>& beforeMenu() {
            static std::function<void()> hook;
            return hook;
        }
        static int& visits() {
            static int count = 0;
            return count;
        }

    private:
        std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    };

    explicit MenuRunFixture(const std::string& storageName = "MenuRun",
                            const app::shell::DeviceProfile& device = app::shell::DeviceProfile::defaultProfile())
        : device(device) {
        storage = scratchFolder(storageName) / "storage";
        std::filesystem::remove_all(storage);
        std::filesystem::create_directories(storage);
        TitleStandIn::visits() = 0;
        TitleStandIn::beforeMenu() = nullptr;
    }
    ~MenuRunFixture() override {
        program.reset();
        platform::core::DeviceInfo::reset();
    }

    // Starts the program as its command line does; `beforeMenu` runs once the common
    // data is read, before the menu.
    void start(std::function<void()> beforeMenu = nullptr) {
        TitleStandIn::beforeMenu() = std::move(beforeMenu);
        app::ProgramSetup::StandIns standIns;
        standIns.states = app::shell::Pelagrin::gameStateTypes();
        standIns.states->enterState = com::kovra::core::stateFactory<TitleStandIn>();
        standIns.drawWhenRead = true;
        standIns.prepare = beforeGame;
        app::ProgramStart started = test_support::startProgram(
            {"--headless", "--app", appFolder.string(), "--storage", storage.string(), "--device", device.name},
            std::move(standIns));
        ASSERT_NE(started.program, nullptr) << started.why;
        program = std::move(started.program);
        application = program->application();
    }
    platform::host::HeadlessHost& host() const { return *program->headless(); }

    std::shared_ptr<orvanta::menu::MenuState> menu() const {
        return std::dynamic_pointer_cast<orvanta::menu::MenuState>(application->currentGameState());
    }
    bool menuBuilt() const { return menu() != nullptr && menu()->isBuilt(); }

    bool tickUntil(const std::function<bool()>& condition, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            tick();
        }
        return condition();
    }
    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            host().tick();
            ++frame;
            if (script != nullptr) script->send(frame - scriptStart, host());
        }
    }
    // Plays a touch script from tests/fixtures/touches, its frame 1 being the next tick.
    void play(const std::string& name) {
        std::string error;
        auto loaded =
            platform::host::TouchScript::load(std::filesystem::path(PELAGRIN_FIXTURES) / "touches" / name, error);
        ASSERT_TRUE(loaded.has_value()) << error;
        script = std::make_unique<platform::host::TouchScript>(std::move(*loaded));
        scriptStart = frame;
    }
    // The middle of the object as the stage shows it.
    static platform::display::Point centreOf(const platform::display::DisplayObject& object) {
        const auto bounds = object.getBounds(nullptr);
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
    // The first object named `name` below `root`: its own children before deeper ones.
    static std::shared_ptr<platform::display::DisplayObject> findNamed(const platform::display::DisplayObject& root,
                                                                       const std::string& name) {
        const auto* container = root.asContainer();
        if (container == nullptr) return nullptr;
        if (auto found = container->getChildByName(name)) return found;
        for (int i = 0; i < container->numChildren(); ++i) {
            if (auto found = findNamed(*container->getChildAt(i), name)) return found;
        }
        return nullptr;
    }
    void tapOn(const platform::display::DisplayObject& object, int finger = 0) {
        const auto point = centreOf(object);
        host().tap(point.x, point.y, finger);
    }

    platform::core::ErrorCapture errors;
    const app::shell::DeviceProfile& device;
    // Runs once the program has set its folders, device and services, before the game
    // starts: a test's own service back end in place of the program's.
    std::function<void()> beforeGame;
    std::unique_ptr<app::RunningProgram> program;
    std::shared_ptr<app::shell::Pelagrin> application;
    std::filesystem::path storage;
    // The application folder the program starts on (--app): a damaged copy of the demo's.
    std::filesystem::path appFolder = PELAGRIN_DEMO_APP;
    std::unique_ptr<platform::host::TouchScript> script;
    int frame = 0;
    int scriptStart = 0;
};

}  // namespace test_support
