#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/ProgramStart.h"
#include "app/shell/GameStateTypes.h"
#include "platform/host/HostSettings.h"

namespace app::shell {
class Pelagrin;
}
namespace com::kovra::core {
class CoreLoop;
}
namespace platform::display {
class Stage;
}
namespace platform::host {
class SdlHost;
}

namespace app {

// The one preparation of the program, shared by the program and by every tool and test
// that plays the game: the options checked, the folders, the device facts and the
// services set from them, the storage folder held, the host opened (a window, else
// headless) and the application started on its stage.
class ProgramSetup {
public:
    ProgramSetup() = delete;

    // What a tool or a test puts in place of the program's own.
    struct StandIns {
        // Screens of its own in the place of some (a route straight into a place in the
        // title's); none: the game's own (Pelagrin::gameStateTypes()).
        std::optional<shell::GameStateTypes> states;
        // A loop of its own; null: the game's one loop.
        com::kovra::core::CoreLoop* loop = nullptr;
        // Opens the window of a run without --headless in place of SdlHost::open (an
        // offscreen window of a benchmark); null with `error` set: the run goes headless.
        std::function<std::unique_ptr<platform::host::SdlHost>(const platform::host::HostSettings& settings,
                                                               std::string& error)>
            openWindow;
        // The headless host draws a frame only when it is read (a test that looks at few).
        bool drawWhenRead = false;
        // When the headless host takes in work finished on workers: at the next tick, or
        // as soon as it is done (a run paced in real time).
        platform::core::BackgroundJobs::Delivery backgroundDelivery =
            platform::core::BackgroundJobs::Delivery::AtNextTick;
        // Runs once the folders, the device facts and the services are set and the storage
        // folder is held, before the application starts: writes what an earlier run would
        // have left there (a returning player's progress), or sets facts of its own in
        // place of the program's (a version, a service's back end).
        std::function<void()> prepare;
    };

    // The game running as the options say, or why not and the status to end with. In
    // this order, each step only when those before it passed: the options and folders
    // are checked before anything is made or written (an application folder that is
    // missing, unreadable or holds no game, a storage folder that is, holds or lies
    // inside it, a screenshot folder that cannot be made or written, an option that goes
    // with --headless in a run that would open a window); the folders, device facts and
    // services are set; the storage folder is held against every other run (status 2
    // when another run holds it, told in a message box too when the run would have opened
    // a window); the screenshot folder is made; then, and only then, a window opens (or
    // the headless host when there is none) and the application starts on its stage.
    static ProgramStart start(const CommandLine& options, StandIns standIns);
    static ProgramStart start(const CommandLine& options);

    // The folder a headless run writes its pictures in, spelled as its messages name it
    // ("." and ".." folded, no separator doubled or at the end); empty: no pictures. The
    // application and storage folders are spelled so too, made full paths.
    static std::filesystem::path screenshotFolder(const CommandLine& options);

private:
    friend class RunningProgram;

    static std::optional<std::string> whyNotStart(const CommandLine& options);
    static platform::host::HostSettings apply(const CommandLine& options);
    static std::optional<std::string> holdStorage();
    static std::shared_ptr<shell::Pelagrin> startApplication(platform::display::Stage& stage, StandIns& standIns);
    static void stopApplication(const std::shared_ptr<shell::Pelagrin>& application);
};

}  // namespace app
