#include "tools/content/MenuIcons.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/content/Painter.h"
#include "tools/content/Shapes.h"

namespace tools::content {

using platform::io::PixelBuffer;

namespace {

constexpr double PI = 3.14159265358979323846;

// The "about" sign: a bold i in a ring.
bool credits(double u, double v) {
    const bool ring = std::fabs(std::hypot(u, v) - 0.82) < 0.12;
    const bool dot = Shapes::inCircle(u, v, 0, -0.4, 0.14);
    const bool stem = Shapes::inBox(u, v, -0.12, -0.15, 0.12, 0.5);
    return ring || dot || stem;
}

bool cloudShape(double u, double v) {
    return Shapes::inCircle(u, v, -0.45, 0.12, 0.38) || Shapes::inCircle(u, v, 0.02, -0.15, 0.5) ||
           Shapes::inCircle(u, v, 0.48, 0.14, 0.36) || Shapes::inBox(u, v, -0.45, 0.12, 0.48, 0.5);
}

// A cloud with the two arrows of a copy going up and coming down cut out of it.
bool cloud(double u, double v) {
    const auto arrow = [&](double at, bool up) {
        const double tip = up ? -0.32 : 0.4;
        const double base = up ? -0.08 : 0.16;
        const double along = up ? v - tip : tip - v;
        const bool head = along >= 0 && std::fabs(u - at) < along * 0.75 && (up ? v < base : v > base);
        const bool shaft = std::fabs(u - at) < 0.07 && (up ? v >= base && v < 0.4 : v <= base && v > -0.32);
        return head || shaft;
    };
    return cloudShape(u, v) && !arrow(-0.2, true) && !arrow(0.22, false);
}

// A circle of arrow turning clockwise from two o'clock round to twelve.
bool restart(double u, double v) {
    const double angle = std::atan2(v, u);
    const bool ring = std::fabs(std::hypot(u, v) - 0.6) < 0.15 && !(angle > -PI / 2 && angle < -PI / 5);
    const double from = u + 0.02;
    const bool head = from >= 0 && from < 0.42 && std::fabs(v + 0.6) < (0.42 - from) * 0.85;
    return ring || head;
}

// A speech bubble with three dots of a message being written.
bool microblog(double u, double v) {
    const bool bubble = std::hypot(u / 0.88, (v + 0.12) / 0.62) < 1;
    const bool tail = Shapes::nearSegment(u, v, -0.3, 0.3, -0.6, 0.85, 0.13);
    const bool dots = Shapes::inCircle(u, v, -0.42, -0.12, 0.12) || Shapes::inCircle(u, v, 0, -0.12, 0.12) ||
                      Shapes::inCircle(u, v, 0.42, -0.12, 0.12);
    return (bubble || tail) && !dots;
}

bool person(double u, double v, double cu, double top, double size) {
    const bool head = Shapes::inCircle(u, v, cu, top + 0.28 * size, 0.28 * size);
    const bool body =
        std::hypot((u - cu) / (0.52 * size), (v - (top + 1.15 * size)) / (0.5 * size)) < 1 && v < top + 1.2 * size;
    return head || body;
}

// Two people, the nearer one in front with a gap around it.
bool socialNetwork(double u, double v) {
    const auto front = [](double pu, double pv) { return person(pu, pv, 0.25, -0.62, 1.15); };
    if (front(u, v)) return true;
    for (int k = 0; k < 12; ++k) {
        const double a = k * PI / 6;
        if (front(u + 0.12 * std::cos(a), v + 0.12 * std::sin(a))) return false;
    }
    return person(u, v, -0.42, -0.78, 1.0);
}

// A strip of film with a play sign cut out of its frame.
bool trailer(double u, double v) {
    if (!Shapes::inBox(u, v, -0.9, -0.65, 0.9, 0.65)) return false;
    const bool edge = std::fabs(v) > 0.4;
    if (edge) {
        const double hole = std::fmod(u + 0.9 + 1.8, 0.36) - 0.18;
        return !(std::fabs(hole) < 0.07 && std::fabs(std::fabs(v) - 0.53) < 0.07);
    }
    const bool gap = std::fabs(v) > 0.33;
    const double from = u + 0.2;
    const bool play = from >= 0 && from < 0.5 && std::fabs(v) < (0.5 - from) * 0.55;
    return !gap && !play;
}

// A cup with handles on a stem and a foot.
bool achievements(double u, double v) {
    const double depth = (v + 0.72) / 0.8;
    const bool bowl = depth >= 0 && depth < 1 && std::fabs(u) < 0.55 * std::sqrt(1 - depth * depth);
    const bool handle = std::fabs(std::hypot(std::fabs(u) - 0.55, v + 0.42) - 0.22) < 0.08 && std::fabs(u) > 0.55;
    const bool stem = std::fabs(u) < 0.1 && v >= 0.0 && v < 0.5;
    const bool foot = Shapes::inBox(u, v, -0.42, 0.48, 0.42, 0.7);
    return bowl || handle || stem || foot;
}

// A cog: eight teeth about a round hole.
bool settings(double u, double v) {
    const double d = std::hypot(u, v);
    const double rim = std::cos(std::atan2(v, u) * 8) > 0.3 ? 0.92 : 0.7;
    return d < rim && d > 0.3;
}

// Three dots joined: one passed on to two.
bool share(double u, double v) {
    const bool dots = Shapes::inCircle(u, v, -0.55, 0, 0.28) || Shapes::inCircle(u, v, 0.55, -0.58, 0.28) ||
                      Shapes::inCircle(u, v, 0.55, 0.58, 0.28);
    const bool links =
        Shapes::nearSegment(u, v, -0.55, 0, 0.55, -0.58, 0.09) || Shapes::nearSegment(u, v, -0.55, 0, 0.55, 0.58, 0.09);
    return dots || links;
}

// An open hand, fingers up: what the hero does with the thing.
bool hand(double u, double v) {
    const bool palm = Shapes::inEllipse(u, v, 0.02, 0.32, 0.47, 0.42);
    const bool fingers = Shapes::nearSegment(u, v, -0.37, 0.1, -0.37, -0.55, 0.09) ||
                         Shapes::nearSegment(u, v, -0.12, 0.05, -0.12, -0.8, 0.09) ||
                         Shapes::nearSegment(u, v, 0.13, 0.05, 0.13, -0.76, 0.09) ||
                         Shapes::nearSegment(u, v, 0.38, 0.15, 0.38, -0.5, 0.09);
    const bool thumb = Shapes::nearSegment(u, v, -0.36, 0.42, -0.8, -0.02, 0.1);
    return palm || fingers || thumb;
}

// An arrow pointing along (du, dv), one of the four screen directions.
bool arrow(double u, double v, double du, double dv) {
    // Turned so that the arrow always points to +u.
    const double along = u * du + v * dv;
    const double across = -u * dv + v * du;
    const bool shaft = along > -0.75 && along < 0.1 && std::fabs(across) < 0.17;
    const bool head = along >= 0.0 && along < 0.8 && std::fabs(across) < (0.8 - along) * 0.8;
    return shaft || head;
}

// A doorway and an arrow going out through its side.
bool exitDoor(double u, double v) {
    const bool doorway = Shapes::inBox(u, v, -0.85, -0.85, 0.1, 0.85) &&
                         !Shapes::inBox(u, v, -0.69, -0.69, -0.06, 0.85) && !(u > -0.1 && std::fabs(v) < 0.36);
    const bool shaft = Shapes::inBox(u, v, -0.5, -0.13, 0.5, 0.13);
    const bool head = u >= 0.35 && u < 0.95 && std::fabs(v) < (0.95 - u) * 0.8;
    return doorway || shaft || head;
}

bool yes(double u, double v) {
    return Shapes::nearSegment(u, v, -0.6, 0.0, -0.15, 0.5, 0.17) ||
           Shapes::nearSegment(u, v, -0.15, 0.5, 0.65, -0.5, 0.17);
}

bool no(double u, double v) {
    return Shapes::nearSegment(u, v, -0.55, -0.55, 0.55, 0.55, 0.17) ||
           Shapes::nearSegment(u, v, -0.55, 0.55, 0.55, -0.55, 0.17);
}

}  // namespace

bool MenuIcons::covers(Icon icon, double u, double v) {
    switch (icon) {
        case Icon::Credits: return credits(u, v);
        case Icon::Cloud: return cloud(u, v);
        case Icon::Restart: return restart(u, v);
        case Icon::Microblog: return microblog(u, v);
        case Icon::SocialNetwork: return socialNetwork(u, v);
        case Icon::Trailer: return trailer(u, v);
        case Icon::Achievements: return achievements(u, v);
        case Icon::Yes: return yes(u, v);
        case Icon::No: return no(u, v);
        case Icon::Settings: return settings(u, v);
        case Icon::Share: return share(u, v);
        case Icon::Use: return hand(u, v);
        case Icon::Up: return arrow(u, v, 0, -1);
        case Icon::Down: return arrow(u, v, 0, 1);
        case Icon::Left: return arrow(u, v, -1, 0);
        case Icon::Right: return arrow(u, v, 1, 0);
        case Icon::Exit: return exitDoor(u, v);
    }
    return false;
}

PixelBuffer MenuIcons::picture(Icon icon, int size, std::uint32_t outline, std::uint32_t fill) {
    // The shape spans 80 % of the picture; its outline takes part of the rest.
    const double half = size * 0.4;
    const double ring = 0.11;
    std::array<std::array<double, 2>, 12> around{};
    for (std::size_t k = 0; k < around.size(); ++k) {
        const double a = static_cast<double>(k) * PI / 6;
        around[k] = {ring * std::cos(a), ring * std::sin(a)};
    }
    return Painter::paint(size, size, [&](double x, double y, std::uint32_t& rgb, double& alpha) {
        const double u = (x - size / 2.0) / half;
        const double v = (y - size / 2.0) / half;
        alpha = 1;
        if (covers(icon, u, v)) {
            rgb = Painter::shade(fill, 1.0 - 0.12 * (v + 1) / 2);
            return true;
        }
        rgb = outline;
        return std::any_of(around.begin(), around.end(),
                           [&](const std::array<double, 2>& d) { return covers(icon, u + d[0], v + d[1]); });
    });
}

}  // namespace tools::content
