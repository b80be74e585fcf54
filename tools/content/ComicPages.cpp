/*
 * Draws comic pages of four panels, where each scene is a function that gives the colour at one
 * point of its panel. A scene works from back to front: it starts with a background colour and
 * lets later tests overwrite it, so the order of the tests decides what hides what. A page's name
 * picks its scenes, figures and small pictures; these are painted to bitmaps, added to the library
 * and returned as placed children. Scenes, figures and props share panel coordinates measured from
 * the panel's top-left corner with y running down, and the panel's offset on the page is added at
 * the end.
 */
#include "tools/content/ComicPages.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

#include "tools/content/Clips.h"
#include "tools/content/HeroArt.h"
#include "tools/content/Painter.h"
#include "tools/content/Shapes.h"

namespace tools::content {

using platform::io::PixelBuffer;
using platform::library::LibraryWriter;
using Child = Clips::Child;

namespace {

// A panel's picture: the colour at a point of the panel, from its top-left corner.
using Scene = std::function<std::uint32_t(double x, double y)>;

constexpr double W = ComicPages::PANEL_WIDTH;
constexpr double H = ComicPages::PANEL_HEIGHT;
constexpr std::uint32_t PAPER = 0xFFF8E7;
constexpr std::uint32_t INK = 0x3D405B;
// The border is drawn inside the panel, so it covers the outermost 3 units of the scene on each
// side.
constexpr double FRAME = 3;

// Panels count from 0, row by row: 0 and 1 on top, 2 and 3 below. Panel 3 therefore starts one
// panel and two gutters from the left, and the same from the top.
double panelLeft(int panel) { return ComicPages::GUTTER + (panel % 2) * (W + ComicPages::GUTTER); }
double panelTop(int panel) { return ComicPages::GUTTER + (panel / 2) * (H + ComicPages::GUTTER); }

// A value from 0 to 1 that looks random for each whole (x, y).
double scatter(int x, int y) { return (Painter::cellHash(x, y) & 0xFFFF) / 65535.0; }

// Sea below `horizon`, darker with depth, its crests catching the light.
std::uint32_t sea(double x, double y, double horizon, std::uint32_t near, std::uint32_t far) {
    // The fraction runs from 0 at the horizon to 1 at the panel's bottom edge. Callers ask only
    // for points below the horizon, which also keeps the fmod below from going negative.
    const std::uint32_t water = Painter::mix(far, near, (y - horizon) / (H - horizon));
    // The water is cut into rows 11 high, and each row shifts the wave by 1.7 radians so that the
    // crests don't line up in columns. Light falls on the top 2 units of a row where the sine
    // exceeds 0.55.
    const double crest = std::sin(x / 9 + std::floor((y - horizon) / 11) * 1.7);
    return std::fmod(y - horizon, 11) < 2 && crest > 0.55 ? Painter::mix(water, 0xFFFFFF, 0.35) : water;
}

// A bird far off: two strokes meeting at (x0, y0).
bool gull(double x, double y, double x0, double y0, double size) {
    // The outer ends lie above the meeting point by 0.45 of `size`, since y grows downwards.
    return Shapes::nearSegment(x, y, x0 - size, y0 - size * 0.45, x0, y0, 1.6) ||
           Shapes::nearSegment(x, y, x0, y0, x0 + size, y0 - size * 0.45, 1.6);
}

// The hero's ship, its waterline at (cx, water) and `s` times its size: a brown hull with
// a gold rail and portholes, two masts and either full sails and a flag or its sails
// furled on their yards.
bool ship(double x, double y, double cx, double water, double s, bool sailsSet, std::uint32_t& rgb) {
    // From here on the ship is measured in its own units, with the origin at the middle of the
    // waterline and negative v above it. The first part that covers the point sets `rgb` and
    // returns, so parts tested earlier lie in front; where nothing covers it, `rgb` keeps the
    // background.
    const double u = (x - cx) / s;
    const double v = (y - water) / s;
    if (v > -34 && v < 12) {
        // The hull narrows towards its bottom: half its width is 100 at the rail (v = -34) and 70
        // at v = 12.
        const double half = 100 - (v + 34) * 30 / 46;
        if (std::fabs(u) < half) {
            // Adding 200 keeps the fmod argument positive, as u stays above -100 here. The
            // portholes are 8 wide and repeat every 36.
            const bool porthole = v > -20 && v < -10 && std::fmod(u + 200, 36) < 8 && std::fabs(u) < 80;
            rgb = v < -27 ? 0xE9C46A : (porthole ? 0x2B2D42 : Painter::shade(0x6D4C41, 1.1 - 0.3 * (v + 34) / 46));
            return true;
        }
    }
    const std::array<std::pair<double, double>, 2> masts = {{{-40, 190}, {35, 165}}};
    for (const auto& [mast, height] : masts) {
        if (sailsSet) {
            // A square sail bellied forward, between its yard and the deck's height.
            const double top = -height + 16;
            const double bottom = -56;
            // The shift is 0 at the sail's top and bottom and 10 halfway down. Both side edges
            // take the same shift, so the sail bends but stays 80 wide. The mast at -40 is tested
            // first, so its sail lies over the other one where their edges meet.
            const double belly = 10 * std::sin(M_PI * (v - top) / (bottom - top));
            if (v > top && v < bottom && u > mast - 40 + belly && u < mast + 40 + belly) {
                rgb = Painter::shade(0xFFFDF5, 0.88 + 0.12 * std::cos(M_PI * (u - mast) / 80));
                return true;
            }
        } else if (std::fabs(v - (-height + 22)) < 5 && std::fabs(u - mast) < 38) {
            rgb = 0xE9E2D0;
            return true;
        }
        if (std::fabs(v - (-height + 14)) < 2 && std::fabs(u - mast) < 43) {
            rgb = 0x4A3424;
            return true;
        }
        // The mast comes after the sail and the yard, so it shows only where they leave it free.
        // Its foot at -30 reaches behind the hull, which starts at -34 and was tested first.
        if (std::fabs(u - mast) < 3.5 && v > -height && v < -30) {
            rgb = 0x4A3424;
            return true;
        }
    }
    if (sailsSet && Shapes::inTriangle(u, v, -37, -190, -8, -183, -37, -176)) {
        rgb = 0xE63946;
        return true;
    }
    return false;
}

// Setting sail 1: the hero leaves home at sunrise.
std::uint32_t homeAtSunrise(double x, double y) {
    // The sky fades down to y = 190, where the hill begins at the panel's sides.
    std::uint32_t c = Painter::mix(0xF4A261, 0xFFE8A3, y / 190);
    if (Shapes::inCircle(x, y, 90, 152, 34)) c = 0xFFD166;
    if (gull(x, y, 210, 62, 9) || gull(x, y, 236, 78, 7)) c = 0x6B4226;
    // The hill's edge is at y = 190 at both sides and rises to 150 in the middle of the panel.
    const double hill = 190 - 40 * std::sin(M_PI * x / W);
    if (y > hill) c = Painter::shade(0x6A994E, 0.85 + 0.3 * (y - hill) / 80);
    // The chimney is drawn before the roof, which then hides its lower end.
    if (Shapes::inBox(x, y, 390, 96, 404, 128)) c = 0x8D5B4C;
    if (Shapes::inBox(x, y, 300, 140, 420, 250)) {
        c = 0xEDE0C8;
        if (Shapes::inBox(x, y, 312, 160, 338, 186) || Shapes::inBox(x, y, 384, 160, 410, 186)) c = 0xFFD166;
        if (Shapes::inBox(x, y, 346, 196, 374, 250)) c = 0x6D4C41;
    }
    if (Shapes::inTriangle(x, y, 284, 142, 436, 142, 360, 88)) c = 0xA23E48;
    if (y > 250) c = Painter::shade(0xC2A878, 1 - 0.3 * (y - 250) / 50);
    return c;
}

// Setting sail 2: the ship lies at the harbour's quay, by the ring of its lamp.
std::uint32_t harbourQuay(double x, double y) {
    std::uint32_t c = Painter::mix(0x8ECAE6, 0xDFF3F8, y / 150);
    if (y > 150) c = sea(x, y, 150, 0x1D5C80, 0x2F7EA8);
    // The return value isn't needed: `c` changes only where the ship covers the point.
    ship(x, y, 340, 206, 0.62, false, c);
    const double ring = std::hypot(x - 80, y - 112);
    // The distance from the centre lies within 5 of 50, which makes a band 10 wide; the shade
    // darkens from its top to its bottom.
    if (std::fabs(ring - 50) < 5) c = Painter::shade(0x8D99AE, 1.1 - 0.3 * (y - 62) / 100);
    if (Shapes::inBox(x, y, 72, 162, 88, 226)) c = 0x8D99AE;
    if (Shapes::inBox(x, y, 70, 96, 90, 100)) c = 0x2B2D42;
    if (Shapes::inCircle(x, y, 80, 112, 11)) c = 0x4A4E69;
    if (y > 224) {
        // The stones lie in courses 24 high, and odd courses shift by 30, half a stone, so that
        // upright joints don't meet. At y = 250 the course is 26 / 24 = 1, so its joints are
        // shifted.
        const int course = static_cast<int>((y - 224) / 24);
        const bool mortar = std::fmod(y - 224, 24) < 2 || std::fmod(x + (course % 2) * 30, 60) < 2;
        c = mortar ? 0x7D7061 : Painter::shade(0xB8A98F, 1.05 - 0.2 * (y - 224) / 76);
    }
    return c;
}

// Setting sail 3: at sea under full sail, the harbour's tower small on the coast behind.
std::uint32_t underSail(double x, double y) {
    std::uint32_t c = Painter::mix(0x5FA8D3, 0xCAE9FF, y / 172);
    if (Shapes::inEllipse(x, y, 120, 52, 48, 15) || Shapes::inEllipse(x, y, 156, 44, 36, 17) ||
        Shapes::inEllipse(x, y, 372, 74, 44, 13)) {
        c = 0xFFFFFF;
    }
    if (gull(x, y, 392, 42, 8) || gull(x, y, 420, 60, 6)) c = 0x2B2D42;
    // The coast slopes from y = 160 at the left edge to 172 at x = 120, where it meets the
    // horizon. The sea is painted after it and cuts it off below 172.
    if (x < 120 && y > 160 + 12 * x / 120) c = 0x7A9E7E;
    if (Shapes::inBox(x, y, 40, 128, 52, 170)) c = 0xD9D3C7;
    if (Shapes::inCircle(x, y, 46, 126, 5)) c = 0xFFD166;
    if (y > 172) c = sea(x, y, 172, 0x0E4C6A, 0x1D7FA6);
    ship(x, y, 262, 252, 1.0, true, c);
    return c;
}

// Setting sail 4: a night at sea; the hero in his coat at the rail watches a light far off.
std::uint32_t nightAtSea(double x, double y) {
    std::uint32_t c = Painter::mix(0x0B132B, 0x1C2541, y / 150);
    const int cellX = static_cast<int>(x / 16);
    const int cellY = static_cast<int>(y / 16);
    // The sky is split into cells of 16 by 16, and a cell has a star at its centre when its
    // scatter value is below 0.08. The moon and the sea come later and cover stars that fall
    // behind them.
    if (scatter(cellX, cellY) < 0.08 && std::hypot(std::fmod(x, 16) - 8, std::fmod(y, 16) - 8) < 1.4) c = 0xFFF6D5;
    if (Shapes::inCircle(x, y, 390, 58, 24)) c = Shapes::inCircle(x, y, 382, 52, 5) ? 0xD4C6A6 : 0xE8DCC0;
    if (y > 150) {
        c = Painter::mix(0x1C2541, 0x0B132B, (y - 150) / 45);
        // The moon's reflection widens as it nears the viewer, from 6 to each side at the horizon
        // to 15.5 at y = 188, and is broken into stripes 1.5 high every 6.
        if (y < 188 && std::fabs(x - 390) < 6 + (y - 150) * 0.25 && std::fmod(y, 6) < 1.5) c = 0x6C7A99;
    }
    const double fromLight = std::fabs(x - 80);
    // The glow is a thin wedge to both sides: its half-height is 0.8 at the light and 4.8 at a
    // distance of 80, while its strength falls to 0 at 90.
    if (fromLight < 90 && std::fabs(y - 148) < fromLight * 0.05 + 0.8) {
        c = Painter::mix(c, 0xFFE66D, 1 - fromLight / 90);
    }
    if (Shapes::inCircle(x, y, 80, 148, 4)) c = 0xFFF3B0;
    // The rail, its posts and the deck come last because they stand in front of the whole view.
    if (Shapes::inBox(x, y, 0, 190, W, 199)) c = 0x6B4A32;
    if (y > 199 && y < 236 && std::fmod(x, 58) < 8) c = 0x4A3424;
    if (y >= 236) {
        c = std::fmod(y - 236, 16) < 1.5 ? 0x3B2A1E : Painter::shade(0x8A6A48, 0.75 - 0.25 * (y - 236) / 64);
    }
    return c;
}

// A letter 3: the gull flies in with a letter in its beak.
std::uint32_t gullWithLetter(double x, double y) {
    std::uint32_t c = Painter::mix(0x8ECAE6, 0xE0F4FA, y / 236);
    if (Shapes::inEllipse(x, y, 90, 60, 50, 14) || Shapes::inEllipse(x, y, 400, 220, 44, 12)) c = 0xFFFFFF;
    if (y > 236) c = sea(x, y, 236, 0x1D5C80, 0x2F7EA8);
    // The bird is built from the back: tail, body, wing, head, eye and beak, so that each part
    // overlaps the one it joins.
    if (Shapes::inTriangle(x, y, 160, 152, 122, 138, 126, 168)) c = 0xDDE1E5;
    if (Shapes::inEllipse(x, y, 220, 152, 72, 28)) c = y > 160 ? 0xE9ECEF : 0xF8F9FA;
    if (Shapes::inTriangle(x, y, 196, 146, 128, 52, 262, 138)) c = 0x9AA5B1;
    if (Shapes::inTriangle(x, y, 128, 52, 152, 58, 146, 80)) c = 0x495057;
    if (Shapes::inCircle(x, y, 292, 132, 20)) c = 0xFAFAFA;
    if (Shapes::inCircle(x, y, 298, 127, 3)) c = 0x1B1B1B;
    if (Shapes::inTriangle(x, y, 306, 128, 340, 136, 306, 142)) c = 0xF4A261;
    // The letter starts at x = 334 and the beak ends at 340, so the letter covers the beak's tip
    // and seems to be held by it.
    if (Shapes::inBox(x, y, 334, 118, 396, 160)) {
        const bool edge = !Shapes::inBox(x, y, 336, 120, 394, 158);
        // Two fold lines run from the upper corners to (365, 142), where the seal is painted over
        // their meeting point.
        const bool flap =
            Shapes::nearSegment(x, y, 336, 120, 365, 142, 1.2) || Shapes::nearSegment(x, y, 394, 120, 365, 142, 1.2);
        c = edge || flap ? 0xB8B2A6 : 0xFFFDF5;
        if (Shapes::inCircle(x, y, 365, 142, 5)) c = 0xE63946;
    }
    return c;
}

// A letter 2: on the quay, the hero reads it; the gull waits on a bollard.
std::uint32_t readingOnTheQuay(double x, double y) {
    std::uint32_t c = Painter::mix(0x8ECAE6, 0xDFF3F8, y / 140);
    if (y > 140) c = sea(x, y, 140, 0x1D5C80, 0x2F7EA8);
    // The hull loses 0.8 on each side for every unit of depth, so it is 110 wide at the top and
    // about 81 at the bottom.
    if (y > 196 && y < 214 && x > 40 + (y - 196) * 0.8 && x < 150 - (y - 196) * 0.8) c = 0x8C5A2E;
    if (Shapes::inBox(x, y, 93, 120, 97, 196)) c = 0x4A3424;
    if (std::fabs(y - 128) < 4 && std::fabs(x - 95) < 30) c = 0xE9E2D0;
    // The quay has the same stonework as in harbourQuay but starts at 215. The hero and his letter
    // aren't part of this scene; pageOf places them on the panel as a figure and a prop.
    if (y > 215) {
        const int course = static_cast<int>((y - 215) / 24);
        const bool mortar = std::fmod(y - 215, 24) < 2 || std::fmod(x + (course % 2) * 30, 60) < 2;
        c = mortar ? 0x7D7061 : Painter::shade(0xB8A98F, 1.05 - 0.2 * (y - 215) / 85);
    }
    // The bollard is painted after the quay and stands on its edge at 215; the gull follows, so
    // its body overlaps the bollard's top.
    if (Shapes::inBox(x, y, 326, 182, 352, 215) || Shapes::inEllipse(x, y, 339, 182, 17, 6)) c = 0x3D405B;
    if (Shapes::inEllipse(x, y, 340, 168, 22, 10)) c = 0xF5F5F5;
    if (Shapes::inEllipse(x, y, 334, 166, 15, 6)) c = 0x9AA5B1;
    if (Shapes::inCircle(x, y, 357, 159, 8)) c = 0xFAFAFA;
    if (Shapes::inCircle(x, y, 359, 157, 1.6)) c = 0x1B1B1B;
    if (Shapes::inTriangle(x, y, 363, 157, 376, 161, 363, 164)) c = 0xF4A261;
    return c;
}

// A letter 3: the letter itself, open on the table: a few lines and a little map of a
// sandy cove with a cross on its beach and a boat on its way.
std::uint32_t theLetter(double x, double y) {
    // The inner sine bends the stripes along x, so the shade varies between 0.73 and 0.97 in wavy
    // lines like grain.
    const std::uint32_t wood = Painter::shade(0x8C5A2E, 0.85 + 0.12 * std::sin(y / 5 + 2 * std::sin(x / 40)));
    const double angle = -4 * M_PI / 180;
    // Turns a panel point into the sheet's own axes, with (0, 0) at its centre and the sheet
    // shifted by (dx, dy), and tells whether it lies on the 330 by 244 sheet. `u` and `v` are
    // written even when the answer is no.
    const auto onPaper = [&](double dx, double dy, double& u, double& v) {
        u = std::cos(angle) * (x - 232 - dx) + std::sin(angle) * (y - 150 - dy);
        v = -std::sin(angle) * (x - 232 - dx) + std::cos(angle) * (y - 150 - dy);
        return std::fabs(u) < 165 && std::fabs(v) < 122;
    };
    double u = 0;
    double v = 0;
    // Off the sheet, the same test with the sheet moved by 7 each way finds its shadow. That call
    // overwrites `u` and `v`, which does no harm because the function returns at once.
    if (!onPaper(0, 0, u, v)) return onPaper(7, 7, u, v) ? Painter::shade(wood, 0.6) : wood;
    std::uint32_t c = PAPER;
    const std::array<double, 4> lengths = {230, 190, 250, 120};
    for (std::size_t row = 0; row < lengths.size(); ++row) {
        const double line = -96 + 18 * static_cast<double>(row);
        // Each line of writing starts at -135 and is broken after 31 of every 40 units, so it
        // looks like words. The first, 230 long, ends at u = 95.
        if (std::fabs(v - line) < 2.2 && u > -135 && u < -135 + lengths[row] && std::fmod(u + 135, 40) < 31) {
            c = 0x5C677D;
        }
    }
    // The map's border is the 2 units between the two boxes. What is drawn on the map is tested
    // inside the inner box, so the beach and the rocks can't spill over the border.
    if (Shapes::inBox(u, v, -135, -16, 135, 96)) {
        c = Shapes::inBox(u, v, -133, -14, 133, 94) ? 0xA8DADC : INK;
        if (Shapes::inBox(u, v, -133, -14, 133, 94)) {
            if (Shapes::inEllipse(u, v, 40, 96, 120, 56)) c = 0xE9C46A;
            if (u > 92 && v > 40 - (u - 92) * 1.2) c = 0xA68A64;
            if (Shapes::inTriangle(u, v, -92, 28, -62, 28, -70, 40) ||
                Shapes::inTriangle(u, v, -78, -4, -78, 26, -60, 26))
                c = INK;
            if (Shapes::nearSegment(u, v, 34, 58, 52, 76, 3) || Shapes::nearSegment(u, v, 52, 58, 34, 76, 3))
                c = 0xE63946;
            if (std::fabs(v - 34 + 4 * std::sin((u + 60) / 6)) < 1.2 && u > -58 && u < 30 && std::fmod(u, 10) < 6) {
                c = 0xE63946;
            }
        }
    }
    // A wavy stroke in the strip between the map's lower edge at 96 and the sheet's edge at 122.
    if (std::fabs(v - (108 + 4 * std::sin(u / 5))) < 1.5 && u > 60 && u < 125) c = INK;
    return c;
}

// A letter 4: the hero's boat sails for the sandy cove the letter showed.
std::uint32_t toTheCove(double x, double y) {
    std::uint32_t c = Painter::mix(0x9BD4E4, 0xFDF0D5, y / 172);
    if (gull(x, y, 300, 60, 8)) c = 0x2B2D42;
    if (y > 172) c = sea(x, y, 172, 0x1F6F8B, 0x3FA7B5);
    // The beach's ellipse reaches from y = 174 to 234 and is painted over the sea, so its lower
    // part forms the shoreline in the water.
    if (Shapes::inEllipse(x, y, 470, 204, 190, 30)) c = Painter::shade(0xE9C46A, 1.05 - 0.15 * (y - 174) / 30);
    if (x > 392 && y > 70 + (x - 392) * 0.5 && y < 196) c = Painter::shade(0xA68A64, 0.8 + 0.3 * (x - 392) / 72);
    if (Shapes::nearSegment(x, y, 352, 186, 366, 198, 2.5) || Shapes::nearSegment(x, y, 366, 186, 352, 198, 2.5)) {
        c = 0xE63946;
    }
    // Two wavy lines of wake trail to the left of the boat. They run on to x = 122, and the hull,
    // which starts at 120, is painted over their ends.
    for (const double line : {214.0, 220.0}) {
        if (x > 50 && x < 122 && std::fabs(y - line - 1.5 * std::sin(x / 7)) < 1.2) c = Painter::mix(c, 0xFFFFFF, 0.8);
    }
    if (y > 204 && y < 222 && x > 120 + (y - 204) * 0.8 && x < 250 - (y - 204) * 0.8) c = 0x8C5A2E;
    if (Shapes::inBox(x, y, 183, 104, 187, 204)) c = 0x4A3424;
    if (Shapes::inTriangle(x, y, 188, 108, 188, 198, 246, 198)) {
        // A red stripe 12 high, from y = 164 to 176, crosses the sail.
        c = std::fabs(y - 170) < 6 ? 0xE63946 : 0xFFFDF5;
    }
    if (Shapes::inTriangle(x, y, 186, 96, 204, 100, 186, 104)) c = 0xE63946;
    return c;
}

// The hero standing in a panel, his feet at (footX, footY) of it.
struct Figure {
    // The panel's index from 0 to 3, as panelLeft and panelTop count them.
    int panel;
    HeroArt::Dress dress;
    double scale;
    double footX;
    double footY;
    // When set, add() mirrors the picture about the foot point, so footX means the same place
    // either way.
    bool facingLeft;
};

// A small picture over a panel, its top-left corner at (x, y) of it.
struct Prop {
    int panel;
    PixelBuffer picture;
    double x;
    double y;
};

struct Page {
    // Scenes in panel order. An empty first scene marks a page that doesn't exist, which add()
    // tests for.
    std::array<Scene, 4> panels;
    std::vector<Figure> figures;
    std::vector<Prop> props;
};

// The letter in the hero's hands: a folded sheet with its lines.
PixelBuffer letterSheet() {
    return Painter::paint(28, 22, [](double x, double y, std::uint32_t& rgb, double& alpha) {
        // The whole sheet is opaque: its border is 1 wide, and the lines of writing repeat every 5
        // with a margin at the sides and the top.
        alpha = 1;
        const bool edge = x < 1 || y < 1 || x > 27 || y > 21;
        rgb = edge ? 0xB8B2A6 : (std::fmod(y, 5) < 1.3 && x > 4 && x < 24 && y > 4 ? 0x5C677D : 0xFFFDF5);
        return true;
    });
}

Page pageOf(const std::string& name) {
    if (name == "intro") {
        return {{homeAtSunrise, harbourQuay, underSail, nightAtSea},
                {{0, HeroArt::plain(), 0.8, 186, 282, true},
                 {1, HeroArt::plain(), 0.78, 196, 288, false},
                 {2, HeroArt::plain(), 0.3, 170, 218, false},
                 {3, HeroArt::nightCoat(), 0.86, 304, 292, true}},
                {}};
    }
    if (name == "letter") {
        // Panels 0 and 2 get no figure, since the hero isn't in them. The sheet's corner is 80
        // above his feet in panel 1 and 4 to their right.
        return {{gullWithLetter, readingOnTheQuay, theLetter, toTheCove},
                {{1, HeroArt::plain(), 0.8, 232, 288, false}, {3, HeroArt::plain(), 0.34, 160, 206, false}},
                {{1, letterSheet(), 236, 208}}};
    }
    // An unknown name gives a page whose scenes are empty functions; calling one would throw, so
    // the caller must check first.
    return {};
}

}  // namespace

std::vector<Child> ComicPages::add(LibraryWriter& library, const std::string& name) {
    const Page page = pageOf(name);
    // An unknown page returns no children, and this happens before anything is added to the
    // library.
    if (!page.panels[0]) return {};
    const std::string prefix = "comic_" + name;
    library.addBitmap(prefix + "Page",
                      Painter::paint(WIDTH, HEIGHT, [&](double x, double y, std::uint32_t& rgb, double& alpha) {
                          alpha = 1;
                          rgb = PAPER;
                          // Panels don't overlap, so the search stops at the first one that holds
                          // the point. A point in the gutters matches none and keeps the paper
                          // colour.
                          for (int k = 0; k < 4; ++k) {
                              const double px = x - panelLeft(k);
                              const double py = y - panelTop(k);
                              if (px < 0 || py < 0 || px >= W || py >= H) continue;
                              const bool frame = px < FRAME || py < FRAME || px >= W - FRAME || py >= H - FRAME;
                              rgb = frame ? INK : page.panels[static_cast<std::size_t>(k)](px, py);
                              break;
                          }
                          return true;
                      }));
    std::vector<Child> children = {Clips::bitmap(prefix + "Page", Clips::steady(1, Clips::at(0, 0)))};
    // Figures and props share this counter, so the numbers run on: the letter page gets Hero0,
    // Hero1 and Prop2 after its prefix.
    int index = 0;
    for (const Figure& figure : page.figures) {
        const auto hero = HeroArt::figure(figure.dress, figure.scale);
        const std::string bitmap = prefix + "Hero" + std::to_string(index++);
        library.addBitmap(bitmap, hero.pixels);
        // `hero.left` and `hero.top` are added to the foot point to get the picture's corner, so
        // the feet stay in place whatever the scale.
        const double x = panelLeft(figure.panel) + figure.footX;
        const double y = panelTop(figure.panel) + figure.footY + hero.top;
        // Mirrored, image column p lands at x - left - p. With left = -30 the feet are in column
        // 30: unmirrored they land at x - 30 + 30, mirrored at x + 30 - 30, which is x both times.
        const auto matrix =
            figure.facingLeft ? Clips::Matrix(-1, 0, 0, 1, x - hero.left, y) : Clips::at(x + hero.left, y);
        children.push_back(Clips::bitmap(bitmap, Clips::steady(1, matrix)));
    }
    // Props are added after the figures, so the letter comes later in the list than the hero who
    // holds it.
    for (const Prop& prop : page.props) {
        const std::string bitmap = prefix + "Prop" + std::to_string(index++);
        library.addBitmap(bitmap, prop.picture);
        children.push_back(Clips::bitmap(
            bitmap, Clips::steady(1, Clips::at(panelLeft(prop.panel) + prop.x, panelTop(prop.panel) + prop.y))));
    }
    return children;
}

}  // namespace tools::content
