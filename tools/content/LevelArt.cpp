/*
 * Draws the interface's pictures point by point from formulas. Each drawing method hands
 * Painter::paint a function that turns the point into a distance or a scaled position, answers
 * false where the shape does not reach, and otherwise sets colour and opacity. Inside it the first
 * match wins, so the order of the tests is the order of the layers. Both button methods take their
 * symbols from glyphCovers, while roundedBox shapes the panels, the boards and parts of symbols.
 * silhouette alone starts from a finished picture.
 */
#include "tools/content/LevelArt.h"

#include <algorithm>
#include <cmath>

#include "tools/content/Painter.h"

namespace tools::content {

using platform::io::PixelBuffer;

namespace {

constexpr std::uint32_t kNavy = 0x1D3557;
constexpr std::uint32_t kDeep = 0x264653;
constexpr std::uint32_t kGold = 0xE9C46A;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Signed distance to a box with rounded corners: below 0 inside.
double roundedBox(double x, double y, double left, double top, double right, double bottom, double radius) {
    // The radius may be at most half of either side, or clamp gets crossed bounds, which it does
    // not allow. menuButton passes height / 2, so its width must not be less than its height.
    const double cx = std::clamp(x, left + radius, right - radius);
    const double cy = std::clamp(y, top + radius, bottom - radius);
    const bool inCore = x >= left + radius && x <= right - radius && y >= top + radius && y <= bottom - radius;
    // The clamped point is the point itself here, so the formula below would stay at -radius
    // however deep it lies; the nearest side gives the true depth.
    if (inCore) return -std::min({x - left, right - x, y - top, bottom - y});
    return std::hypot(x - cx, y - cy) - radius;
}

// Whether a symbol covers the point (u, v) of its box, both from -1 to 1.
bool speaker(double u, double v) {
    const bool box = u >= -0.75 && u < -0.45 && std::fabs(v) < 0.25;
    const bool cone = u >= -0.45 && u < -0.02 && std::fabs(v) < 0.25 + (u + 0.45) * 1.2;
    return box || cone;
}

bool glyphCovers(LevelArt::Glyph glyph, double u, double v) {
    switch (glyph) {
        // The half-height falls from 0.72 at the left side to 0 at the tip, u = 0.75; beyond that
        // the bound is negative and nothing matches.
        case LevelArt::Glyph::Play: return u >= -0.45 && std::fabs(v) <= 0.72 * (0.75 - u) / 1.2;
        case LevelArt::Glyph::Back: {
            const bool head = u > -0.72 && u < -0.1 && std::fabs(v) < (u + 0.72) * 1.05;
            const bool shaft = u >= -0.1 && u < 0.7 && std::fabs(v) < 0.17;
            return head || shaft;
        }
        case LevelArt::Glyph::SoundOn: {
            const double d = std::hypot(u + 0.1, v);
            // Two arcs about (-0.1, 0), of radii 0.45 and 0.72, each 0.14 thick and reaching about
            // 49 degrees above and below the axis.
            const bool wave = u > 0.12 && std::fabs(std::atan2(v, u + 0.1)) < 0.85 &&
                              (std::fabs(d - 0.45) < 0.07 || std::fabs(d - 0.72) < 0.07);
            return speaker(u, v) || wave;
        }
        case LevelArt::Glyph::SoundOff: {
            const double cu = u - 0.42;
            const bool cross =
                std::max(std::fabs(cu), std::fabs(v)) < 0.3 && (std::fabs(cu - v) < 0.1 || std::fabs(cu + v) < 0.1);
            return speaker(u, v) || cross;
        }
        case LevelArt::Glyph::Robot: {
            const bool head = roundedBox(u, v, -0.6, -0.45, 0.6, 0.65, 0.15) < 0;
            const bool eye = std::hypot(std::fabs(u) - 0.27, v - 0.0) < 0.14;
            const bool mouth = std::fabs(u) < 0.3 && std::fabs(v - 0.38) < 0.06;
            const bool antenna = std::fabs(u) < 0.05 && v > -0.75 && v <= -0.45;
            const bool ball = std::hypot(u, v + 0.8) < 0.12;
            // Eyes and mouth are holes: the answer there is false, so the button's own colour
            // shows through.
            return (head && !eye && !mouth) || antenna || ball;
        }
    }
    return false;
}

}  // namespace

PixelBuffer LevelArt::menuButton(int width, int height, std::uint32_t rgb, Glyph glyph) {
    const double r = height / 2.0;
    const double border = height * 0.06;
    // Half the symbol's side: u and v run from -1 to 1 over 0.6 of the height, 132 pixels on a
    // button 220 high.
    const double symbol = height * 0.3;
    return Painter::paint(width, height, [&](double x, double y, std::uint32_t& c, double& a) {
        const double d = roundedBox(x, y, 0, 0, width, height, r);
        if (d > 0) return false;
        a = 1;
        const double u = (x - width / 2.0) / symbol;
        const double v = (y - r) / symbol;
        if (d > -border) {
            c = kNavy;
        } else if (std::fabs(u) <= 1 && std::fabs(v) <= 1 && glyphCovers(glyph, u, v)) {
            c = kWhite;
        } else {
            // A light band along the top, as on a rounded surface.
            c = Painter::shade(rgb, y < height * 0.4 ? 1.15 : 1.0 - 0.2 * (y / height - 0.4));
        }
        return true;
    });
}

PixelBuffer LevelArt::roundButton(int size, std::uint32_t rgb, Glyph glyph) {
    const double r = size / 2.0;
    return Painter::paint(size, size, [&](double x, double y, std::uint32_t& c, double& a) {
        const double d = std::hypot(x - r, y - r);
        if (d > r) return false;
        a = 1;
        // The symbol's corners lie at 0.55 * sqrt(2), about 0.78 of the radius, inside the rim
        // that starts at 0.9.
        const double u = (x - r) / (r * 0.55);
        const double v = (y - r) / (r * 0.55);
        if (d > r * 0.9) {
            c = kNavy;
        } else if (std::fabs(u) <= 1 && std::fabs(v) <= 1 && glyphCovers(glyph, u, v)) {
            c = kWhite;
        } else {
            c = Painter::shade(rgb, 1.15 - 0.3 * y / size);
        }
        return true;
    });
}

PixelBuffer LevelArt::topPanel(int width, int height, int slotY, int slotSize) {
    const double slotR = slotSize / 2.0;
    return Painter::paint(width, height, [&](double x, double y, std::uint32_t& c, double& a) {
        // Flat along the top edge of the screen, rounded below.
        const double d = roundedBox(x, y, 0, -40, width, height, 30);
        // The box starts 40 above the picture, more than its radius of 30, so its upper corners
        // and upper rim stay out of sight.
        if (d > 0) return false;
        a = 1;
        const double slot = std::hypot(x - width / 2.0, y - slotY);
        // Gives both the outer rim and the slot's ring: a slot of 116 at y 80 has its ring end at
        // 141, clear of the rim that starts at 144 in a panel 150 high.
        if (d > -6 || std::fabs(slot - slotR) < 3) {
            c = kGold;
        } else if (slot < slotR) {
            c = Painter::shade(kDeep, 0.6);
        } else {
            c = Painter::shade(kDeep, 1.1 - 0.3 * y / height);
        }
        return true;
    });
}

PixelBuffer LevelArt::rightPanel(int width, int height) {
    return Painter::paint(width, height, [&](double x, double y, std::uint32_t& c, double& a) {
        // Flat along the right edge of the screen, rounded on the left.
        const double d = roundedBox(x, y, 0, 0, width + 40, height, 30);
        // The 40 added to the width puts the right corners and the right rim beyond the picture.
        if (d > 0) return false;
        a = 1;
        c = d > -6 ? kGold : Painter::shade(kDeep, 1.1 - 0.3 * x / width);
        return true;
    });
}

PixelBuffer LevelArt::holder(int size) {
    return Painter::paint(size, size, [&](double x, double y, std::uint32_t& c, double& a) {
        const double d = roundedBox(x, y, 1, 1, size - 1, size - 1, size * 0.2);
        if (d > 0) return false;
        if (d > -3) {
            c = kNavy;
            a = 0.9;
        } else {
            c = kWhite;
            a = 0.5;
        }
        return true;
    });
}

PixelBuffer LevelArt::completionBoard(int width, int height, int bannerY, int bannerHeight) {
    return Painter::paint(width, height, [&](double x, double y, std::uint32_t& c, double& a) {
        // The banner overhangs the board on both sides, with notched ends.
        const double bannerLeft = 10, bannerRight = width - 10.0;
        const double fromEnd = std::min(x - bannerLeft, bannerRight - x);
        const double half = bannerHeight / 2.0;
        // Tested before the board, so the banner covers it. The notch is a V, the full height at
        // the end and nothing 22 further in: with half = 48, a point 11 from the end is cut within
        // 24 of the middle line. Its tip at x = 32 stops short of the board's side at 40, so no
        // board shows through.
        const bool inBanner = fromEnd >= 0 && std::fabs(y - bannerY) < half &&
                              !(fromEnd < 22 && std::fabs(y - bannerY) < (22 - fromEnd) * half / 22);
        if (inBanner) {
            a = 1;
            c = std::fabs(y - bannerY) > half - 5
                    ? Painter::shade(0xE63946, 0.7)
                    : Painter::shade(0xE63946, 1.1 - 0.2 * (y - bannerY + half) / bannerHeight);
            return true;
        }
        // A banner low in the picture leaves the space above it empty.
        const double top = std::max(30.0, bannerY - half);
        // A banner of 96 at y 164 gives a top of 116, level with it; one of 100 at y 70 meets the
        // limit of 30 and stands 10 above the board.
        const double d = roundedBox(x, y, 40, top, width - 40.0, height, 40);
        if (d > 0) return false;
        a = 1;
        c = d > -8 ? kNavy : Painter::shade(0xF6E7C1, 1.05 - 0.15 * y / height);
        return true;
    });
}

PixelBuffer LevelArt::completionPicture(int width, int height) {
    const double cx = width / 2.0, cy = height / 2.0;
    return Painter::paint(width, height, [&](double x, double y, std::uint32_t& c, double& a) {
        // Both are divided by half the height, so the cup keeps its proportions at any width: at
        // 420 by 300, u runs from -1.4 to 1.4.
        const double u = (x - cx) / cy, v = (y - cy) / cy;
        // The cup: a bowl, its handles, a stem and a foot.
        const bool bowl =
            v > -0.75 && v < 0.05 && std::fabs(u) < 0.5 * std::sqrt(std::max(0.0, 1 - std::pow((v + 0.75) / 0.8, 2)));
        const bool handle = std::fabs(std::hypot(std::fabs(u) - 0.5, v + 0.45) - 0.2) < 0.05 && std::fabs(u) > 0.5;
        const bool stem = std::fabs(u) < 0.08 && v >= 0.05 && v < 0.45;
        const bool foot = roundedBox(u, v, -0.35, 0.45, 0.35, 0.62, 0.05) < 0;
        if (bowl || handle || stem || foot) {
            a = 1;
            const double star = std::cos(std::atan2(v + 0.38, u) * 5);
            // The star's radius swings between 0.06 and 0.22 five times round, which makes its
            // five tips.
            const bool starMark = bowl && std::hypot(u, v + 0.38) < 0.14 + 0.08 * star;
            c = starMark ? 0xFFF1A8 : Painter::shade(0xE9B949, 1.15 - 0.35 * (u + 0.5));
            return true;
        }
        // Rays of light behind it, fading outwards.
        const double d = std::hypot(u, v);
        const double beam = std::cos(std::atan2(v, u) * 8);
        // Eight beams, whose opacity is 0 at their sides and at d = 1, so neither edge is hard;
        // halfway out along a beam's axis it is 1 * 0.5 * 0.8 = 0.4.
        if (d > 1 || beam < 0.3) return false;
        c = 0xFFE66D;
        a = (beam - 0.3) / 0.7 * (1 - d) * 0.8;
        return true;
    });
}

PixelBuffer LevelArt::sparkle(int size, std::uint32_t rgb) {
    const double r = size / 2.0;
    return Painter::paint(size, size, [&](double x, double y, std::uint32_t& c, double& a) {
        const double u = std::fabs(x - r) / r, v = std::fabs(y - r) / r;
        const double shape = std::sqrt(u) + std::sqrt(v);
        // The roots curve the sides inwards: the shape reaches the edge along the axes, but only a
        // quarter of r each way on the diagonals.
        if (shape > 1) return false;
        c = shape < 0.45 ? kWhite : rgb;
        a = 1 - 0.6 * shape;
        return true;
    });
}

PixelBuffer LevelArt::burst(int size, std::uint32_t rgb) {
    const double r = size / 2.0;
    return Painter::paint(size, size, [&](double x, double y, std::uint32_t& c, double& a) {
        const double d = std::hypot(x - r, y - r);
        // 0 on the ring's middle line and 1 at 0.76 r and at r, so the ring fades both ways and
        // ends at the picture's edge.
        const double fromRing = std::fabs(d - r * 0.88) / (r * 0.12);
        if (fromRing > 1) return false;
        c = rgb;
        a = 1 - fromRing;
        return true;
    });
}

PixelBuffer LevelArt::newExtrasBadge(int size) {
    const double r = size / 2.0;
    return Painter::paint(size, size, [&](double x, double y, std::uint32_t& c, double& a) {
        const double d = std::hypot(x - r, y - r);
        if (d > r) return false;
        a = 1;
        const double u = (x - r) / r, v = (y - r) / r;
        const bool mark = (std::fabs(u) < 0.13 && v > -0.6 && v < 0.18) || std::hypot(u, v - 0.43) < 0.14;
        c = d > r * 0.82 || mark ? kWhite : Painter::shade(0xE63946, 1.1 - 0.3 * y / size);
        return true;
    });
}

PixelBuffer LevelArt::anchorIcon(int size) {
    const double r = size / 2.0;
    return Painter::paint(size, size, [&](double x, double y, std::uint32_t& c, double& a) {
        const double u = (x - r) / r, v = (y - r) / r;
        const bool ring = std::fabs(std::hypot(u, v + 0.72) - 0.15) < 0.06;
        const bool shaft = std::fabs(u) < 0.08 && v > -0.58 && v < 0.72;
        const bool stock = std::fabs(v + 0.38) < 0.07 && std::fabs(u) < 0.4;
        const double arm = std::hypot(u, v - 0.02);
        // The lower part of a circle about (0, 0.02), its band deep enough to take in the shaft's
        // end at v = 0.72.
        const bool arms = v > 0.25 && std::fabs(arm - 0.66) < 0.08;
        const bool fluke =
            v > 0.05 && v < 0.4 && std::fabs(std::fabs(u) - 0.66) < 0.16 - 0.4 * (v - 0.05) && std::fabs(u) > 0.5;
        if (!ring && !shaft && !stock && !arms && !fluke) return false;
        a = 1;
        c = Painter::shade(0xE9B949, 1.15 - 0.3 * (v + 1) / 2);
        return true;
    });
}

PixelBuffer LevelArt::silhouette(const PixelBuffer& picture, std::uint32_t rgb, double alpha) {
    PixelBuffer shadow(picture.width, picture.height, 0);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // Only the picture's opacity is read, so soft edges stay soft: 200 at alpha 0.5 becomes
        // 100. alpha must lie between 0 and 1, as a coverage over 255 would lose its high bits in
        // the shift.
        const auto coverage = static_cast<std::uint32_t>(std::lround((picture.pixels[i] >> 24) * alpha));
        shadow.pixels[i] = PixelBuffer::premultiply(coverage << 24 | (rgb & 0xFFFFFF));
    }
    return shadow;
}

}  // namespace tools::content
