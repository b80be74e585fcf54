/*
 * Computes the harbour, cove and dock scenery and a set of props and icons point by point, with no
 * source images. Each picture hands Painter::paint a function that takes a point and sets its
 * colour and alpha, or answers false outside the shape. The backgrounds layer their parts: land is
 * tested first and sky and sea fill what it leaves, while the dock paints sky and sea first and
 * its deck over them. HarbourLook chooses between bay and harbour, day and night, and tones the
 * land colours. Noise comes from the coordinates alone, so the same arguments give the same
 * picture.
 */
#include "tools/content/HarbourArt.h"

#include <algorithm>
#include <cmath>

#include "tools/content/HarbourLook.h"
#include "tools/content/Painter.h"

namespace tools::content {

using platform::io::PixelBuffer;

namespace {

// Top edge shared by the quay, the cove's jetty and the dock's deck. Their shading divides the
// depth below it by 254, so it runs its full range from y 600 to 854.
constexpr double kQuayY = 600;

// A repeatable pseudo-random number in [0, 1) for a grid cell.
double cellNoise(double i, double j) {
    // Taking away the floor, not truncating, keeps negative products in range too: -3.25 gives
    // 0.75.
    const double v = std::sin(i * 12.9898 + j * 78.233) * 43758.5453;
    return v - std::floor(v);
}

// The moon's x also places its path of light on the water in skyAndSea, so moving it here moves
// both.
constexpr double kMoonX = 300;
constexpr double kMoonY = 250;

// Works from the front back: the moon's disc returns at once, so no star shows through it, then
// the gradient and the moon's halo form the base on which a star may be mixed.
std::uint32_t nightSky(double x, double y, double horizon) {
    const double moon = std::hypot(x - kMoonX, y - kMoonY);
    if (moon < 40) {
        // Its seas: two soft grey patches.
        const double sea = std::max(1 - std::hypot(x - kMoonX + 12, y - kMoonY + 8) / 14,
                                    1 - std::hypot(x - kMoonX - 10, y - kMoonY - 12) / 10);
        // Each patch's value is 1 at its centre and falls below 0 outside it. The clamp at 0 keeps
        // the rest of the disc from being brightened by those negative values.
        return Painter::shade(0xF1E9C6, 1.05 - 0.1 * moon / 40 - 0.15 * std::max(0.0, sea));
    }
    std::uint32_t c = Painter::mix(0x070B1E, 0x1F3158, y / horizon);
    // The halo starts at half strength on the disc's rim, distance 40, and fades to nothing at
    // 140.
    if (moon < 140) c = Painter::mix(c, 0x3A4C7A, 0.5 * (1 - (moon - 40) / 100));
    // Stars: at most one in each 24-pixel cell, fewer near the horizon's haze.
    const double ci = std::floor(x / 24), cj = std::floor(y / 24);
    // The cell's noise must not exceed a limit that drops from 0.72 at the top of the sky to 0.52
    // at the horizon; above it the cell stays empty.
    if (cellNoise(ci, cj) > 0.72 - 0.2 * y / horizon) return c;
    // The star's centre lies 4 to 20 units into its cell and its radius is 1.6, so it cannot reach
    // a neighbouring cell. That is why looking at the point's own cell is enough. A wider star
    // needs a larger margin.
    const double sx = ci * 24 + 4 + 16 * cellNoise(cj, ci), sy = cj * 24 + 4 + 16 * cellNoise(ci + 7, cj);
    const double d = std::hypot(x - sx, y - sy);
    if (d < 1.6) c = Painter::mix(c, 0xFFF6D5, 1 - d / 1.6);
    return c;
}

// Sky fading to the horizon, and a sea with soft bands below it: the bay's in the warm
// light of the afternoon, the night's a starry sky with the moon and its path of light on
// the water.
std::uint32_t skyAndSea(double x, double y, double horizon, const HarbourLook& look) {
    const bool night = look.atNight;
    if (y < horizon) {
        if (night) return nightSky(x, y, horizon);
        return look.cove ? Painter::mix(0x6FB7D9, 0xFBE0B5, std::pow(y / horizon, 1.5))
                         : Painter::mix(0x7EC8E3, 0xDFF3F8, y / horizon);
    }
    // Runs from 0 to 1 and repeats about every 18 units of y; the inner sine bends the bands along
    // x so that they are not straight lines.
    const double band = 0.5 + 0.5 * std::sin(y * 0.35 + std::sin(x * 0.02) * 2.0);
    if (look.cove) return Painter::mix(0x3FA7B5, 0x1F6F8B, 0.6 * (y - horizon) / 200.0 + 0.15 * band);
    if (!night) return Painter::mix(0x2F7EA8, 0x1D5C80, 0.6 * (y - horizon) / 200.0 + 0.15 * band);
    const std::uint32_t sea = Painter::mix(0x12304F, 0x081A2E, 0.6 * (y - horizon) / 200.0 + 0.2 * band);
    // Half the width of the moon's path, growing towards the viewer: 26 at the horizon and 61 a
    // hundred units below it. Only the crests of the bands, above 0.75, catch the light, which
    // breaks the path into glints that fade towards its sides.
    const double path = 26 + 0.35 * (y - horizon);
    return std::fabs(x - kMoonX) < path && band > 0.75
               ? Painter::mix(sea, 0xC9D6EA, 0.6 * (1 - std::fabs(x - kMoonX) / path))
               : sea;
}

// Even-odd test: counts the edges crossed by a ray going right from the point, an odd count
// meaning inside. xy holds x and y in turn, two numbers per corner, and the last corner joins the
// first. In a square from 0,0 to 10,10 the point 5,5 crosses only the right edge, so it is inside.
bool insidePolygon(double x, double y, const double* xy, int corners) {
    bool inside = false;
    for (int i = 0, j = corners - 1; i < corners; j = i++) {
        const double xi = xy[2 * i], yi = xy[2 * i + 1];
        const double xj = xy[2 * j], yj = xy[2 * j + 1];
        // The first test skips horizontal edges, so yj - yi is never zero in the division, and it
        // counts a corner shared by two edges consistently.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

// The harbour's stonework: the tower whose wall the hero climbs (right of WALL_X), the
// stone ring the hero walks around with its post, and the quay.
bool quayAt(double x, double y, const HarbourLook& look, std::uint32_t& c) {
    if (y >= kQuayY) {
        // Courses are 36 high with blocks 90 wide, and every second course is shifted by 45, half
        // a block, to give a masonry bond. The first 3 units of each are mortar.
        const bool joint =
            std::fmod(y - kQuayY, 36) < 3 || std::fmod(x + (std::fmod(y - kQuayY, 72) < 36 ? 0 : 45), 90) < 3;
        c = joint ? 0x5E5A52 : Painter::shade(0xB5AB98, 1.05 - 0.35 * (y - kQuayY) / 254);
        return true;
    }
    const double ringBottom = look.ringY + HarbourLook::RING_RADIUS;
    if (y > ringBottom && std::fabs(x - look.ringX) < 6) {
        c = 0x5C6066;
        return true;
    }
    const double d = std::hypot(x - look.ringX, y - look.ringY);
    // The ring and its post are tested before the wall, so they stay in front of it wherever they
    // overlap.
    if (d > 104 && d < 122) {
        c = Painter::shade(0x8A8F96, 1.1 - 0.3 * (d - 104) / 18);
        return true;
    }
    // The same bond as the quay with smaller stones: courses of 40, blocks of 60 and a shift of
    // 30.
    if (x >= HarbourLook::WALL_X && y >= 230) {
        const bool joint = std::fmod(y, 40) < 3 || std::fmod(x + (std::fmod(y, 80) < 40 ? 0 : 30), 60) < 3;
        c = joint ? 0x6B6257 : Painter::shade(0x9C9183, 1.0 - 0.15 * (x - HarbourLook::WALL_X) / 115);
        return true;
    }
    return false;
}

// The bay's cove: a plank jetty over the water at the left, the sand bank with its tufts
// of grass, the ring of rock on its post and the ochre cliff the hero climbs.
bool coveAt(double x, double y, const HarbourLook& look, std::uint32_t& c) {
    // Left of this x the jetty replaces the sand from the quay line down, and the gaps between its
    // posts answer false so that the water shows through.
    constexpr double jettyEnd = 340;
    const double ground = look.groundY(x);
    if (x < jettyEnd && y >= kQuayY) {
        if (y < kQuayY + 22) {
            c = std::fmod(x, 48) < 3 ? 0x4A3222 : Painter::shade(0xA8744A, 1.05 - 0.2 * (y - kQuayY) / 22);
            return true;
        }
        // Posts 16 wide every 110 units; the shift of 10 makes the first one start beyond the left
        // border, leaving 6 units of it in view.
        if (std::fmod(x + 10, 110) < 16) {
            c = Painter::shade(0x5A3D27, 1.0 - 0.4 * (y - kQuayY) / 254);
            return true;
        }
        return false;
    }
    if (y >= ground) {
        const double depth = y - ground;
        const double ripple = 0.5 + 0.5 * std::sin(x * 0.09 + std::sin(y * 0.05) * 3);
        c = Painter::shade(depth < 5 ? 0xD9B46A : 0xE9D3A0, 1.05 - 0.25 * depth / 280 - 0.05 * ripple);
        return true;
    }
    // Blades little more than one unit wide stand about 16 units apart. The noise is taken per
    // whole x, giving each blade its own height between 10 and 18 above the sand.
    const bool tuft =
        x > 420 && x < 1000 && std::fmod(x * 7, 113) < 9 && y > ground - 10 - 8 * cellNoise(std::floor(x), 3);
    if (tuft) {
        c = Painter::shade(0x6A994E, 0.8 + 0.3 * (ground - y) / 18);
        return true;
    }
    const double ringBottom = look.ringY + HarbourLook::RING_RADIUS;
    if (y > ringBottom && std::fabs(x - look.ringX) < 7) {
        c = 0x6B5B4B;
        return true;
    }
    const double dx = x - look.ringX, dy = y - look.ringY;
    const double d = std::hypot(dx, dy);
    const double angle = std::atan2(dy, dx);
    // Both edges of the ring wobble with the angle. The factors of the angle here and in the
    // cracks are whole numbers, so the outline and pattern meet where atan2 jumps from pi to -pi;
    // a fractional factor would leave a visible break.
    if (d > 98 + 4 * std::sin(5 * angle) && d < 126 + 5 * std::sin(7 * angle + 1)) {
        const bool crack = std::fabs(std::sin(9 * angle + d * 0.08)) < 0.06;
        c = crack ? 0x4E4237 : Painter::shade(0x9C8670, 1.15 - 0.35 * (d - 98) / 28 + 0.1 * std::sin(3 * angle));
        return true;
    }
    const double cliffEdge = HarbourLook::WALL_X + 6 * std::sin(y / 23);
    // The top undulates by 25 around 210 and sinks slowly to the right, as y grows downwards.
    const double cliffTop = 210 + 25 * std::sin(x / 37) + 0.15 * (x - HarbourLook::WALL_X);
    if (x >= cliffEdge && y >= cliffTop) {
        const bool stratum = std::fmod(y + 8 * std::sin(x / 29), 46) < 4;
        c = stratum ? 0x7F5539 : Painter::shade(0xB07D4F, 1.05 - 0.2 * (x - cliffEdge) / 115);
        return true;
    }
    // A low island on the horizon.
    if (y < 450 && y > 450 - 38 * std::sin(M_PI * (x - 420) / 380) && x > 420 && x < 800) {
        // The hump peaks 38 above y 450 at x 610, and 450 is also the horizon that
        // harbourBackground uses for the cove, so the two must change together. Being tested last,
        // the island stays behind all the other land.
        c = Painter::mix(0x5E8C7A, 0xA9CFC4, (450 - y) / 60);
        return true;
    }
    return false;
}

}  // namespace

PixelBuffer HarbourArt::harbourBackground(int width, int height, const HarbourLook& look) {
    return Painter::paint(width, height, [&look](double x, double y, std::uint32_t& c, double& a) {
        a = 1;
        std::uint32_t land = 0;
        if (!(look.cove ? coveAt(x, y, look, land) : quayAt(x, y, look, land))) {
            c = skyAndSea(x, y, look.cove ? 450 : 470, look);
            return true;
        }
        // Only land is toned here, since skyAndSea picks its own colours for the night. The lit
        // windows are painted after this step, so the toning does not dim them.
        c = look.tone(land);
        // The tower's windows are lit at night.
        const bool window =
            std::fabs(x - HarbourLook::WALL_X - 50) < 14 && (std::fabs(y - 318) < 18 || std::fabs(y - 438) < 18);
        if (look.atNight && !look.cove && window)
            c = Painter::mix(0xFFD37A, 0xF4A261, std::fabs(y - 318) < 18 ? 0.0 : 0.4);
        return true;
    });
}

PixelBuffer HarbourArt::dockBackground(int width, int height, const HarbourLook& look) {
    return Painter::paint(width, height, [&look](double x, double y, std::uint32_t& c, double& a) {
        a = 1;
        // Sky and sea are laid down for every point first; the deck and the piles then overwrite
        // them.
        c = skyAndSea(x, y, 430, look);
        if (y >= kQuayY) {
            const bool gap = std::fmod(x, 70) < 4;
            c = look.tone(gap ? 0x3D2B1F : Painter::shade(0x9C6B43, 1.05 - 0.3 * (y - kQuayY) / 254));
        }
        // Piles under the pier's edge.
        if (y >= kQuayY - 40 && y < kQuayY && std::fmod(x, 210) < 18) c = look.tone(0x5A3D27);
        return true;
    });
}

PixelBuffer HarbourArt::lightPool(int size, std::uint32_t rgb) {
    const double r = size / 2.0;
    return Painter::paint(size, size, [&](double x, double y, std::uint32_t& c, double& a) {
        const double d = std::hypot(x - r, y - r) / r;
        if (d > 1) return false;
        c = rgb;
        // Half opaque at the centre, about 0.19 halfway out and clear at the rim. The test above
        // also keeps the base of pow from going negative, which would give no number.
        a = 0.5 * std::pow(1 - d, 1.4);
        return true;
    });
}

PixelBuffer HarbourArt::ellipse(int width, int height, std::uint32_t rgb, double alpha) {
    const double rx = width / 2.0, ry = height / 2.0;
    return Painter::paint(width, height, [&](double x, double y, std::uint32_t& c, double& a) {
        const double u = (x - rx) / rx, v = (y - ry) / ry;
        // The squared distance in units of the radii, so comparing it with 1 needs no root. The
        // shading goes from 1.1 at the top to 0.75 at the bottom.
        const double d = u * u + v * v;
        if (d > 1) return false;
        c = Painter::shade(rgb, 1.1 - 0.35 * (v + 1) / 2);
        a = alpha;
        return true;
    });
}

// The corners are in the picture's own units and are not scaled to width and height, which serve
// only the canvas and the shading.
PixelBuffer HarbourArt::polygon(int width, int height, const double* xy, int corners, std::uint32_t rgb) {
    return Painter::paint(width, height, [&](double x, double y, std::uint32_t& c, double& a) {
        if (!insidePolygon(x, y, xy, corners)) return false;
        c = Painter::shade(rgb, 1.1 - 0.3 * y / height);
        a = 1;
        return true;
    });
}

PixelBuffer HarbourArt::planks(int width, int height, std::uint32_t rgb) {
    return Painter::paint(width, height, [&](double x, double y, std::uint32_t& c, double& a) {
        a = 1;
        const bool edge = x < 4 || y < 4 || x > width - 4 || y > height - 4;
        const bool seam = std::fmod(y, height / 3.0) < 2;
        // The diagonal from top left to bottom right. Comparing fractions of width and height
        // makes it meet both corners whatever the proportions.
        const bool brace = std::fabs((x / width) - (y / height)) < 0.05;
        c = edge || brace ? Painter::shade(rgb, 0.6)
            : seam        ? Painter::shade(rgb, 0.75)
                          : Painter::shade(rgb, 1.0 + 0.08 * std::sin(x * 0.7));
        return true;
    });
}

PixelBuffer HarbourArt::steps(int width, int height, int count) {
    const double rise = static_cast<double>(height) / count;
    return Painter::paint(width, height, [&](double x, double y, std::uint32_t& c, double& a) {
        a = 1;
        // Height within the current step, from its top. With height 120 and 6 steps the rise is
        // 20: y 43 gives 3, in the light 4-unit edge, and y 50 gives 10, in the shaded front.
        const double inStep = std::fmod(y, rise);
        c = inStep < 4 ? 0xD8D2C4 : Painter::shade(0x9A948A, 1.0 - 0.2 * inStep / rise - 0.1 * x / width);
        return true;
    });
}

PixelBuffer HarbourArt::ladder(int width, int height) {
    return Painter::paint(width, height, [&](double x, double y, std::uint32_t& c, double& a) {
        const bool rail = x < 6 || x > width - 6;
        // Rungs start at the top and repeat every 30 units, so ladders whose height is a multiple
        // of 30 continue evenly when stacked.
        const bool rung = std::fmod(y, 30) < 5;
        if (!rail && !rung) return false;
        c = rail ? 0x7A5230 : 0x94653C;
        a = 1;
        return true;
    });
}

PixelBuffer HarbourArt::bars(int width, int height) {
    return Painter::paint(width, height, [&](double x, double y, std::uint32_t& c, double& a) {
        const bool bar = std::fmod(x, 16) < 5;
        const bool rail = y < 8 || std::fabs(y - height / 2.0) < 4 || y > height - 8;
        const bool spike = y < 16 && bar;
        if (!bar && !rail && !spike) return false;
        c = Painter::shade(0x3C4550, 1.2 - 0.4 * y / height);
        a = 1;
        return true;
    });
}

PixelBuffer HarbourArt::rays(int size, std::uint32_t rgb) {
    const double r = size / 2.0;
    return Painter::paint(size, size, [&](double x, double y, std::uint32_t& c, double& a) {
        const double d = std::hypot(x - r, y - r);
        if (d > r || d < r * 0.3) return false;
        const double angle = std::atan2(y - r, x - r);
        // Gives six beams, 60 degrees apart. The cut at 0.6 leaves each about 9 degrees to either
        // side of its middle, and the alpha below rescales 0.6 to 1 into 0 to 1 so that the edges
        // fade out smoothly.
        const double beam = std::cos(angle * 6);
        if (beam < 0.6) return false;
        c = rgb;
        a = (beam - 0.6) / 0.4 * (1 - d / r);
        return true;
    });
}

PixelBuffer HarbourArt::ropeIcon(int size) {
    const double r = size / 2.0;
    return Painter::paint(size, size, [&](double x, double y, std::uint32_t& c, double& a) {
        const double d = std::hypot(x - r, y - r);
        if (d > r * 0.95 || d < r * 0.3) return false;
        // Coils with a twist across them.
        const double coil = std::fmod(d, r * 0.22) / (r * 0.22);
        const double twist = 0.5 + 0.5 * std::sin(std::atan2(y - r, x - r) * 14 + d * 0.5);
        c = Painter::shade(0xC49A5A, 0.7 + 0.3 * std::sin(coil * M_PI) + 0.1 * twist);
        a = 1;
        return true;
    });
}

PixelBuffer HarbourArt::keyIcon(int size) {
    const double s = size;
    return Painter::paint(size, size, [&](double x, double y, std::uint32_t& c, double& a) {
        const double bowR = s * 0.2;
        const double dx = x - s * 0.28, dy = y - s * 0.5;
        const bool bow = std::hypot(dx, dy) < bowR && std::hypot(dx, dy) > bowR * 0.45;
        // The shaft starts at 0.45 of the size, inside the bow's outer edge at 0.48, so that the
        // two join without a gap.
        const bool shaft = x > s * 0.45 && x < s * 0.9 && std::fabs(y - s * 0.5) < s * 0.06;
        const bool bit =
            ((x > s * 0.72 && x < s * 0.78) || (x > s * 0.84 && x < s * 0.9)) && y > s * 0.5 && y < s * 0.68;
        if (!bow && !shaft && !bit) return false;
        c = Painter::shade(0xE9C46A, 1.1 - 0.3 * y / s);
        a = 1;
        return true;
    });
}

PixelBuffer HarbourArt::ticketIcon(int size) {
    const double s = size;
    return Painter::paint(size, size, [&](double x, double y, std::uint32_t& c, double& a) {
        if (x < s * 0.1 || x > s * 0.9 || y < s * 0.25 || y > s * 0.75) return false;
        // Notches on both ends, a perforation near the left one.
        if (std::hypot(x - s * 0.1, y - s * 0.5) < s * 0.08 || std::hypot(x - s * 0.9, y - s * 0.5) < s * 0.08)
            return false;
        a = 1;
        // The dashes fill half of each 0.06 stretch of the height.
        const bool perforation = std::fabs(x - s * 0.3) < s * 0.015 && std::fmod(y, s * 0.06) < s * 0.03;
        const bool print = x > s * 0.4 && x < s * 0.8 && std::fmod(y - s * 0.35, s * 0.1) < s * 0.03 && y < s * 0.66;
        c = perforation || print ? 0x8C2F39 : 0xF6E7C1;
        return true;
    });
}

PixelBuffer HarbourArt::flagIcon(int size) {
    const double s = size;
    return Painter::paint(size, size, [&](double x, double y, std::uint32_t& c, double& a) {
        const bool pole = x > s * 0.18 && x < s * 0.24 && y > s * 0.1 && y < s * 0.92;
        // One full wave across the picture. Adding the same shift to the cloth's top, bottom and
        // stripe bends them together and keeps the cloth's height constant.
        const double wave = s * 0.04 * std::sin(x / s * 2 * M_PI);
        const bool cloth = x >= s * 0.24 && x < s * 0.86 && y > s * 0.14 + wave && y < s * 0.52 + wave;
        if (!pole && !cloth) return false;
        a = 1;
        c = pole ? 0x5A3D27 : (std::fabs(y - s * 0.33 - wave) < s * 0.05 ? 0xFFFFFF : 0xE63946);
        return true;
    });
}

PixelBuffer HarbourArt::medalIcon(int size) {
    const double s = size;
    return Painter::paint(size, size, [&](double x, double y, std::uint32_t& c, double& a) {
        const double d = std::hypot(x - s * 0.5, y - s * 0.62);
        // Two bands form a V, mirrored by the inner absolute value, that closes at 0.4 of the
        // height. The disc's top is at 0.32, so the bands end behind it; the colour choice below
        // gives the disc precedence there.
        const bool ribbon = y < s * 0.4 && std::fabs(std::fabs(x - s * 0.5) - (s * 0.4 - y) * 0.35) < s * 0.09;
        if (d > s * 0.3 && !ribbon) return false;
        a = 1;
        if (d <= s * 0.3) {
            // Swings five times around the disc, moving the star's edge between 0.06 and 0.18 of
            // the size from the centre.
            const double star = std::cos(std::atan2(y - s * 0.62, x - s * 0.5) * 5);
            c = d < s * (0.12 + 0.06 * star) ? 0xFFF1A8 : Painter::shade(0xE9B949, 1.1 - 0.3 * d / (s * 0.3));
        } else {
            c = x < s * 0.5 ? 0x1D3557 : 0xE63946;
        }
        return true;
    });
}

}  // namespace tools::content
