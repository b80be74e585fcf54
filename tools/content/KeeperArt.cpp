/*
 * Draws the keeper as six separate parts and exports each as a still clip with its own bitmap.
 * Each shape function answers the colour at a point measured from the part's joint, or false where
 * the part is empty. The table in parts() joins a shape to its extent and name, and exportParts()
 * paints from that table and passes the finished pictures through the caller's tone. Inside a
 * shape the tests run front to back, so their order decides what covers what.
 */
#include "tools/content/KeeperArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/content/Clips.h"
#include "tools/content/Painter.h"

namespace tools::content {

namespace {

constexpr std::uint32_t kSkin = 0xE8A87C;
constexpr std::uint32_t kCoat = 0x263B5E;
constexpr std::uint32_t kBrass = 0xE9C46A;
constexpr std::uint32_t kBeard = 0xF1F1F1;

using Shader = std::function<bool(double x, double y, std::uint32_t& rgb)>;

// A part's extent about its joint and how each point of it looks.
struct PartArt {
    const char* stem;
    double left, top, right, bottom;
    Shader shader;
};

bool inEllipse(double x, double y, double cx, double cy, double rx, double ry) {
    return std::hypot((x - cx) / rx, (y - cy) / ry) <= 1;
}

bool inRoundedRect(double x, double y, double left, double top, double right, double bottom, double radius) {
    if (x < left || x > right || y < top || y > bottom) return false;
    // The radius may be at most half the shorter side, as std::clamp needs its limits in order.
    const double cx = std::clamp(x, left + radius, right - radius);
    const double cy = std::clamp(y, top + radius, bottom - radius);
    return std::hypot(x - cx, y - cy) <= radius;
}

bool leg(double x, double y, std::uint32_t& rgb) {
    // Sea boots with their toes forward under grey trousers.
    if (inRoundedRect(x, y, -9, 38, 15, 52, 5)) {
        rgb = y > 48 ? 0x0D0D0D : Painter::shade(0x2B2B2B, 1.1 - 0.01 * (x + 9));
        return true;
    }
    if (!inRoundedRect(x, y, -8, -4, 8, 42, 6)) return false;
    rgb = Painter::shade(0x59606E, 1.05 - 0.15 * (x + 8) / 16);
    return true;
}

// The coat widens from the shoulders to the hem: a stout old man.
bool body(double x, double y, std::uint32_t& rgb) {
    if (y < -38 || y > 38) return false;
    // The half width grows from 20 at the top to 29 at the hem.
    const double half = 20 + 9 * (y + 38) / 76;
    if (std::fabs(x) > half) return false;
    constexpr double shoulder = 12;
    // The centre of the rounding follows the slanted side. At the top corner (20, -38) it lies at
    // (8, -26), 16.97 away and so beyond the radius of 12, which cuts the corner off.
    if (y < -38 + shoulder && std::fabs(x) > half - shoulder &&
        std::hypot(std::fabs(x) - (half - shoulder), y - (-38 + shoulder)) > shoulder) {
        return false;
    }
    const double side = 1.1 - 0.2 * (x + half) / (2 * half);
    if (y < -28 && std::fabs(x - 2) < 12) {
        rgb = Painter::shade(0xEDE6D6, side);  // a knitted collar
        return true;
    }
    // Two columns at x 4 and 15, with rows centred at y -23, -9, 5 and 19. Adding 100 keeps the
    // argument of fmod positive over the whole coat.
    const bool button =
        (std::hypot(x - 4, std::fmod(y + 100, 14) - 7) < 2.6 || std::hypot(x - 15, std::fmod(y + 100, 14) - 7) < 2.6) &&
        y > -24 && y < 24;
    if (button) {
        rgb = kBrass;
    } else {
        const bool seam = std::fabs(x + 1) < 1.1 || y > 33;
        rgb = Painter::shade(kCoat, (seam ? 0.72 : 1.0) * side);
    }
    return true;
}

bool arm(double x, double y, std::uint32_t& rgb) {
    // The hand comes before the sleeve, so it shows in front of the cuff where they overlap.
    if (std::hypot(x - 1, y - 41) < 7) {
        rgb = Painter::shade(kSkin, 1.05 - 0.02 * (y - 34));
        return true;
    }
    if (!inRoundedRect(x, y, -9, -5, 9, 37, 7)) return false;
    rgb = y > 30 ? Painter::shade(0xC9A227, 0.95) : Painter::shade(kCoat, 1.08 - 0.15 * (x + 9) / 18);
    return true;
}

// He faces right: grey hair at the back, a round red nose, a white moustache and a full
// beard hanging over the coat's collar.
bool head(double x, double y, std::uint32_t& rgb) {
    // Nose, moustache and beard reach beyond the skull's radius of 22, so they must be tested
    // before the line that rejects points outside it. The nose ends at x 26 and the beard at y 34,
    // which are the limits of the head's extent.
    if (std::hypot(x - 21, y + 2) < 5) {
        rgb = Painter::shade(0xD9735A, 1.1 - 0.05 * std::hypot(x - 19, y + 4));
        return true;
    }
    if (inEllipse(x, y, 13, 5, 10, 3.8)) {
        rgb = Painter::shade(0xDADADA, 1.0);
        return true;
    }
    if (y > 3 && inEllipse(x, y, 3, 11, 21, 23)) {
        rgb = Painter::shade(kBeard, 1.02 - 0.12 * (y - 3) / 30);
        return true;
    }
    if (std::hypot(x, y) > 22) return false;
    if (x < -11 && y < 9) {
        rgb = Painter::shade(0xB8B8B8, 1.05 + y / 90);
        return true;
    }
    rgb = Painter::shade(kSkin, 1.08 - 0.2 * std::hypot(x - 6, y + 8) / 32);
    return true;
}

bool eye(double x, double y, std::uint32_t& rgb) {
    if (inEllipse(x, y, 0, -6, 6, 2.6)) {
        rgb = 0xE4E4E4;  // a bushy brow
        return true;
    }
    if (std::hypot(x, y) > 3.5) return false;
    rgb = std::hypot(x + 1, y + 1) < 1.1 ? 0xFFFFFF : 0x1B1B1B;
    return true;
}

bool cap(double x, double y, std::uint32_t& rgb) {
    // The peak is tested before the crown, since the two overlap between y 2 and 4.
    if (inRoundedRect(x, y, -20, 2, 34, 8, 3)) {
        rgb = 0x14213D;
        return true;
    }
    if (!inRoundedRect(x, y, -22, -14, 22, 4, 7)) return false;
    rgb = std::hypot(x - 8, y + 5) < 4.5 ? kBrass : Painter::shade(0x1D3557, 1.1 - 0.2 * (y + 14) / 18);
    return true;
}

// An extent must enclose its whole shape, because nothing outside it is painted. The stem becomes
// part of the clip's name, so renaming one also renames what the library offers.
const std::vector<PartArt>& parts() {
    static const std::vector<PartArt> all = {
        {"leg", -9, -4, 15, 52, leg},     {"body", -29, -38, 29, 38, body}, {"arm", -9, -5, 9, 48, arm},
        {"head", -24, -24, 26, 34, head}, {"eye", -6, -9, 6, 4, eye},       {"hat", -22, -14, 34, 8, cap},
    };
    return all;
}

}  // namespace

std::vector<std::string> KeeperArt::exportParts(platform::library::LibraryWriter& library, const Tone& tone) {
    std::vector<std::string> names;
    for (const PartArt& part : parts()) {
        const std::string name = std::string("keeper_") + part.stem;
        const int width = static_cast<int>(std::ceil(part.right - part.left));
        const int height = static_cast<int>(std::ceil(part.bottom - part.top));
        auto pixels = Painter::paint(width, height, [&part](double x, double y, std::uint32_t& rgb, double& alpha) {
            alpha = 1;
            // Shifts from the picture's corner to the joint: the head's picture is 50 by 58, and
            // its point (24, 24) is the joint.
            return part.shader(x + part.left, y + part.top, rgb);
        });
        // The tone works on the painted picture, so it also reaches the colours written directly
        // into the shapes.
        library.addBitmap(name + "_picture", tone(std::move(pixels)));
        Clips::exportClip(library, Clips::still(name, name + "_picture", part.left, part.top));
        names.push_back(name);
    }
    return names;
}

}  // namespace tools::content
