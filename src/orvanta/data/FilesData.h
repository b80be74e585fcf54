#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::io {
class XmlNode;
}

namespace orvanta::data {

// The file lists of a scene, every name relative to the scene's folder. A missing list
// element gives an empty list, a present but empty one a list of one empty name; a
// missing text element gives "".
class FilesData {
public:
    // Takes the "files" element; an empty node gives empty lists and texts.
    explicit FilesData(const platform::io::XmlNode& xml);

    std::vector<std::string> assetsFiles;
    std::vector<std::string> commonAssetsFiles;
    std::string inventoryData;
    std::string soundCommons;
    std::string parts;
    std::string partsCommons;
    std::string partsAssets;
    std::string partsCAssets;
    std::string animations;
    std::vector<std::string> animationsCommons;

    void parseData(const platform::io::XmlNode& xml);

    // The owner of the place's shared libraries, in their ids.
    static constexpr const char* COMMONS = "commons";
    // The id a library of these lists is registered under: its owner (the scene's id, or
    // COMMONS), "_" and the file's own name without its folders. The scene's loading, its
    // rasterising and its leaving must all name one library alike, or a library is kept
    // for the rest of the run or released before its parts are drawn.
    static std::string libraryId(std::string_view owner, std::string_view file);
};

}  // namespace orvanta::data
