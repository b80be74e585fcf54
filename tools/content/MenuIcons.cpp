#include "tools/content/MenuIcons.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/content/Painter.h"

namespace tools::content {

using platform::io::PixelBuffer;

namespace {

constexpr double PI = 3.14159265358979323846;

bool inCircle(double u, double v, double cu, double cv, double r) { return std::hypot(u - cu, v - cv) < r; }

bool inBox(double u, double v, double left, double top, double right, double bottom) {
    return u >= left && u <= right && v >= top && v <= bottom;
}

// Within `half` of the segment from (au, av) to (bu, bv).
bool nearSegment(double u, double v, double au, double av, double bu, double bv, double half) {
    const double du = bu - au, dv = bv - av;
    const double t = std::clamp(((u - au) * du + (v - av) * dv) / (du * du + dv * dv), 0.0, 1.0);
    return std::hypot(u - (au + t * du), v - (av + t * dv)) < half;
}

// The "about" sign: a bold i in a ring.
bool credits(double u, double v) {
    const bool ring = std::fabs(std::hypot(u, v) - 0.82) < 0.12;
    const bool dot = inCircle(u, v, 0, -0.4, 0.14);
    const bool stem = inBox(u, v, -0.12, -0.15, 0.12, 0.5);
    return ring || dot || stem;
}

bool cloudShape(double u, double v) {
    return inCircle(u, v, -0.45, 0.12, 0.38) || inCircle(u, v, 0.02, -0.15, 0.5) || inCircle(u, v, 0.48, 0.14, 0.36) ||
           inBox(u, v, -0.45, 0.12, 0.48, 0.5);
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
    const bool tail = nearSegment(u, v, -0.3, 0.3, -0.6, 0.85, 0.13);
    const bool dots =
        inCircle(u, v, -0.42, -0.12, 0.12) || inCircle(u, v, 0, -0.12, 0.12) || inCircle(u, v, 0.42, -0.12, 0.12);
    return (bubble || tail) && !dots;
}

bool person(double u, double v, double cu, double top, double size) {
    const bool head = inCircle(u, v, cu, top + 0.28 * size, 0.28 * size);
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
    if (!inBox(u, v, -0.9, -0.65, 0.9, 0.65)) return false;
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
    const bool foot = inBox(u, v, -0.42, 0.48, 0.42, 0.7);
    return bowl || handle || stem || foot;
}

bool yes(double u, double v) {
    return nearSegment(u, v, -0.6, 0.0, -0.15, 0.5, 0.17) || nearSegment(u, v, -0.15, 0.5, 0.65, -0.5, 0.17);
}

bool no(double u, double v) {
    return nearSegment(u, v, -0.55, -0.55, 0.55, 0.55, 0.17) || nearSegment(u, v, -0.55, 0.55, 0.55, -0.55, 0.17);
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
    }
    return false;
}

PixelBuffer MenuIcons::picture(Icon icon, int size, std::uint32_t outline) {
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
            rgb = Painter::shade(0xFFFFFF, 1.0 - 0.12 * (v + 1) / 2);
            return true;
        }
        rgb = outline;
        return std::any_of(around.begin(), around.end(),
                           [&](const std::array<double, 2>& d) { return covers(icon, u + d[0], v + d[1]); });
    });
}

}  // namespace tools::content
