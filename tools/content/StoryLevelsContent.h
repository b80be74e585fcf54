#pragma once

#include <filesystem>
#include <string>

namespace tools::content {

// Writes the two scenes that open and close the story: "introductionFlashback", the
// hero's memory aboard the ship that the first Play leads into (with the extras library
// the title loads for it), and "ending", the homecoming that completes the game. Each is
// one scene with one object to use (the memory has two more that the hero refuses). Their data files come from content/levels/<scene>;
// their libraries and flat ground are drawn here.
class StoryLevelsContent {
public:
    static constexpr const char* INTRODUCTION = "introductionFlashback";
    static constexpr const char* ENDING = "ending";
    // The hero's look in the memory (the dress table's "Sunset", index 25): its dressed
    // parts are drawn here, the level file's first entity puts it on.
    static constexpr const char* FLASHBACK_DRESS = "Sunset";

    explicit StoryLevelsContent(std::filesystem::path output);

    // Answers false, with the reason in `error`, when a file could not be written.
    bool writeAll(std::string& error);

private:
    bool writeIntroduction(std::string& error);
    bool writeEnding(std::string& error);
    bool writeFlatGround(const std::string& scene, std::string& error);

    std::filesystem::path output_;
};

}  // namespace tools::content
