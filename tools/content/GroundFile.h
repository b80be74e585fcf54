#pragma once

#include <filesystem>
#include <string>

namespace platform::io {
class AmfValue;
}

namespace tools::content {

// A scene's ground file: its lines as one AMF3 object, deflated, the form the game's
// ground reader takes.
class GroundFile {
public:
    GroundFile() = delete;

    // Writes `ground` to `path`; false with the reason in error when it cannot.
    static bool write(const std::filesystem::path& path, const platform::io::AmfValue& ground, std::string& error);
};

}  // namespace tools::content
