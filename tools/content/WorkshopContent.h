#pragma once

#include <filesystem>
#include <string>

namespace tools::content {

// Writes the library of the demo's workshop, the room whose entities each carry one
// entity behaviour. Its data files come from content/levels/workshop.
class WorkshopContent {
public:
    explicit WorkshopContent(std::filesystem::path output);

    // Answers false, with the reason in `error`, when the library could not be written.
    bool writeAll(std::string& error);

private:
    std::filesystem::path output_;
};

}  // namespace tools::content
