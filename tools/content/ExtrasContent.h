#pragma once

#include <filesystem>
#include <string>

namespace tools::content {

// The extras screen's library "robotConstruction/resources.swf": the robot with its
// pieces, screen, grid window, handle and holders, the grid's tile, frame and "new"
// badge, every extra's icon, shadow and clip, the clip of a missing extra and the play
// button, the counters and the screen's title in each language.
class ExtrasContent {
public:
    explicit ExtrasContent(std::filesystem::path output);

    // Answers false, with the reason in `error`, when the library could not be written.
    bool writeAll(std::string& error);

private:
    std::filesystem::path output_;
};

}  // namespace tools::content
