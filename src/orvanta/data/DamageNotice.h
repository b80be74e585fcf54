#pragma once

#include <string>
#include <string_view>

namespace orvanta::data {

// The line the person running the program hears when damage to the game's own files
// leaves the game, or one of its scenes, unplayable: told once a run for each file,
// quiet run or not. A run that ends by itself says in its status whether it told one.
class DamageNotice {
public:
    DamageNotice() = delete;

    static void cannotBePlayed(std::string_view file, std::string_view line);
    // A scene's own file that could not be read: "the scene <scene> cannot be played: its
    // <called> <file> cannot be read (<why>)", the file named as fileName has it.
    static void sceneCannotBePlayed(std::string_view scene, std::string_view called, std::string_view file,
                                    std::string_view why);
    // The file as a line names it and as it is told once: a scene reaches a file of the
    // place through "..", and "levels/a/../b/x" is "levels/b/x".
    static std::string fileName(std::string_view file);
    // Whether this run told that something cannot be played.
    static bool toldUnplayable();
};

}  // namespace orvanta::data
