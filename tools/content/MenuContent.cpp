#include "tools/content/MenuContent.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/library/LibraryWriter.h"
#include "tools/content/Clips.h"
#include "tools/content/ComicPages.h"
#include "tools/content/DemoSounds.h"
#include "tools/content/ExtraTokens.h"
#include "tools/content/LevelArt.h"
#include "tools/content/LibraryFile.h"
#include "tools/content/OutputFile.h"
#include "tools/content/Painter.h"
#include "tools/content/Shapes.h"
#include "tools/content/SoundSynth.h"
#include "tools/content/TextSymbols.h"
#include "tools/content/TitleText.h"

namespace tools::content {

using platform::io::PixelBuffer;
using platform::library::LibraryWriter;
using Child = Clips::Child;

namespace {

constexpr double SPACING = 371.2;
constexpr double ROW = 137.6;
constexpr int FILL_FRAMES = 12;
constexpr int LOCK_OPEN_FRAMES = 14;

// The level popup's banner row: the number's coin at the left, the title in the middle,
// both on the banner, and Close over its right end, all about the board's top centre.
constexpr int POPUP_BANNER_Y = 70;
constexpr double POPUP_ROW_Y = POPUP_BANNER_Y;
constexpr double POPUP_NUMBER_X = -230;
constexpr int POPUP_NUMBER_SIZE = 80;
constexpr double POPUP_CLOSE_X = 250;
constexpr double POPUP_CLOSE_Y = 50;
constexpr int POPUP_CLOSE_SIZE = 90;

// A title stays centred, clear of the coin and of Close by a gap: a longer one is drawn
// smaller.
TitleText::Style popupTitleStyle() {
    constexpr double gap = 14;
    constexpr double half =
        std::min(-POPUP_NUMBER_X - POPUP_NUMBER_SIZE / 2.0, POPUP_CLOSE_X - POPUP_CLOSE_SIZE / 2.0) - gap;
    return {.letters = 42, .fill = 0xFFF1A8, .outline = 0x1D3557, .maxWidth = 2 * half};
}

struct Entry {
    const char* name;
    const char* graphic;
    bool comic;
    std::uint32_t rgb;
};

// The menu's entries, in menu order (the same list as mainMenu/menuData). Their titles
// are the demo's texts under their names.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> all = {
        {"intro", "introButton", true, 0xE9C46A},         {"harbour", "harbourButton", false, 0x2A9D8F},
        {"letter", "letterButton", true, 0xF4A261},       {"harbourBay", "bayButton", false, 0x457B9D},
        {"harbourNight", "nightButton", false, 0x6D597A}, {"workshop", "workshopButton", false, 0x8D6E63},
        {"giant", "giantButton", false, 0x5E548E},        {"lava", "lavaButton", false, 0xD00000},
        {"library", "libraryButton", false, 0xC9A227},    {"monument", "monumentButton", false, 0x9BB1C8},
        {"ending", "endingButton", false, 0xF6A65B},
    };
    return all;
}

// Where the ship rests: its keel on the route, this far right of the entry it marks, the
// hull clear of the entry's badge; at the right, the ship waiting by the entry just
// completed stays on the screen while the strip shows the next entry in its middle. The
// game stands the marker at the entry's row, lifted by half its height less 10 units, and
// sails it 5 units across and 2 towards the other row a frame.
constexpr double SHIP_BESIDE = 140;
constexpr double SHIP_HALF_WIDTH = 36;
constexpr double SHIP_HEIGHT = 60;
constexpr double SHIP_KEEL = SHIP_HEIGHT / 2 - 10 + 3;
// Where the ship's trip from the entry before reaches an entry's row, from the entry's
// middle.
constexpr double TRIP_LANDS = SHIP_BESIDE + ROW * 5 / 2 - SPACING;
// Where the route along an entry's row ends, past the ship's stern.
constexpr double ROUTE_END = SHIP_BESIDE + SHIP_HALF_WIDTH + 4;

