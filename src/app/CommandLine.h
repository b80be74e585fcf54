#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/OptionTable.h"
#include "platform/display/RenderThreads.h"

namespace app {

// The options of the pelagrin program.
struct CommandLine {
    bool headless = false;
    std::string applicationFolder;  // empty: the demo game built with the project
    std::string storageFolder;      // empty: defaultStorageFolder()
    int frames = 1800;
    bool framesGiven = false;  // a window runs until it is closed unless a count is given
    std::string device = "phone";
    std::string language = "en";
    std::string locale = "en-US";
    std::string screenshotFolder;  // empty: no screenshots
    std::string touchesFile;       // empty: the headless run taps through the demo by itself
    int every = 60;
    bool everyGiven = false;
    // Given: only these frames are written, in place of every `every`-th and the last.
    std::vector<int> shots;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    bool verbose = false;
    // "local": the game service and cloud store kept in the storage folder; "none": no
    // service at all (the do-nothing back end).
    std::string services = "local";
    bool help = false;
    int renderThreads = platform::display::defaultRenderThreads();  // 1: no drawing threads
    bool stats = false;                                             // a headless run prints what its frames cost

    // Answers nothing and fills `error` when an option is unknown or its value is bad.
    static std::optional<CommandLine> parse(const std::vector<std::string>& arguments, std::string& error);
    static std::string usage();
    // The program's options, each row writing into `options` (which must outlive the
    // table): what parse() reads, and what a tool that plays the game takes of them.
    static OptionTable optionTable(CommandLine& options);
    // Where saved progress lives unless --storage says: $XDG_DATA_HOME/pelagrin, else
    // $HOME/.local/share/pelagrin, else WORKING_STORAGE_FOLDER in the working folder.
    static std::string defaultStorageFolder();
    static constexpr const char* WORKING_STORAGE_FOLDER = "pelagrin-data";
};

}  // namespace app
