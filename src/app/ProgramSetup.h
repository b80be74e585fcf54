#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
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

namespace app {

// What the program settles before a host runs the game, shared by the program and by
// the tools that play it in-process: the folders, the device facts and the services
// from the options, the game's screens, and the application's start and stop on a stage.
class ProgramSetup {
public:
    ProgramSetup() = delete;

    // Why the program cannot run with these options, before anything opens and before
    // anything is written in the storage folder: an application folder that is missing,
    // unreadable or holds no game, a storage folder that is, holds or lies inside it, or
    // a screenshot folder that cannot be made or written (made here when missing).
    static std::optional<std::string> whyNotStart(const CommandLine& options);

    // The folder a headless run writes its pictures in, spelled as its messages name it
    // ("." and ".." folded, no separator doubled or at the end); empty: no pictures. The
    // application and storage folders are spelled so too, made full paths.
    static std::filesystem::path screenshotFolder(const CommandLine& options);

    // Names the application and storage folders, sets the device facts and the services'
    // back end; answers the settings a host is opened with. Writes nothing.
    static platform::host::HostSettings apply(const CommandLine& options);

    // Holds the storage folder (AppFolders) against every other run of the game until the
    // application stops, making it when missing, then clears it of the temporary files of
    // writes that were cut short; a notice says when progress cannot be kept there. Why
    // not, when another run holds it: nothing of the folder is changed then. Holding the
    // folder this run holds already does nothing. The program asks before a window opens;
    // startApplication asks in any case.
    static std::optional<std::string> holdStorage();

    // The application on a stage; it starts as soon as it is on it. The one start of the
    // game, for the program and for every tool and test that plays it: the storage folder
    // is held first (holdStorage: null, and a notice, when another run holds it), what
    // stands in a save's place and cannot hold it is set aside (SaveFiles), and the
    // application is handed the places set aside, for the progress it reads. The
    // program takes the game's own screens (`states` none: Pelagrin::gameStateTypes())
    // on the game's one loop (`loop` null); a tool or a test may put screens of its own
    // in the place of some (a route straight into a place in the title's), or run them
    // on a loop of its own.
    static std::shared_ptr<shell::Pelagrin> startApplication(platform::display::Stage& stage,
                                                             std::optional<shell::GameStateTypes> states = std::nullopt,
                                                             com::kovra::core::CoreLoop* loop = nullptr);
    // Ends the running state, which lets go of what it holds, closes the progress
    // database and lets go of the storage folder.
    static void stopApplication(const std::shared_ptr<shell::Pelagrin>& application);
};

}  // namespace app
