#pragma once

#include <filesystem>
#include <string>

namespace tools::content {

// Writes the resource libraries and parts lists of the demo's harbour place: the
// harbour scene's own library and parts, the dock scene's library, and the place-wide
// library and parts both scenes share. Their data files come from content/levels.
class HarbourContent {
public:
    explicit HarbourContent(std::filesystem::path output);

    // Answers false, with the reason in `error`, when a file could not be written.
    bool writeAll(std::string& error);

private:
    bool writeHarbourLibrary(std::string& error);
    bool writeHarbourParts(std::string& error);
    bool writePlaceLibrary(std::string& error);
    bool writePlaceParts(std::string& error);
    bool writeDockLibrary(std::string& error);
    bool writeText(const std::string& gamePath, const std::string& text, std::string& error);

    std::filesystem::path output_;
};

}  // namespace tools::content
