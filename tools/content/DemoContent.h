#pragma once

#include <filesystem>
#include <string>

namespace platform::io {
class AmfValue;
}

namespace tools::content {

// Writes the demo game's application folder: its resource libraries, drawn here, its
// sound files, synthesised here, and its data text files, copied from content/. The output depends on nothing but this
// code and those files, so every build writes the same bytes.
class DemoContent {
public:
    DemoContent(std::filesystem::path output, std::filesystem::path sources);

    // Answers false, with the reason in `error`, when a file could not be written.
    bool writeAll(std::string& error);

private:
    bool writeCommonResources(std::string& error);
    bool writeCommonParts(std::string& error);
    // Every file under the sources, at the same place in the output.
    bool copyDataFiles(std::string& error);
    // The libraries, parts lists and ground of the three harbour places.
    bool writeHarbours(std::string& error);
    bool writeWorkshopGround(std::string& error);
    // One scene's ground file: the value in AMF3, deflated.
    bool writeGround(const std::string& scene, const platform::io::AmfValue& ground, std::string& error);
    bool writeText(const std::string& gamePath, const std::string& text, std::string& error);

    std::filesystem::path output_;
    std::filesystem::path sources_;
};

}  // namespace tools::content
