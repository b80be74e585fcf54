#pragma once

#include <filesystem>
#include <string>

#include "platform/io/PixelBuffer.h"
#include "platform/library/LibraryWriter.h"
#include "tools/content/HarbourLook.h"
#include "tools/content/HeroArt.h"

namespace tools::content {

// Writes the resource libraries, parts lists and ground of one of the demo's harbour
// places, as its look has them: the first scene's own library and parts, the dock scene's
// library, and the place-wide library and parts both scenes share. Their data files come
// from content/levels.
class HarbourContent {
public:
    HarbourContent(std::filesystem::path output, const HarbourLook& look);

    // Answers false, with the reason in `error`, when a file could not be written.
    bool writeAll(std::string& error);

private:
    bool writeHarbourLibrary(std::string& error);
    bool writeHarbourParts(std::string& error);
    bool writePlaceLibrary(std::string& error);
    bool writePlaceParts(std::string& error);
    bool writeDockLibrary(std::string& error);
    bool writeGround(std::string& error);
    // Adds a picture of the place's things, in the place's light.
    void addScenery(platform::library::LibraryWriter& library, const std::string& name,
                    platform::io::PixelBuffer picture) const;
    std::filesystem::path placeFile(const std::string& name) const;

    std::filesystem::path output_;
    const HarbourLook& look_;
    // The hero standing in the place's dress, at his size on the quay: the climber of the
    // stairs and the ladder, and the sailor the boats carry.
    const HeroArt::Picture hero_;
};

}  // namespace tools::content
