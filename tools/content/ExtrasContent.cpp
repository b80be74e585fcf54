#include "tools/content/ExtrasContent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/library/LibraryWriter.h"
#include "tools/content/Clips.h"
#include "tools/content/ExtraClips.h"
#include "tools/content/ExtraTokens.h"
#include "tools/content/LibraryFile.h"
#include "tools/content/Painter.h"
#include "tools/content/TextSymbols.h"
#include "tools/content/TitleText.h"

namespace tools::content {

using platform::io::PixelBuffer;
using platform::library::LibraryWriter;
using Child = Clips::Child;

namespace {

// The robot's drawing, in its own units: its origin is its top-right corner, so it
// spans x -ROBOT_WIDTH..0 and y 0..1000.
constexpr int ROBOT_WIDTH = 1000;
// The grid puts its cells one cell's height apart, 3 units in from the container's
// corner, and scrolls a 240-unit window between its first rows and its last: cells of 80
// in a window that starts 3 units down show three whole rows at either end.
constexpr int CELL = 80;
constexpr int CELL_INSET = 3;
constexpr int GRID_X = -860;
constexpr int GRID_Y = 448;
constexpr int WINDOW_HEIGHT = 240;
constexpr int WINDOW_WIDTH = 5 * CELL + 2 * CELL_INSET;
constexpr int SCREEN_X = -740;
constexpr int SCREEN_Y = 130;
constexpr int SCREEN_WIDTH = ExtraClips::WIDTH;
constexpr int SCREEN_HEIGHT = ExtraClips::HEIGHT;
constexpr int ICON = 64;

PixelBuffer shadowOf(const PixelBuffer& picture) {
    PixelBuffer shadow = picture;
    for (auto& pixel : shadow.pixels) {
        const std::uint32_t alpha = pixel >> 24;
        // Premultiplied dark blue at 45 % of the picture's coverage.
        const std::uint32_t a = alpha * 45 / 100;
        pixel = (a << 24) | ((0x1D * a / 255) << 16) | ((0x35 * a / 255) << 8) | (0x57 * a / 255);
    }
    return shadow;
}

PixelBuffer noise(int width, int height, std::uint32_t seed) {
    return Painter::paint(width, height, [=](double x, double y, std::uint32_t& rgb, double& alpha) {
        const std::uint32_t h = Painter::cellHash(static_cast<int>(x / 6), static_cast<int>(y / 6), seed);
        const auto grey = static_cast<std::uint32_t>(60 + (h & 0x7F));
        rgb = (grey << 16) | (grey << 8) | grey;
        alpha = 1;
        return true;
    });
}

PixelBuffer wall(int width, int height) {
    return Painter::paint(width, height, [=](double x, double y, std::uint32_t& rgb, double& alpha) {
        alpha = 1;
        const bool seam = std::fmod(x, 60) < 2 || std::fmod(y, 60) < 2;
        rgb = Painter::shade(0x264653, (seam ? 0.85 : 1.0) * (0.8 + 0.4 * (y / height)));
        return true;
    });
}

PixelBuffer playGlyph(int size) {
    const double r = size / 2.0;
    return Painter::paint(size, size, [=](double x, double y, std::uint32_t& rgb, double& alpha) {
        const double d = std::hypot(x - r, y - r);
        if (d > r) return false;
        alpha = 1;
        rgb = d > r - 6 ? 0xFFFFFF : 0x2A9D8F;
        const double px = x - r * 0.7;
        if (px > 0 && px < r * 0.8 && std::abs(y - r) < (r * 0.8 - px) * 0.6) rgb = 0xFFFFFF;
        return true;
    });
}

Child rect(const std::string& bitmap, double x, double y, std::string instance = "") {
    return Clips::bitmap(bitmap, Clips::steady(1, Clips::at(x, y)), std::move(instance));
}

}  // namespace

ExtrasContent::ExtrasContent(std::filesystem::path output) : output_(std::move(output)) {}

bool ExtrasContent::writeAll(std::string& error) {
    LibraryWriter library;
    library.addSymbol(Clips::clip("RobotSlot", 1, false, {}));
    const auto slot = [](const std::string& instance, double x, double y) {
        return Clips::symbol("RobotSlot", Clips::steady(1, Clips::at(x, y)), instance);
    };

    library.addBitmap("robotWall", wall(940, 427), 0.5, false);
    Clips::exportClip(library, Clips::still("Background", "robotWall", 0, 0));
    library.addBitmap("robotFloor", Painter::roundedRect(1000, 40, 6, 0x6D597A));
    Clips::exportClip(library, Clips::still("Floor", "robotFloor", 0, 0));
    library.addBitmap("robotBack", Painter::backButton(110));
    library.addSymbol(Clips::still("RobotBackGraphic", "robotBack", -55, -55));
    Clips::exportClip(library,
                      Clips::clip("Back_Btn", 1, false,
                                  {Clips::symbol("RobotBackGraphic", Clips::steady(1, Clips::at(0, 0)), "graphic")}));

    // The robot: head with its screen, torso with the grid's window, and the pieces that
    // completed entries bring (arms, legs, antenna).
    library.addBitmap("robotHead", Painter::roundedRect(600, 300, 40, 0x8D99AE));
    library.addBitmap("robotScreenFrame", Painter::roundedRect(SCREEN_WIDTH + 20, SCREEN_HEIGHT + 20, 12, 0x1D3557));
    library.addBitmap("robotTorso", Painter::roundedRect(800, 500, 50, 0xADB5BD));
    library.addBitmap("robotWindow", Painter::roundedRect(WINDOW_WIDTH + 10, WINDOW_HEIGHT + 10, 8, 0x1D3557));
    library.addBitmap("robotMask", Painter::roundedRect(WINDOW_WIDTH, WINDOW_HEIGHT, 1, 0xFFFFFF));
    library.addBitmap("robotTrack", Painter::roundedRect(12, 225, 6, 0x495057));
    library.addBitmap("robotHandle", Painter::roundedRect(26, 40, 10, 0xFFD166));
    library.addBitmap("robotArm", Painter::roundedRect(90, 330, 40, 0x6C757D));
    library.addBitmap("robotLeg", Painter::roundedRect(120, 95, 20, 0x6C757D));
    library.addBitmap("robotAntenna", Painter::disc(50, 0xEF476F));
    library.addBitmap("robotCounterPlate", Painter::roundedRect(200, 110, 20, 0x1D3557));
    for (int k = 0; k < 3; ++k) {
        library.addBitmap("robotLight" + std::to_string(k), Painter::disc(30, k == 0   ? 0xEF476F
                                                                              : k == 1 ? 0xFFD166
                                                                                       : 0x06D6A0));
    }
    library.addBitmap("robotLightOff", Painter::disc(30, 0x495057));
    library.addSymbol(Clips::still("RobotHandleGraphic", "robotHandle", 0, 0));
    library.addSymbol(Clips::clip("RobotScreen", 1, false, {}));
    library.addSymbol(Clips::clip("RobotGrid", 1, false, {}));
    library.addSymbol(Clips::still("RobotMaskShape", "robotMask", 0, 0));
    library.addSymbol(Clips::still("RobotArm", "robotArm", 0, 0));
    library.addSymbol(Clips::clip("RobotLegs", 1, false, {rect("robotLeg", 0, 0), rect("robotLeg", 320, 0)}));
    library.addSymbol(Clips::still("RobotAntenna", "robotAntenna", 0, 0));
    // Three lamps lit one after the other, on a loop.
    constexpr int lampFrames = 30;
    std::vector<Child> lamps;
    for (int k = 0; k < 3; ++k) {
        const std::string lit = "robotLight" + std::to_string(k);
        lamps.push_back(Clips::bitmap("robotLightOff", Clips::steady(lampFrames, Clips::at(k * 40.0, 0))));
        lamps.push_back(Clips::bitmap(lit, {{k * 10 + 1, k * 10 + 10, Clips::at(k * 40.0, 0), 1, true}}));
    }
    library.addSymbol(Clips::clip("RobotLamps", lampFrames, false, std::move(lamps)));

    // The layout stands the robot half a unit above the screen's top: its top band is
    // left empty, marked only by a clear pixel so that it counts in the robot's height.
    library.addBitmap("robotTop", PixelBuffer(2, 2, 0));
    const std::vector<Child> robot = {
        rect("robotTop", -500, 0),
        Clips::symbol("RobotArm", Clips::steady(1, Clips::at(-ROBOT_WIDTH, 450)), "piece1"),
        Clips::symbol("RobotArm", Clips::steady(1, Clips::at(-90, 450)), "piece2"),
        Clips::symbol("RobotLegs", Clips::steady(1, Clips::at(-700, 905)), "piece3"),
        Clips::symbol("RobotAntenna", Clips::steady(1, Clips::at(-525, 60)), "piece4"),
        rect("robotHead", -800, 100),
        rect("robotScreenFrame", SCREEN_X - 10, SCREEN_Y - 10),
        Clips::symbol("RobotScreen", Clips::steady(1, Clips::at(SCREEN_X, SCREEN_Y)), "screen"),
        rect("robotTorso", -900, 410),
        rect("robotWindow", GRID_X - 5, GRID_Y + CELL_INSET - 5),
        Clips::symbol("RobotGrid", Clips::steady(1, Clips::at(GRID_X, GRID_Y)), "container"),
        Clips::symbol("RobotMaskShape", Clips::steady(1, Clips::at(GRID_X, GRID_Y + CELL_INSET)), "containerMask"),
        rect("robotTrack", -413, 451),
        Clips::symbol("RobotHandleGraphic", Clips::steady(1, Clips::at(-420, 451)), "slideHandle"),
        // Over the window's frame, clear of it.
        slot("containerTitle", GRID_X + WINDOW_WIDTH / 2.0, 424),
        rect("robotCounterPlate", -330, 480),
        slot("numberItem", -230, 535),
        Clips::symbol("RobotLamps", Clips::steady(1, Clips::at(-300, 640)), "Turtleon"),
    };
    Clips::exportClip(library, Clips::clip("Robot", 1, false, robot));

    // The grid's tile, its frame and the "new" badge. The grid spaces its cells by the whole
    // units of the tile's height, measured at the robot's scale and divided by it again: a
    // clear pixel half a unit below the tile keeps that measure at CELL whatever the
    // rounding of the scale.
    library.addBitmap("extraTile",
                      Painter::placed(Painter::roundedRect(CELL - 4, CELL - 4, 12, 0xF1FAEE), CELL, CELL, 2, 2));
    library.addBitmap("extraTileEnd", PixelBuffer(1, 1, 0));
    library.addBitmap("extraFrame", Painter::ring(CELL, 5, 0xFFD166));
    library.addBitmap("extraAlert", Painter::disc(24, 0xEF476F));
    library.addBitmap("extraAlertDot", Painter::disc(8, 0xFFFFFF));
    Clips::exportClip(library, Clips::clip("Extra_Background", 1, false,
                                           {rect("extraTile", 0, 0), rect("extraTileEnd", 0, CELL - 0.5),
                                            slot("container", CELL / 2.0, CELL / 2.0)}));
    Clips::exportClip(library, Clips::still("Extra_Selected", "extraFrame", 0, 0));
    Clips::exportClip(
        library, Clips::clip("Extra_ViewAlert", 1, false, {rect("extraAlert", 0, 0), rect("extraAlertDot", 8, 8)}));

    // Every extra: its icon, its shadow and its clip.
    ExtraClips::addShared(library);
    int index = 0;
    for (const ExtraTokens::Token& extra : ExtraTokens::all()) {
        const std::string id = extra.id;
        const PixelBuffer icon = ExtraTokens::picture(id, ICON);
        library.addBitmap(id + "Icon", icon);
        library.addBitmap(id + "Shadow", shadowOf(icon));
        Clips::exportClip(library, Clips::still("Icon_" + id, id + "Icon", -ICON / 2.0, -ICON / 2.0));
        Clips::exportClip(library, Clips::still("IconShadow_" + id, id + "Shadow", -ICON / 2.0, -ICON / 2.0));
        ExtraClips::addClip(library, id, extra.rgb, index++);
    }
    constexpr int missingFrames = 6;
    std::vector<Child> snow;
    for (int f = 1; f <= missingFrames; f += 2) {
        const std::string name = "missingNoise" + std::to_string(f);
        library.addBitmap(name, noise(SCREEN_WIDTH, SCREEN_HEIGHT, static_cast<std::uint32_t>(f)));
        snow.push_back(Clips::bitmap(name, {{f, f + 1, Clips::at(0, 0), 1, true}}));
    }
    Clips::exportClip(library, Clips::clip("Video_Missing", missingFrames, false, std::move(snow)));
    library.addBitmap("videoPlay", playGlyph(100));
    Clips::exportClip(library,
                      Clips::still("Video_Play", "videoPlay", SCREEN_WIDTH / 2.0 - 50, SCREEN_HEIGHT / 2.0 - 50));

    // The counter in the lettering of the texts, on its plate.
    for (int n = 0; n <= static_cast<int>(ExtraTokens::all().size()); ++n) {
        const auto figures = TitleText::render(std::to_string(n),
                                               {.letters = 56, .fill = 0xFFD166, .outline = 0x0B132B, .maxWidth = 170});
        library.addBitmap("count" + std::to_string(n), figures.pixels);
        Clips::exportClip(library, Clips::still("numberItem" + std::to_string(n), "count" + std::to_string(n),
                                                -figures.middleX, -figures.middleY));
    }
    // Over the grid, no wider than it.
    const TitleText::Style style{.letters = 22, .fill = 0xFFF1A8, .outline = 0x1D3557, .maxWidth = WINDOW_WIDTH - 20.0};
    TextSymbols::exportEveryLanguage(library, "MemoriesTxt_", "memories", style);
    return writeLibraryFile(library, output_ / "robotConstruction" / "resources.swf", error);
}

}  // namespace tools::content
