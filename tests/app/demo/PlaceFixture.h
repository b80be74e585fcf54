#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/ProgramSetup.h"
#include "app/ProgramStart.h"
#include "app/RunningProgram.h"
#include "app/demo/DemoRouteState.h"
#include "app/demo/StageTargets.h"
#include "app/shell/DeviceProfile.h"
#include "app/shell/GameStateTypes.h"
#include "app/shell/Pelagrin.h"
#include "com/kovra/core/GameState.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/Level.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/TouchScript.h"
#include "platform/io/AppFolders.h"
#include "support/ProgramStartWords.h"
#include "support/TestOutput.h"

namespace test_support {

// The program with the demo's files on the headless host, its start states standing in
// for a route straight into one place, played frame by frame with an optional touch
// script. A test that has to prepare the game (a device, a sound player) does so before
// it calls start().
class PlaceFixture : public ::testing::Test {
protected:
    explicit PlaceFixture(const std::string& scratchName) : storage(scratchFolder(scratchName)) {}
    ~PlaceFixture() override {
        program.reset();
        platform::core::DeviceInfo::reset();
    }

    // The program's own state types, with the title, the menu and the extras all leading
    // through `route`.
    static app::shell::GameStateTypes routedThrough(const com::kovra::core::GameStateFactory& route) {
        auto states = app::shell::Pelagrin::gameStateTypes();
        states.enterState = states.menuState = states.robotState = route;
        return states;
    }
    // The demo's route into `place`; into a level it lets go of the menu's music first.
    static com::kovra::core::GameStateFactory routeInto(const std::string& place) {
        return [place](const std::string& name) {
            return std::make_shared<app::demo::DemoRouteState>(name, orvanta::levels::AppCommunicationHelper::LEVEL,
                                                               place);
        };
    }
    void start(const app::shell::GameStateTypes& states) {
        std::vector<std::string> words{"--headless", "--app", appFolder.string(), "--storage", storage.string()};
        if (device != nullptr) words.insert(words.end(), {"--device", device->name});
        app::ProgramSetup::StandIns standIns;
        standIns.states = states;
        standIns.drawWhenRead = true;
        // Without a device chosen the places are played with no model text, at the zoom
        // their taps and positions were laid out for.
        if (device == nullptr) standIns.prepare = [] { platform::core::DeviceInfo::reset(); };
        app::ProgramStart started = test_support::startProgram(words, std::move(standIns));
        ASSERT_NE(started.program, nullptr) << started.why;
        program = std::move(started.program);
        application = program->application();
        targets = std::make_unique<app::demo::StageTargets>(host().stage());
        touchTargets = targets.get();
    }
    void startIn(const std::string& place = app::demo::DemoRouteState::DEMO_PLACE) {
        start(routedThrough(routeInto(place)));
    }
    // The device the program starts on (--device): its screen's size, and its model
    // text, which chooses the zoom. Before start().
    void useDevice(const app::shell::DeviceProfile& profile) { device = &profile; }
    // The application folder the program starts on (--app): a damaged copy of the demo's.
    // Before start().
    void useApplicationFolder(const std::filesystem::path& folder) { appFolder = folder; }
    platform::host::HeadlessHost& host() const { return *program->headless(); }

    std::shared_ptr<orvanta::levels::Level> scene() const {
        return std::dynamic_pointer_cast<orvanta::levels::Level>(application->currentGameState());
    }
    orvanta::levels::entities::components::EntityComposer& entity(int id) const {
        return *scene()->entitiesController()->entities().at(static_cast<std::size_t>(id));
    }
    std::string state(int id) const { return entity(id).getCurrentState(); }
    orvanta::levels::entities::persistent::hero::Hero& hero() const { return *scene()->hero(); }
    // Placed by the scene and standing still, ready for the next tap.
    bool heroStands() const { return hero().currentGround() >= 0 && hero().isHeroActive() && !hero().isWalking(); }

    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            host().tick();
            ++frame;
            if (script != nullptr) script->send(frame - scriptStart, host(), touchTargets);
        }
    }
    // Frames until the condition holds; false when it never did.
    bool tickUntil(const std::function<bool()>& condition) { return tickUntil(condition, waitFrames); }
    bool tickUntil(const std::function<bool()>& condition, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            tick();
        }
        return condition();
    }
    // Ticks until the room plays with the hero on its ground.
    bool enter() {
        return tickUntil([&] { return scene() != nullptr && scene()->isPlaying() && heroOnGround(); });
    }
    // Ticks until the scene `name` plays with the hero on its ground: only then can it be
    // played.
    bool enterScene(const std::string& name) {
        return tickUntil([&] { return playingScene(name) && heroOnGround(); });
    }
    // Ticks until the scene `name` plays, the hero perhaps still on its way in.
    bool reachScene(const std::string& name) {
        return tickUntil([&] { return playingScene(name); });
    }

    // The hero at the entity, then its bubble's action, the way the hero drives them.
    void act(int id) {
        const auto& controller = scene()->entitiesController();
        controller->onHeroEvent(id, "Enter", 0);
        const int action = entity(id).actionForBubble();
        ASSERT_GE(action, 0) << entity(id).name() << " offers nothing in " << state(id);
        controller->onHeroEvent(id, "Bubble", action);
    }
    // A tap on the middle of a library asset as it shows on the stage, and one frame.
    void tapOn(const char* asset) {
        const auto view = com::kovra::loader::AssetsLibrary::getInstance().getAsset(asset, {});
        ASSERT_NE(view, nullptr) << asset;
        const platform::display::Rectangle bounds = view->getBounds(&host().stage());
        host().tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        host().tick();
    }
    void tapPauseButton() {
        host().tap(10, 10);
        host().tick();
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
    // Where a point of the play area shows on the stage.
    static platform::display::Point onStage(double x, double y) {
        return com::kovra::view::ViewController::getInstance()
            ->layer(com::kovra::view::ViewController::BACKGROUND_LAYER)
            ->localToGlobal({x, y});
    }

    platform::core::ErrorCapture errors;
    // The storage folder the program starts on (--storage).
    std::filesystem::path storage;
    std::filesystem::path appFolder = PELAGRIN_DEMO_APP;
    const app::shell::DeviceProfile* device = nullptr;
    std::unique_ptr<app::RunningProgram> program;
    std::unique_ptr<app::demo::StageTargets> targets;
    // Where the script's named targets are looked up (a test may look on).
    platform::host::TouchTargets* touchTargets = nullptr;
    std::shared_ptr<app::shell::Pelagrin> application;
    std::unique_ptr<platform::host::TouchScript> script;
    int frame = 0;
    int scriptStart = 0;
    // How long a wait may take before its condition counts as never holding.
    int waitFrames = 600;

private:
    bool playingScene(const std::string& name) const {
        return scene() != nullptr && scene()->id() == name && scene()->isPlaying();
    }
    bool heroOnGround() const { return scene()->hero()->currentGround() >= 0; }
};

}  // namespace test_support