// The route from one entry to the next, in a box of SPACING + ROUTE_END across and ROW
// high with a margin: along the first entry's row from its middle to where the ship rests,
// along the ship's trip to the other row, then along that row under the next entry's badge
// to where the ship rests by it. Rising: from the lower row to the upper one. Lit up to
// `lit` (0..1) of its length, the rest dashed grey.
PixelBuffer line(bool rising, double lit) {
    constexpr int margin = 10;
    const int width = static_cast<int>(SPACING + ROUTE_END) + 2 * margin;
    const int height = static_cast<int>(ROW) + 2 * margin;
    const double fromY = rising ? margin + ROW : margin;
    const double toY = rising ? margin : margin + ROW;
    const double ax = margin;
    const double bx = margin + SHIP_BESIDE;
    const double cx = margin + SPACING + TRIP_LANDS;
    const double dx = margin + SPACING + ROUTE_END;
    const double first = bx - ax;
    const double slope = std::hypot(cx - bx, ROW);
    const double length = first + slope + (dx - cx);
    return Painter::paint(width, height, [=](double x, double y, std::uint32_t& rgb, double& alpha) {
        double along[3] = {0, 0, 0};
        const double distances[3] = {Shapes::segmentDistance(x, y, ax, fromY, bx, fromY, along[0]),
                                     Shapes::segmentDistance(x, y, bx, fromY, cx, toY, along[1]),
                                     Shapes::segmentDistance(x, y, cx, toY, dx, toY, along[2])};
        const int nearest = static_cast<int>(std::min_element(distances, distances + 3) - distances);
        if (distances[nearest] > 7) return false;
        const double at = nearest == 0   ? along[0] * first
                          : nearest == 1 ? first + along[1] * slope
                                         : first + slope + along[2] * (dx - cx);
        if (at <= lit * length) {
            rgb = 0xFFD166;
            alpha = 1;
            return true;
        }
        if (std::fmod(at, 28) > 16) return false;
        rgb = 0xCED4DA;
        alpha = 0.8;
        return true;
    });
}

PixelBuffer badge(int size, std::uint32_t rgb, bool comic, bool off) {
    const double r = size / 2.0;
    const std::uint32_t body = off ? 0x8D99AE : rgb;
    return Painter::paint(size, size, [=](double x, double y, std::uint32_t& out, double& alpha) {
        const double d = std::hypot(x - r, y - r);
        if (d > r) return false;
        alpha = 1;
        if (d > r - 10) {
            out = off ? 0x5C677D : 0xFFFFFF;
            return true;
        }
        out = Painter::shade(body, 1.1 - 0.35 * (y / size));
        // A page for a comic, a sail for a level.
        if (comic) {
            if (std::abs(x - r) < r * 0.38 && std::abs(y - r) < r * 0.45) out = off ? 0xB8C0CC : 0xFFF8E7;
        } else if (y > r * 0.45 && y < r * 1.25 && x > r * 0.8 && x - r * 0.8 < (y - r * 0.45) * 0.7) {
            out = off ? 0xB8C0CC : 0xFFF8E7;
        } else if (y > r * 1.3 && y < r * 1.5 && std::abs(x - r) < r * 0.5) {
            out = off ? 0x6C757D : 0x3D405B;
        }
        return true;
    });
}

PixelBuffer padlockBody(int size) { return Painter::roundedRect(size, size * 3 / 4, size / 8.0, 0x495057); }

PixelBuffer padlockShackle(int size) {
    const double r = size / 2.0;
    return Painter::paint(size, size / 2 + 6, [=](double x, double y, std::uint32_t& rgb, double& alpha) {
        const double d = std::hypot(x - r, y - r);
        const bool arc = y <= r && d < r - 2 && d > r - 12;
        const bool legs = y > r && (std::abs(x - 7) < 5 || std::abs(x - (size - 7)) < 5);
        if (!arc && !legs) return false;
        rgb = 0xADB5BD;
        alpha = 1;
        return true;
    });
}

PixelBuffer boat(int width, int height) {
    return Painter::paint(width, height, [=](double x, double y, std::uint32_t& rgb, double& alpha) {
        alpha = 1;
        const double hullTop = height * 0.62;
        if (y > hullTop) {
            const double inset = (y - hullTop) * 0.8;
            if (x < inset || x > width - inset) return false;
            rgb = 0xD62828;
            return true;
        }
        if (std::abs(x - width * 0.5) < 3) {
            rgb = 0x3D405B;
            return true;
        }
        if (x > width * 0.5 + 4 && x < width * 0.5 + 4 + (hullTop - y) * 0.55 && y > height * 0.08) {
            rgb = 0xFFFFFF;
            return true;
        }
        return false;
    });
}

