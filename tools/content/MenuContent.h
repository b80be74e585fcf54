#pragma once

#include <filesystem>
#include <string>

namespace tools::content {

// The demo's level menu and what it opens: the menu's library (background, header,
// entry buttons, lines, locks, ship, level popup), the first-time library with the
// first-level panel, each level's "popup.swf" and "extras.swf", the comics' pages, the
// menu's sounds, and the docks of the two further harbour places, which replay the
// harbour's dock under their own ids. Runs after the harbour's data files are copied.
class MenuContent {
public:
    explicit MenuContent(std::filesystem::path output);

    // Answers false, with the reason in `error`, when a file could not be made or written.
    bool writeAll(std::string& error);

private:
    bool writeMenuLibrary(std::string& error);
    bool writeFirstTimeLibrary(std::string& error);
    bool writeLevelLibraries(std::string& error);
    bool writeComics(std::string& error);
    bool writeSounds(std::string& error);
    bool copyDock(const std::string& level, std::string& error);

    std::filesystem::path output_;
};

}  // namespace tools::content
