#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/io/AmfValue.h"

namespace tools::content {

// A scene's ground file: its lines as one AMF3 object, deflated, the form the game's
// ground reader takes.
class GroundFile {
public:
    GroundFile() = delete;

    // Writes `ground` to `path`; false with the reason in error when it cannot.
    static bool write(const std::filesystem::path& path, const platform::io::AmfValue& ground, std::string& error);

    // A ground point and a list of values, the pieces a ground is made of.
    static platform::io::AmfValue point(double x, double y);
    // A point of a line that turns the hero by its angle (degrees) as he walks it.
    static platform::io::AmfValue point(double x, double y, double angle);
    static platform::io::AmfValue list(std::vector<platform::io::AmfValue> items);
    // A ground of one floor at height y across x 0..width, keyed by x.
    static platform::io::AmfValue flat(int width, double y);
};

}  // namespace tools::content