// The level popup's lighthouse, LIGHTHOUSE_WIDTH x LIGHTHOUSE_HEIGHT: a tapering tower in
// red and white bands on a rock, with a door and a window, the gallery and its railing,
// the lantern room's lit glass between dark mullions and its red dome. Its lantern's
// centre lies at (LIGHTHOUSE_WIDTH / 2, LANTERN_Y).
constexpr int LIGHTHOUSE_WIDTH = 120;
constexpr int LIGHTHOUSE_HEIGHT = 224;
constexpr double LANTERN_Y = 50;

PixelBuffer lighthouse() {
    constexpr double c = LIGHTHOUSE_WIDTH / 2.0;
    constexpr double towerTop = 74;
    constexpr double towerBottom = 198;
    constexpr std::uint32_t red = 0xC1121F;
    constexpr std::uint32_t white = 0xF8F9FA;
    constexpr std::uint32_t iron = 0x2B2D42;
    return Painter::paint(
        LIGHTHOUSE_WIDTH, LIGHTHOUSE_HEIGHT, [=](double x, double y, std::uint32_t& rgb, double& alpha) {
            alpha = 1;
            const double dx = std::abs(x - c);
            // The rock it stands on, darker towards its foot.
            if (y > towerBottom - 4 && Shapes::inEllipse(x, y, c, towerBottom + 10, 58, 18)) {
                rgb = Painter::shade(0x6C757D, 1.1 - 0.5 * (y - towerBottom + 4) / 32);
                return true;
            }
            if (y >= towerTop && y <= towerBottom) {
                const double half = 17 + 13 * (y - towerTop) / (towerBottom - towerTop);
                if (dx > half) return false;
                // Rounded by the light from the left.
                const double round = 1.08 - 0.32 * std::pow((x - c + 0.4 * half) / (1.4 * half), 2);
                const bool door = dx < 7 && y > towerBottom - 22 &&
                                  (y > towerBottom - 15 || Shapes::inCircle(x, y, c, towerBottom - 15, 7));
                const bool window = Shapes::inBox(x, y, c - 4, 112, c + 4, 124);
                if (door || window) {
                    rgb = iron;
                    return true;
                }
                const int band = static_cast<int>((y - towerTop) / 25);
                rgb = Painter::shade(band % 2 == 0 ? red : white, round);
                return true;
            }
            // The gallery round the lantern's foot and the railing above it.
            if (Shapes::inBox(x, y, c - 30, towerTop - 8, c + 30, towerTop)) {
                rgb = iron;
                return true;
            }
            const bool rail = Shapes::inBox(x, y, c - 27, towerTop - 22, c + 27, towerTop - 19);
            const bool post = y > towerTop - 22 && y < towerTop - 8 && std::fmod(dx + 1.5, 9) < 3 && dx < 28.5;
            if (rail || post) {
                rgb = iron;
                return true;
            }
            // The lantern room: lit glass between its mullions, under the dome.
            if (Shapes::inBox(x, y, c - 16, LANTERN_Y - 14, c + 16, towerTop - 8)) {
                const bool mullion = std::fmod(dx + 1.5, 11) < 3 || dx > 14;
                rgb = mullion ? iron : Painter::mix(0xFFF3B0, 0xFFB703, dx / 14);
                return true;
            }
            if (y < LANTERN_Y - 14 && Shapes::inEllipse(x, y, c, LANTERN_Y - 14, 20, 16)) {
                rgb = Painter::shade(red, 1.05 - 0.3 * (x - c + 8) / 28);
                return true;
            }
            if (Shapes::inCircle(x, y, c, LANTERN_Y - 33, 4) ||
                (dx < 1.5 && y > LANTERN_Y - 36 && y < LANTERN_Y - 28)) {
                rgb = iron;
                return true;
            }
            return false;
        });
}

