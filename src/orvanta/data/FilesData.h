#pragma once

#include <string>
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
};

}  // namespace orvanta::data
