/*
 * Draws the hero from geometric shapes, one function per part, which give a colour for a point
 * measured from the part's joint or say that the point is not covered. The shade() function picks
 * the part's function after a check against the part's box. Single parts are painted straight from
 * it, while the standing figure asks it layer by layer, front to back, until one covers the point.
 * The same shapes therefore serve the exported clips and the whole figure, and a change to one
 * shows in both.
 */
#include "tools/content/HeroArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/content/Clips.h"
#include "tools/content/Painter.h"

namespace tools::content {

using platform::io::PixelBuffer;

namespace {

using Part = HeroArt::Part;
using Dress = HeroArt::Dress;

// A part's extent about its joint, in design pixels at scale 1.
struct Box {
    double left, top, right, bottom;
};

// The box sets both the size of the part's picture and the limit of its shape, so a shape that
// grows past its box is cut off at the edge.
Box boxOf(Part part, const Dress& dress) {
    switch (part) {
        case Part::Head: return {-24, -24, 24, 24};
        // The coat hangs below the hips, over the legs' tops.
        case Part::Body: return dress.coat ? Box{-22, -32, 22, 44} : Box{-20, -32, 20, 32};
        case Part::Arm: return dress.coat ? Box{-8, -5, 8, 40} : Box{-7, -4, 7, 40};
        case Part::Leg: return {-8, -4, 8, 46};
        case Part::Foot: return {-7, -6, 19, 5};
        case Part::Hand: return {-7.5, -7.5, 7.5, 7.5};
        case Part::Eye: return {-4.5, -4.5, 4.5, 4.5};
    }
    return {0, 0, 0, 0};
}

// Signed distance to a box with rounded corners: below 0 inside.
double roundedBox(double x, double y, const Box& box, double radius) {
    // The box must be at least two radii wide and high, or std::clamp gets its limits reversed.
    // The plain sleeve, 14 wide with radius 7, is just at that limit.
    const double cx = std::clamp(x, box.left + radius, box.right - radius);
    const double cy = std::clamp(y, box.top + radius, box.bottom - radius);
    if (x >= box.left + radius && x <= box.right - radius && y >= box.top + radius && y <= box.bottom - radius) {
        return -std::min({x - box.left, box.right - x, y - box.top, box.bottom - y});
    }
    // The distance is taken from the box shrunk by the radius. For the plain body, with radius 12,
    // the corner (20, 32) is measured from (8, 20): 16.97 - 12 leaves 4.97, so the corner is cut
    // off.
    return std::hypot(x - cx, y - cy) - radius;
}

// The hero faces right (+x); the head's hair or cap sits on its top and back.
bool head(const Dress& dress, double x, double y, std::uint32_t& rgb) {
    if (std::hypot(x, y) > 24) return false;
    if (dress.coat && y < -9) {
        // The rows from -13.5 down to -9 form the cap's darker band.
        rgb = std::fabs(y + 11) < 2.5 ? Painter::shade(dress.cap, 0.75) : Painter::shade(dress.cap, 1.1 + y / 80);
        return true;
    }
    if (!dress.coat && ((y < -11 && y < -6 - 0.3 * x) || (x < -13 && y < 8))) {
        rgb = Painter::shade(dress.hair, 1.15 + y / 60);
        return true;
    }
    // The curve's middle is at y 12 for x 15 and rises to 11.4 at x 19; since y grows downwards,
    // the ends turn up into a smile.
    const bool mouth = x > 12 && x < 19 && std::fabs(y - 12 + 0.15 * (x - 15) * (x - 15) / 4) < 1.2;
    if (mouth) {
        rgb = Painter::shade(dress.skin, 0.55);
    } else if (std::hypot(x - 9, y - 7) < 4.5) {
        // A flushed cheek.
        rgb = Painter::shade(dress.skin | 0xFF0000, 0.95);
    } else {
        rgb = Painter::shade(dress.skin, 1.08 - 0.2 * (std::hypot(x - 6, y + 8) / 34));
    }
    return true;
}

bool body(const Dress& dress, double x, double y, std::uint32_t& rgb) {
    const Box box = boxOf(Part::Body, dress);
    if (roundedBox(x, y, box, dress.coat ? 10 : 12) > 0) return false;
    // The factor falls from 1.08 at the left edge to 0.90 at the right, which rounds the body.
    const double side = 1.08 - 0.18 * (x - box.left) / (box.right - box.left);
    // A scarf knotted at the throat, its end hanging at the front.
    if (y < -23 || (x > 6 && x < 13 && y < -6 - 0.4 * (x - 6))) {
        rgb = Painter::shade(dress.scarf, side);
        return true;
    }
    if (dress.coat) {
        // The buttons repeat every 13, with centres at y -7.5, 5.5, 18.5 and 31.5 within the
        // limits. Adding 40 keeps the argument of fmod positive, as y starts at -32; a negative
        // one would give a negative remainder and shift the pattern.
        const bool button = std::hypot(x - 9, std::fmod(y + 40, 13) - 6.5) < 2.2 && y > -16 && y < 36;
        const bool hem = y > 39;
        const bool flap = std::fabs(x - 5) < 1.2;
        rgb = button ? 0xE9C46A : Painter::shade(dress.coatColour, (hem || flap ? 0.75 : 1.0) * side);
        return true;
    }
    const bool belt = y > 19 && y < 25;
    const bool buckle = belt && x > 5 && x < 11;
    rgb = buckle ? 0xE9C46A : belt ? 0x3D2B1F : Painter::shade(dress.shirt, side);
    return true;
}

bool arm(const Dress& dress, double x, double y, std::uint32_t& rgb) {
    const Box box = boxOf(Part::Arm, dress);
    if (roundedBox(x, y, box, 7) > 0) return false;
    const std::uint32_t cloth = dress.coat ? dress.coatColour : dress.sleeve;
    rgb = Painter::shade(cloth, (y > 33 ? 0.8 : 1.05) - 0.12 * (x - box.left) / (box.right - box.left));
    return true;
}

bool leg(const Dress& dress, double x, double y, std::uint32_t& rgb) {
    const Box box = boxOf(Part::Leg, dress);
    if (roundedBox(x, y, box, 7) > 0) return false;
    rgb = Painter::shade(dress.trousers, (y > 40 ? 0.8 : 1.05) - 0.15 * (x - box.left) / (box.right - box.left));
    return true;
}

bool foot(const Dress& dress, double x, double y, std::uint32_t& rgb) {
    const Box box = boxOf(Part::Foot, dress);
    if (roundedBox(x, y, box, 5) > 0) return false;
    rgb = y > 2.5 ? Painter::shade(dress.boots, 0.6) : Painter::shade(dress.boots, 1.2 - 0.02 * (y + 6));
    return true;
}

bool hand(const Dress& dress, double x, double y, std::uint32_t& rgb) {
    const double d = std::hypot(x, y);
    if (d > 7.5) return false;
    // Mittens with the coat; bare hands otherwise.
    rgb = Painter::shade(dress.coat ? dress.cap : dress.skin, 1.1 - 0.3 * d / 7.5);
    return true;
}

bool eye(const Dress& dress, double x, double y, std::uint32_t& rgb) {
    const double d = std::hypot(x, y);
    if (d > 4.5) return false;
    // The glint sits up and to the left of the centre.
    rgb = std::hypot(x + 1.3, y + 1.3) < 1.4 ? 0xFFFFFF : dress.eye;
    return true;
}

bool shade(Part part, const Dress& dress, double x, double y, std::uint32_t& rgb) {
    const Box box = boxOf(part, dress);
    // The figure asks about points far from the part, and this test turns them away before the
    // shape is worked out. On a false answer `rgb` is left as it was.
    if (x < box.left || x > box.right || y < box.top || y > box.bottom) return false;
    switch (part) {
        case Part::Head: return head(dress, x, y, rgb);
        case Part::Body: return body(dress, x, y, rgb);
        case Part::Arm: return arm(dress, x, y, rgb);
        case Part::Leg: return leg(dress, x, y, rgb);
        case Part::Foot: return foot(dress, x, y, rgb);
        case Part::Hand: return hand(dress, x, y, rgb);
        case Part::Eye: return eye(dress, x, y, rgb);
    }
    return false;
}

// One part of the standing pose: where its joint lies from the feet, its turn (radians,
// clockwise) and its vertical stretch, back to front as the idle animation stacks them.
struct Layer {
    Part part;
    double x, y, turn, stretch;
};

const std::vector<Layer>& standingPose() {
    // Hands and feet are placed by hand at the ends of their limbs, so a changed turn or stretch
    // must move them too. A hand lies 38 down its arm: with a turn of -0.08 that is 3.04 across
    // and 37.88 down from -114, giving -76.12. A foot lies 44 down its leg, which the stretch of
    // 1.2 makes 52.8, giving 3.17 across and -9.3.
    static const std::vector<Layer> pose = {
        {Part::Arm, 0, -114, -0.08, 1},  {Part::Hand, 3.04, -76.12, 0, 1},  {Part::Leg, 0, -62, 0.06, 1.2},
        {Part::Foot, -3.17, -9.3, 0, 1}, {Part::Body, 0, -92, 0, 1},        {Part::Leg, 0, -62, -0.06, 1.2},
        {Part::Foot, 3.17, -9.3, 0, 1},  {Part::Head, 0, -140, 0, 1},       {Part::Eye, 11, -144, 0, 1},
        {Part::Arm, 0, -114, 0.08, 1},   {Part::Hand, -3.04, -76.12, 0, 1},
    };
    return pose;
}

// The standing figure's extent about the point between its feet.
constexpr Box kFigure = {-28, -168, 28, 0};

// Paints a box given in design pixels at a scale above 0, and answers its corner in scaled pixels.
// The coated body at scale 0.5 becomes 22 by 38 pixels with its corner at (-11, -16). Rounding the
// size up keeps a last, partly filled column or row.
HeroArt::Picture painted(const Box& box, double scale, const Painter::Shader& shader) {
    const int width = static_cast<int>(std::ceil((box.right - box.left) * scale));
    const int height = static_cast<int>(std::ceil((box.bottom - box.top) * scale));
    return {Painter::paint(width, height,
                           [&](double x, double y, std::uint32_t& rgb, double& alpha) {
                               // The shapes decide only the colour, so a covered point starts out
                               // opaque.
                               alpha = 1;
                               return shader(x / scale + box.left, y / scale + box.top, rgb, alpha);
                           }),
            box.left * scale, box.top * scale};
}

}  // namespace

HeroArt::Dress HeroArt::plain() { return Dress{}; }

HeroArt::Dress HeroArt::golden() {
    Dress dress;
    dress.shirt = 0xFFD166;
    dress.sleeve = 0xE9B949;
    dress.scarf = 0xF77F00;
    return dress;
}

HeroArt::Dress HeroArt::nightCoat() {
    Dress dress;
    // The coat's and cap's colours are the defaults of Dress. This flag alone also swaps the hair
    // for the cap, the sleeves for the coat's and the bare hands for mittens.
    dress.coat = true;
    return dress;
}

HeroArt::Dress HeroArt::recoloured(const Dress& dress, const std::function<std::uint32_t(std::uint32_t)>& recolour) {
    Dress out = dress;
    // A colour added to Dress must be added here as well, or it keeps its old value. The belt, the
    // buckle, the buttons and the eye's glint are fixed in the shapes and do not pass through
    // `recolour`.
    for (std::uint32_t* colour : {&out.skin, &out.hair, &out.shirt, &out.scarf, &out.sleeve, &out.trousers, &out.boots,
                                  &out.eye, &out.coatColour, &out.cap}) {
        *colour = recolour(*colour);
    }
    return out;
}

HeroArt::Picture HeroArt::part(Part part, const Dress& dress, double scale) {
    return painted(boxOf(part, dress), scale,
                   [&](double x, double y, std::uint32_t& rgb, double&) { return shade(part, dress, x, y, rgb); });
}

std::string HeroArt::partName(Part part) {
    switch (part) {
        case Part::Head: return "hero_head";
        case Part::Body: return "hero_body";
        case Part::Arm: return "hero_arm";
        case Part::Leg: return "hero_leg";
        case Part::Foot: return "hero_foot";
        case Part::Hand: return "hero_hand";
        case Part::Eye: return "hero_eye";
    }
    return {};
}

std::vector<std::string> HeroArt::exportParts(platform::library::LibraryWriter& library, const Dress& dress,
                                              const std::string& suffix, const std::vector<Part>& parts) {
    std::vector<std::string> names;
    for (const Part part : parts) {
        // The head with the suffix "_Dark" gives the clip "hero_head_Dark" and the bitmap
        // "hero_head_Dark_picture".
        const std::string name = partName(part) + suffix;
        auto picture = HeroArt::part(part, dress);
        // Only the pixels are moved out; the corner is still read below.
        library.addBitmap(name + "_picture", std::move(picture.pixels));
        Clips::exportClip(library, Clips::still(name, name + "_picture", picture.left, picture.top));
        names.push_back(name);
    }
    return names;
}

HeroArt::Picture HeroArt::figure(const Dress& dress, double scale) {
    const auto& pose = standingPose();
    return painted(kFigure, scale, [&](double x, double y, std::uint32_t& rgb, double&) {
        // The front-most part that covers the point, read in its own space.
        for (auto layer = pose.rbegin(); layer != pose.rend(); ++layer) {
            const double dx = x - layer->x;
            const double dy = y - layer->y;
            const double c = std::cos(layer->turn);
            const double s = std::sin(layer->turn);
            // Turns the point back by the layer's angle and then undoes the stretch, which runs
            // along the part's own length. For the last hand's place (-3.04, -76.12), read in the
            // front arm's layer, this gives about (0, 38), the lower end of the sleeve.
            if (shade(layer->part, dress, c * dx + s * dy, (-s * dx + c * dy) / layer->stretch, rgb)) return true;
        }
        return false;
    });
}

}  // namespace tools::content