// Two beams thrown out to both sides from a point at (width / 2, height / 2), widening
// and fading with the distance.
PixelBuffer lighthouseBeams(int width, int height) {
    return Painter::paint(width, height, [=](double x, double y, std::uint32_t& rgb, double& alpha) {
        const double dx = std::abs(x - width / 2.0);
        const double dy = std::abs(y - height / 2.0);
        if (dx < 10 || dy > 4 + 0.22 * dx) return false;
        rgb = 0xFFD166;
        alpha = 0.75 * (1 - dx / (width / 2.0)) * (1 - 0.6 * dy / (4 + 0.22 * dx));
        return alpha > 0;
    });
}

PixelBuffer sky(int width, int height) {
    return Painter::paint(width, height, [=](double, double y, std::uint32_t& rgb, double& alpha) {
        alpha = 1;
        const double t = y / height;
        if (t < 0.55) {
            rgb = Painter::shade(0x8ECAE6, 1.15 - 0.4 * (0.55 - t));
        } else {
            rgb = Painter::shade(0x219EBC, 1.05 - 0.55 * (t - 0.55));
        }
        return true;
    });
}

// A centred child clip named "graphic", so a pressed button grows about its middle.
void addButtonSymbol(LibraryWriter& library, const std::string& name, const std::string& picture, int size) {
    library.addSymbol(Clips::still(name + "Graphic", picture, -size / 2.0, -size / 2.0));
    library.addSymbol(
        Clips::clip(name, 1, false, {Clips::symbol(name + "Graphic", Clips::steady(1, Clips::at(0, 0)), "graphic")}));
}

void addSlot(LibraryWriter& library) { library.addSymbol(Clips::clip("MenuSlot", 1, false, {})); }

Child slot(const std::string& instance, double x, double y) {
    return Clips::symbol("MenuSlot", Clips::steady(1, Clips::at(x, y)), instance);
}

AudioClip chime(std::uint64_t seed, std::vector<double> notes, double gap, double length) {
    SoundSynth s(gap * static_cast<double>(notes.size()) + length, seed);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        s.note({.start = gap * static_cast<double>(i),
                .length = length,
                .frequency = notes[i],
                .level = 0.5,
                .attack = 0.003,
                .decay = length / 2,
                .wave = SoundSynth::Wave::Triangle});
    }
    s.normalise(0.6);
    return s.mono();
}

AudioClip swoosh(std::uint64_t seed) {
    SoundSynth s(0.7, seed);
    s.noiseBurst(0, 0.7, 0.6, 700, 0.7, 0.25, 0.3);
    s.normalise(0.5);
    return s.mono();
}

// Copies a scene's data files, its "lev" with every `from` replaced by its `to`. Its
// libraries and ground are not copied: each place has its own, drawn for its look.
bool copySceneData(const std::filesystem::path& from, const std::filesystem::path& to,
                   const std::vector<std::pair<std::string, std::string>>& renames, std::string& error) {
    std::error_code failure;
    std::filesystem::create_directories(to, failure);
    for (const auto& file : std::filesystem::directory_iterator(from, failure)) {
        if (!file.is_regular_file()) continue;
        if (file.path().extension() == ".swf" || file.path().filename() == "ground") continue;
        if (file.path().filename() != "lev") {
            std::filesystem::copy_file(file.path(), to / file.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing, failure);
            if (failure) break;
            continue;
        }
        std::ifstream in(file.path(), std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.good() && !in.eof()) {
            error = "could not read " + file.path().string();
            return false;
        }
        for (const auto& [name, replacement] : renames) {
            for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + replacement.size())) {
                text.replace(at, name.size(), replacement);
            }
        }
        if (!writeOutputFile(to / file.path().filename(), text, error)) return false;
    }
    if (failure) {
        error = "could not copy " + from.string() + " to " + to.string() + ": " + failure.message();
        return false;
    }
    return true;
}

}  // namespace

MenuContent::MenuContent(std::filesystem::path output) : output_(std::move(output)) {}

bool MenuContent::writeAll(std::string& error) {
    return writeMenuLibrary(error) && writeFirstTimeLibrary(error) && copyDock("harbourBay", error) &&
           copyDock("harbourNight", error) && writeLevelLibraries(error) && writeComics(error) && writeSounds(error);
}

