#include "tools/content/HarbourArt.h"

#include <algorithm>
#include <cmath>

#include "tools/content/Painter.h"

namespace tools::content {

using platform::io::PixelBuffer;

namespace {

constexpr double kQuayY = 600;

std::uint32_t mix(std::uint32_t from, std::uint32_t to, double t) {
    t = std::clamp(t, 0.0, 1.0);
    const auto channel = [&](int shift) {
        const double a = (from >> shift) & 0xFF;
        const double b = (to >> shift) & 0xFF;
        return static_cast<std::uint32_t>(a + (b - a) * t + 0.5) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// Sky fading to the horizon, and a sea with soft bands below it.
std::uint32_t skyAndSea(double x, double y, double horizon) {
    if (y < horizon) return mix(0x7EC8E3, 0xDFF3F8, y / horizon);
    const double band = 0.5 + 0.5 * std::sin(y * 0.35 + std::sin(x * 0.02) * 2.0);
    return mix(0x2F7EA8, 0x1D5C80, 0.6 * (y - horizon) / 200.0 + 0.15 * band);
}

bool insidePolygon(double x, double y, const double* xy, int corners) {
    bool inside = false;
    for (int i = 0, j = corners - 1; i < corners; j = i++) {
        const double xi = xy[2 * i], yi = xy[2 * i + 1];
        const double xj = xy[2 * j], yj = xy[2 * j + 1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

}  // namespace

PixelBuffer HarbourArt::harbourBackground(int width, int height) {
    return Painter::paint(width, height, [](double x, double y, std::uint32_t& c, double& a) {
        a = 1;
        c = skyAndSea(x, y, 470);
        // The tower whose wall the hero climbs, right of x 1250.
        if (x >= 1250 && y >= 230) {
            const bool joint = std::fmod(y, 40) < 3 || std::fmod(x + (std::fmod(y, 80) < 40 ? 0 : 30), 60) < 3;
            c = joint ? 0x6B6257 : Painter::shade(0x9C9183, 1.0 - 0.15 * (x - 1250) / 115);
        }
        // The stone ring the hero walks around, and its hub.
        const double d = std::hypot(x - 650, y - 330);
        if (d > 104 && d < 122) c = Painter::shade(0x8A8F96, 1.1 - 0.3 * (d - 104) / 18);
        if (y > 440 && y < kQuayY && std::fabs(x - 650) < 6) c = 0x5C6066;
        // The quay.
        if (y >= kQuayY) {
            const bool joint = std::fmod(y - kQuayY, 36) < 3 || std::fmod(x + (std::fmod(y - kQuayY, 72) < 36 ? 0 : 45), 90) < 3;
            c = joint ? 0x5E5A52 : Painter::shade(0xB5AB98, 1.05 - 0.35 * (y - kQuayY) / 254);
        }
        return true;
    });
}

PixelBuffer HarbourArt::dockBackground(int width, int height) {
    return Painter::paint(width, height, [](double x, double y, std::uint32_t& c, double& a) {
        a = 1;
        c = skyAndSea(x, y, 430);
        if (y >= kQuayY) {
            const bool gap = std::fmod(x, 70) < 4;
            c = gap ? 0x3D2B1F : Painter::shade(0x9C6B43, 1.05 - 0.3 * (y - kQuayY) / 254);
        }
        // Piles under the pier's edge.
        if (y >= kQuayY - 40 && y < kQuayY && std::fmod(x, 210) < 18) c = 0x5A3D27;
        return true;
    });
}

PixelBuffer HarbourArt::ellipse(int width, int height, std::uint32_t rgb, double alpha) {
    const double rx = width / 2.0, ry = height / 2.0;
    return Painter::paint(width, height, [&](double x, double y, std::uint32_t& c, double& a) {
        const double u = (x - rx) / rx, v = (y - ry) / ry;
        const double d = u * u + v * v;
        if (d > 1) return false;
        c = Painter::shade(rgb, 1.1 - 0.35 * (v + 1) / 2);
        a = alpha;
        return true;
    });
}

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
        const bool brace = std::fabs((x / width) - (y / height)) < 0.05;
        c = edge || brace ? Painter::shade(rgb, 0.6) : seam ? Painter::shade(rgb, 0.75) : Painter::shade(rgb, 1.0 + 0.08 * std::sin(x * 0.7));
        return true;
    });
}

PixelBuffer HarbourArt::steps(int width, int height, int count) {
    const double rise = static_cast<double>(height) / count;
    return Painter::paint(width, height, [&](double x, double y, std::uint32_t& c, double& a) {
        a = 1;
        const double inStep = std::fmod(y, rise);
        c = inStep < 4 ? 0xD8D2C4 : Painter::shade(0x9A948A, 1.0 - 0.2 * inStep / rise - 0.1 * x / width);
        return true;
    });
}

PixelBuffer HarbourArt::ladder(int width, int height) {
    return Painter::paint(width, height, [&](double x, double y, std::uint32_t& c, double& a) {
        const bool rail = x < 6 || x > width - 6;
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
        const double beam = std::cos(angle * 6);
        if (beam < 0.6) return false;
        c = rgb;
        a = (beam - 0.6) / 0.4 * (1 - d / r);
        return true;
    });
}

PixelBuffer HarbourArt::figure(int width, int height) {
    // A small climber seen from behind: a round head over a rounded body.
    const double headR = width / 2.0;
    return Painter::paint(width, height, [&](double x, double y, std::uint32_t& c, double& a) {
        a = 1;
        if (std::hypot(x - headR, y - headR) <= headR) {
            c = 0xF4A261;
            return true;
        }
        if (y > headR * 2 && std::fabs(x - headR) < headR * 0.8) {
            c = Painter::shade(0x2A9D8F, 1.1 - 0.3 * y / height);
            return true;
        }
        return false;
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
        const bool shaft = x > s * 0.45 && x < s * 0.9 && std::fabs(y - s * 0.5) < s * 0.06;
        const bool bit = ((x > s * 0.72 && x < s * 0.78) || (x > s * 0.84 && x < s * 0.9)) && y > s * 0.5 && y < s * 0.68;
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
        if (std::hypot(x - s * 0.1, y - s * 0.5) < s * 0.08 || std::hypot(x - s * 0.9, y - s * 0.5) < s * 0.08) return false;
        a = 1;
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
        const bool ribbon = y < s * 0.4 && std::fabs(std::fabs(x - s * 0.5) - (s * 0.4 - y) * 0.35) < s * 0.09;
        if (d > s * 0.3 && !ribbon) return false;
        a = 1;
        if (d <= s * 0.3) {
            const double star = std::cos(std::atan2(y - s * 0.62, x - s * 0.5) * 5);
            c = d < s * (0.12 + 0.06 * star) ? 0xFFF1A8 : Painter::shade(0xE9B949, 1.1 - 0.3 * d / (s * 0.3));
        } else {
            c = x < s * 0.5 ? 0x1D3557 : 0xE63946;
        }
        return true;
    });
}

}  // namespace tools::content
