#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tools::content {

// Writes the demo's behaviour rooms, each a place of one scene whose rule lives in a
// level behaviour: the giant's hands guarding a bomb, the lava floor with its snake, the
// library's floor that shows only around the hero, the monument whose taps on a stair
// column walk the hero round by the terrace's end.
// Everything of a room comes from here: its level file, inventory, sound set, ground and
// library.
class RoomsContent {
public:
    explicit RoomsContent(std::filesystem::path output);

    // Answers false, with the reason in `error`, when a file could not be written.
    bool writeAll(std::string& error);

    // The monument's ground lines by number: the floor's rules are written for these. A
    // tap finds a column by its straight wall; the hero climbs it on the climb the steps
    // lead onto, an angled line on the same points, which a tap never finds. The climbs'
    // numbers are those the rules take for the columns when the hero stands on them.
    static constexpr int TERRACE = 6;
    static constexpr int LEFT_COLUMN = 11;
    static constexpr int RIGHT_COLUMN = 12;
    static constexpr int RIGHT_CLIMB = 14;
    static constexpr int LEFT_CLIMB = 15;

private:
    enum class TerrainType { HORIZONTAL = 1, VERTICAL = 2, VERTICAL_ANGLED = 6 };
    struct GroundPoint {
        int key;
        double x, y;
        // The hero's turn in degrees on a line that turns him by its points.
        std::optional<double> angle = std::nullopt;
    };
    struct GroundLine {
        TerrainType type = TerrainType::HORIZONTAL;
        std::vector<GroundPoint> points;
    };

    bool writeGiant(std::string& error);
    bool writeLava(std::string& error);
    bool writeLibrary(std::string& error);
    bool writeMonument(std::string& error);
    bool writeMonumentGround(std::string& error);
    bool writeGround(const std::string& room, const std::vector<GroundLine>& lines, std::string& error);
    // A room's ground: `lines` floors across the scene, the first at y 600 and each next
    // one `spacing` higher, keyed by x.
    bool writeFlatGround(const std::string& room, std::string& error, int lines = 1, int spacing = 0);
    bool writeText(const std::string& gamePath, const std::string& text, std::string& error);

    std::filesystem::path output_;
};

}  // namespace tools::content