bool MenuContent::writeMenuLibrary(std::string& error) {
    LibraryWriter library;
    addSlot(library);

    // Drawn at half size and wide enough for the longest screens: the menu scales it to
    // the screen's height. A smooth gradient needs no smoothing when it is enlarged.
    library.addBitmap("menuSky", sky(940, 427), 0.5, false);
    Clips::exportClip(library, Clips::still("Background", "menuSky", 0, 0));

    constexpr int badgeSize = 190;
    for (const Entry& entry : entries()) {
        for (const bool off : {false, true}) {
            const std::string name = std::string(entry.graphic) + (off ? "_Off" : "");
            library.addBitmap(name + "Picture", badge(badgeSize, entry.rgb, entry.comic, off));
            Clips::exportClip(library, Clips::still(name, name + "Picture", -badgeSize / 2.0, -badgeSize / 2.0));
        }
    }

    // The line arriving at an entry of the upper row rises from the lower row, and the
    // other way round; both start at the middle of the entry before.
    for (const bool up : {true, false}) {
        const std::string base = up ? "Menu_LineUp" : "Menu_LineDown";
        const double left = -SPACING - 10;
        const double top = up ? -10 : -ROW - 10;
        library.addBitmap(base + "OffPicture", line(up, 0));
        library.addBitmap(base + "OnPicture", line(up, 1));
        Clips::exportClip(library, Clips::still(base + "Off", base + "OffPicture", left, top));
        Clips::exportClip(library, Clips::still(base + "On", base + "OnPicture", left, top));
        std::vector<Child> frames;
        for (int f = 1; f <= FILL_FRAMES; ++f) {
            const std::string picture = base + "Fill" + std::to_string(f);
            library.addBitmap(picture, line(up, static_cast<double>(f) / FILL_FRAMES));
            frames.push_back(Clips::bitmap(picture, {{f, f, Clips::at(left, top), 1, true}}));
        }
        Clips::exportClip(library, Clips::clip(base + "Fill", FILL_FRAMES, true, std::move(frames)));
    }

    // The lock sits on the entry's middle; opening, its shackle lifts and it fades.
    constexpr int lock = 64;
    library.addBitmap("lockBody", padlockBody(lock));
    library.addBitmap("lockShackle", padlockShackle(lock));
    Clips::exportClip(
        library, Clips::clip("Menu_Lock", 1, false,
                             {Clips::bitmap("lockShackle", Clips::steady(1, Clips::at(-lock / 2.0, -lock / 2.0 - 30))),
                              Clips::bitmap("lockBody", Clips::steady(1, Clips::at(-lock / 2.0, -lock / 4.0)))}));
    const auto fade = [](int f) {
        return f <= LOCK_OPEN_FRAMES / 2 ? 1.0 : 1.0 - (f - LOCK_OPEN_FRAMES / 2.0) / (LOCK_OPEN_FRAMES / 2.0);
    };
    Clips::exportClip(
        library,
        Clips::clip(
            "Menu_LockOpen", LOCK_OPEN_FRAMES, true,
            {Clips::bitmap(
                 "lockShackle",
                 Clips::perFrame(
                     LOCK_OPEN_FRAMES,
                     [](int f) { return Clips::at(-lock / 2.0, -lock / 2.0 - 30 - 2.0 * std::min(f, 8)); }, fade)),
             Clips::bitmap("lockBody", Clips::steady(LOCK_OPEN_FRAMES, Clips::at(-lock / 2.0, -lock / 4.0)))}));
    // The ship rocks gently on the route at the right of the entry it stands by, clear of
    // the entry's picture and inside the band of the two rows: the strip is scaled by its
    // whole height, wherever the ship stands. Its keel sits a little into the route.
    constexpr int shipFrames = 16;
    library.addBitmap("shipPicture", boat(static_cast<int>(2 * SHIP_HALF_WIDTH), static_cast<int>(SHIP_HEIGHT)));
    Clips::exportClip(library, Clips::clip("Menu_Spaceship", shipFrames, false,
                                           {Clips::bitmap("shipPicture", Clips::perFrame(shipFrames, [](int f) {
                                                              return Clips::turned(
                                                                  6 * std::sin(2 * M_PI * (f - 1) / shipFrames),
                                                                  SHIP_HALF_WIDTH, SHIP_HEIGHT, SHIP_BESIDE, SHIP_KEEL);
                                                          }))}));

    // The header: a dark banner the width of the design with Back at the left and the
    // extras at the right. The code places both buttons across and centres the header by
    // its width, so they start inside the banner: outside it, they would widen the header
    // and move the banner and its title off the screen's middle.
    library.addBitmap("headerBar", Painter::roundedRect(1365, 170, 24, 0x1D3557));
    library.addBitmap("headerBack", LevelArt::roundButton(120, 0xE76F51, LevelArt::Glyph::Back));
    library.addBitmap("headerPieces", LevelArt::roundButton(120, 0x457B9D, LevelArt::Glyph::Robot));
    addButtonSymbol(library, "HeaderBackButton", "headerBack", 120);
    addButtonSymbol(library, "HeaderPiecesButton", "headerPieces", 120);
    Clips::exportClip(
        library,
        Clips::clip(
            "Menu_Header", 1, false,
            {Clips::bitmap("headerBar", Clips::steady(1, Clips::at(0, -24))), slot("DestinationContainer", 682.5, 70),
             Clips::symbol("HeaderBackButton", Clips::steady(1, Clips::at(682.5, 70)), "Button_Back"),
             Clips::symbol("HeaderPiecesButton", Clips::steady(1, Clips::at(682.5, 70)), "Button_Pieces")}));
    // Between the two buttons, wherever the code puts them on the widest screen.
    TextSymbols::exportEveryLanguage(library, "DestinationTxt_", "destinations",
                                     {.letters = 54, .fill = 0xFFF1A8, .outline = 0x1D3557, .maxWidth = 760});

    // The level popup: a board hanging from its top centre.
    constexpr int boardWidth = 640;
    constexpr int boardHeight = 800;
    library.addBitmap("popupBoard", LevelArt::completionBoard(boardWidth, boardHeight, POPUP_BANNER_Y, 100));
    library.addBitmap("popupPlay", LevelArt::roundButton(130, 0x2A9D8F, LevelArt::Glyph::Play));
    library.addBitmap("popupClose", LevelArt::roundButton(POPUP_CLOSE_SIZE, 0xE76F51, LevelArt::Glyph::Back));
    addButtonSymbol(library, "PopupPlayButton", "popupPlay", 130);
    addButtonSymbol(library, "PopupCloseButton", "popupClose", POPUP_CLOSE_SIZE);
    Clips::exportClip(
        library, Clips::clip("Panel_InitLevel", 1, false,
                             {Clips::bitmap("popupBoard", Clips::steady(1, Clips::at(-boardWidth / 2.0, 0))),
                              slot("numberLevel", POPUP_NUMBER_X, POPUP_ROW_Y), slot("titleLevel", 0, POPUP_ROW_Y),
                              slot("animationLevel", -60, 400), slot("extras", 220, 200),
                              Clips::symbol("PopupPlayButton", Clips::steady(1, Clips::at(0, 690)), "Btn_Play"),
                              Clips::symbol("PopupCloseButton",
                                            Clips::steady(1, Clips::at(POPUP_CLOSE_X, POPUP_CLOSE_Y)), "Btn_Close")}));
    int levelNumber = 0;
    for (const Entry& entry : entries()) {
        if (entry.comic) continue;
        ++levelNumber;
        const std::string name = "Popup_Number" + std::to_string(levelNumber);
        if (levelNumber == 1) library.addBitmap("numberDisc", Painter::disc(POPUP_NUMBER_SIZE, 0xFFD166));
        // The number in figures, inside the coin whatever its count of figures.
        const auto figures = TitleText::render(
            std::to_string(levelNumber),
            {.letters = 36, .fill = 0x1D3557, .outline = 0xFFF1A8, .maxWidth = POPUP_NUMBER_SIZE * 0.75});
        library.addBitmap(name + "Figures", figures.pixels);
        std::vector<Child> children = {
            Clips::bitmap("numberDisc",
                          Clips::steady(1, Clips::at(-POPUP_NUMBER_SIZE / 2.0, -POPUP_NUMBER_SIZE / 2.0))),
            Clips::bitmap(name + "Figures", Clips::steady(1, Clips::at(-figures.middleX, -figures.middleY)))};
        Clips::exportClip(library, Clips::clip(name, 1, false, std::move(children)));
    }
    return writeLibraryFile(library, output_ / "mainMenu" / "resources.swf", error);
}

bool MenuContent::writeFirstTimeLibrary(std::string& error) {
    LibraryWriter library;
    addSlot(library);
    constexpr int width = 720;
    constexpr int height = 620;
    // The title lies on the banner.
    constexpr int bannerY = 70;
    library.addBitmap("firstBoard", LevelArt::completionBoard(width, height, bannerY, 96));
    library.addBitmap("firstPlay", LevelArt::roundButton(130, 0x2A9D8F, LevelArt::Glyph::Play));
    addButtonSymbol(library, "FirstPlayButton", "firstPlay", 130);
    // The explanation: a small ship sails along a lighting line from one entry to the
    // next, then rests.
    constexpr int frames = 48;
    library.addBitmap("firstFrom", badge(110, 0x2A9D8F, false, false));
    library.addBitmap("firstTo", badge(110, 0x457B9D, false, true));
    library.addBitmap("firstShip", boat(72, 60));
    std::vector<Child> animation = {
        Clips::bitmap("firstFrom", Clips::steady(frames, Clips::at(-235, -55))),
        Clips::bitmap("firstTo", Clips::steady(frames, Clips::at(125, -55))),
        Clips::bitmap("firstShip", Clips::perFrame(frames,
                                                   [](int f) {
                                                       const double t = std::min(1.0, (f - 1) / 36.0);
                                                       return Clips::at(-216 + t * 360, -125 - 20 * std::sin(M_PI * t));
                                                   })),
    };
    Clips::exportClip(library, Clips::clip("FirstLevelAnimation", frames, true, std::move(animation)));
    Clips::exportClip(
        library, Clips::clip("Panel_FirstLevel", 1, false,
                             {Clips::bitmap("firstBoard", Clips::steady(1, Clips::at(-width / 2.0, 0))),
                              slot("TitleContainer", 0, bannerY),
                              Clips::symbol("FirstLevelAnimation", Clips::steady(1, Clips::at(0, 330)), "Animation"),
                              Clips::symbol("FirstPlayButton", Clips::steady(1, Clips::at(0, 520)), "Btn_Play")}));
    // On the banner, inside its notched ends.
    TextSymbols::exportEveryLanguage(library, "InitialTxt_", "firstLevel",
                                     {.letters = 48, .fill = 0xFFF1A8, .outline = 0x1D3557, .maxWidth = 560});
    return writeLibraryFile(library, output_ / "mainMenu" / "InitialPopup.swf", error);
}

bool MenuContent::writeLevelLibraries(std::string& error) {
    for (const Entry& entry : entries()) {
        if (entry.comic) continue;
        const auto folder = output_ / "levels" / entry.name;
        LibraryWriter popup;
        TextSymbols::exportEveryLanguage(popup, "Popup_Title_", entry.name, popupTitleStyle());
        // A lighthouse whose lamp flares on the "fx1" frame and blinks on "fx2", its beams
        // swelling and fading with it.
        constexpr int frames = 36;
        constexpr double left = -LIGHTHOUSE_WIDTH / 2.0;
        constexpr double top = -110;
        constexpr double lanternY = top + LANTERN_Y;
        constexpr int beamsWidth = 300;
        constexpr int beamsHeight = 90;
        popup.addBitmap("lighthouse", lighthouse());
        popup.addBitmap("beams", lighthouseBeams(beamsWidth, beamsHeight));
        popup.addBitmap("lamp", Painter::halo(120, 0xFFE66D));
        const auto flare = [](int f) { return 0.6 + 0.4 * std::abs(std::sin(M_PI * f / 18.0)); };
        auto animation = Clips::clip(
            "Popup_Animation", frames, false,
            {Clips::bitmap(
                 "beams",
                 Clips::perFrame(
                     frames, [](int) { return Clips::at(-beamsWidth / 2.0, lanternY - beamsHeight / 2.0); }, flare)),
             Clips::bitmap("lighthouse", Clips::steady(frames, Clips::at(left, top))),
             Clips::bitmap("lamp", Clips::perFrame(frames, [&](int f) {
                               const double s = 0.5 * flare(f);
                               return Clips::scaledAt(s, -60 * s, lanternY - 60 * s);
                           }))});
        animation.labels[1] = "fx1";
        animation.labels[19] = "fx2";
        Clips::exportClip(popup, std::move(animation));
        if (!writeLibraryFile(popup, folder / "popup.swf", error)) return false;

        // The place's extras, and the empty slots drawn for them while they are not found:
        // the popup shows them, and its Play leaves the library for the level's right panel.
        LibraryWriter extras;
        ExtraTokens::addLevelPictures(extras, ExtraTokens::ofLevel(entry.name));
        if (!writeLibraryFile(extras, folder / "extras.swf", error)) return false;
    }
    return true;
}

bool MenuContent::writeComics(std::string& error) {
    for (const Entry& entry : entries()) {
        if (!entry.comic) continue;
        LibraryWriter library;
        addSlot(library);
        std::vector<Child> page = ComicPages::add(library, entry.name);
        if (page.empty()) {
            error = std::string("no page is drawn for the comic ") + entry.name;
            return false;
        }
        // The title and Play share the band under the panels: the title in its middle,
        // clear of Play at its right.
        constexpr double bandMiddle = (ComicPages::BAND_TOP + ComicPages::HEIGHT) / 2.0;
        library.addBitmap("comicPlay", LevelArt::roundButton(120, 0x2A9D8F, LevelArt::Glyph::Play));
        library.addSymbol(Clips::still("ComicPlayButton", "comicPlay", -60, -60));
        page.push_back(slot("containerTitle", ComicPages::WIDTH / 2.0, bandMiddle));
        page.push_back(Clips::symbol("ComicPlayButton", Clips::steady(1, Clips::at(880, bandMiddle)), "Play_Btn"));
        Clips::exportClip(library, Clips::clip("Background", 1, false, std::move(page)));
        TextSymbols::exportEveryLanguage(library, "Title_", entry.name,
                                         {.letters = 48, .fill = 0x3D405B, .outline = 0xFFF8E7, .maxWidth = 620});
        if (!writeLibraryFile(library, output_ / "comics" / entry.name / "resources.swf", error)) return false;
    }
    return true;
}

bool MenuContent::writeSounds(std::string& error) {
    const std::vector<DemoSound> sounds = {
        {"levelSelect", false, false, 64, chime(11, {784.0, 1046.5}, 0.06, 0.14)},
        {"unlockLevel", false, false, 64, chime(12, {523.3, 659.3, 784.0, 1046.5}, 0.07, 0.2)},
        {"shipMove", false, false, 64, swoosh(13)},
        {"targetAppears", false, false, 64, chime(14, {1318.5}, 0.05, 0.3)},
        {"targetBlinks", false, false, 64, chime(15, {1568.0, 1568.0}, 0.09, 0.08)},
    };
    for (const DemoSound& sound : sounds) {
        const auto bytes = DemoSounds::encode(sound, error);
        if (!bytes) return false;
        const auto path = output_ / "sounds" / "fx2" / (sound.name + ".mp3");
        if (!writeOutputFile(path, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                             error)) {
            return false;
        }
    }
    return true;
}

// A further harbour place of the demo: its first scene's data files are its own
// (content/levels/<id>), its libraries and ground are drawn for its look (HarbourContent).
// Its dock plays the harbour's dock under "<id>Dock": it names the place as where its boat
// comes from and goes back to (through the harbour's own dock the player would never come
// back to the place, which could then not be completed), and its chest holds the last two
// of the place's five extras in place of the harbour's medal (the first three are the
// keeper's talk, the crate and the lever's).
bool MenuContent::copyDock(const std::string& level, std::string& error) {
    const auto levels = output_ / "levels";
    const std::vector<std::string> extras = ExtraTokens::ofLevel(level);
    if (extras.size() != 5) {
        error = "the level " + level + " hides " + std::to_string(extras.size()) + " extras, not 5";
        return false;
    }
    return copySceneData(levels / "harbourDock", levels / (level + "Dock"),
                         {{"Arrived%harbour,", "Arrived%" + level + ","},
                          {"harbour,Level", level + ",Level"},
                          {"../harbour/", "../" + level + "/"},
                          {"harbourMedal,1,1", extras[3] + ",1,1/" + extras[4] + ",1,1"}},
                         error);
}

}  // namespace tools::content
