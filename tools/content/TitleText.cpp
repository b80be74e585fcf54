#include "tools/content/TitleText.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "tools/content/Painter.h"

namespace tools::content {

using platform::io::PixelBuffer;

namespace {

constexpr double kStrokeHalf = 0.5;
constexpr double kOutline = 0.35;
constexpr double kTop = -2.2;  // room for accents
constexpr double kBottom = 6;
constexpr double kMargin = kStrokeHalf + kOutline + 0.2;

struct Stroke {
    double x1, y1, x2, y2;
};
using Glyph = std::vector<Stroke>;

// A letter's strokes and its width in grid units (4 for most).
struct Letter {
    Letter(Glyph glyph, double letterWidth = 4) : strokes(std::move(glyph)), width(letterWidth) {}  // NOLINT: implicit on purpose
    Glyph strokes;
    double width;
};

// A polyline through the given grid points, as strokes.
Glyph path(std::initializer_list<std::pair<double, double>> points) {
    Glyph glyph;
    const auto* previous = points.begin();
    for (const auto* point = previous + 1; point != points.end(); previous = point++) {
        glyph.push_back({previous->first, previous->second, point->first, point->second});
    }
    return glyph;
}

Glyph joined(std::initializer_list<Glyph> parts) {
    Glyph glyph;
    for (const auto& part : parts) glyph.insert(glyph.end(), part.begin(), part.end());
    return glyph;
}

// Letters on a grid 4 wide and 6 tall, y downwards; accents reach up to -2.
const std::map<char32_t, Letter>& glyphs() {
    static const std::map<char32_t, Letter> all = [] {
        const Glyph ring = path({{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}});
        const Glyph open = path({{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}});
        const Glyph bowl = path({{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}});
        const Glyph e = joined({path({{4, 0}, {0, 0}, {0, 6}, {4, 6}}), path({{0, 3}, {3, 3}})});
        const Glyph i = joined({path({{1, 0}, {1, 6}}), path({{0, 0}, {2, 0}}), path({{0, 6}, {2, 6}})});
        const auto acute = [](double x) { return path({{x - 0.4, -0.8}, {x + 0.8, -1.9}}); };
        std::map<char32_t, Letter> letters = {
            {U'A', joined({path({{0, 6}, {0, 2}, {2, 0}, {4, 2}, {4, 6}}), path({{0, 3.6}, {4, 3.6}})})},
            {U'C', open},
            {U'D', path({{0, 0}, {0, 6}, {2.5, 6}, {4, 4.5}, {4, 1.5}, {2.5, 0}, {0, 0}})},
            {U'E', e},
            {U'F', joined({path({{4, 0}, {0, 0}, {0, 6}}), path({{0, 3}, {3, 3}})})},
            {U'G', joined({open, path({{4, 5}, {4, 3.5}, {2.2, 3.5}})})},
            {U'H', joined({path({{0, 0}, {0, 6}}), path({{4, 0}, {4, 6}}), path({{0, 3}, {4, 3}})})},
            {U'I', {i, 2}},
            {U'L', path({{0, 0}, {0, 6}, {4, 6}})},
            {U'M', path({{0, 6}, {0, 0}, {2, 3}, {4, 0}, {4, 6}})},
            {U'N', path({{0, 6}, {0, 0}, {4, 6}, {4, 0}})},
            {U'O', ring},
            {U'P', bowl},
            {U'R', joined({bowl, path({{2, 3}, {4, 6}})})},
            {U'S', path({{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}})},
            {U'T', joined({path({{0, 0}, {4, 0}}), path({{2, 0}, {2, 6}})})},
            {U'U', path({{0, 0}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 0}})},
            {U'É', {joined({e, acute(2)})}},
            {U'Í', {joined({i, acute(1)}), 2}},
            {U'Ø', joined({ring, path({{4.4, -0.4}, {-0.4, 6.4}})})},
            {U'B', path({{0, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}})},
            {U'K', joined({path({{0, 0}, {0, 6}}), path({{4, 0}, {0, 3.5}}), path({{1.5, 2.6}, {4, 6}})})},
            {U'V', path({{0, 0}, {2, 6}, {4, 0}})},
            {U'W', path({{0, 0}, {1, 6}, {2, 3}, {3, 6}, {4, 0}})},
            {U'X', joined({path({{0, 0}, {4, 6}}), path({{4, 0}, {0, 6}})})},
            {U'Y', joined({path({{0, 0}, {2, 3}, {4, 0}}), path({{2, 3}, {2, 6}})})},
            {U'0', ring},
            {U'1', joined({path({{0.5, 1}, {2, 0}, {2, 6}}), path({{0.5, 6}, {3.5, 6}})})},
            {U'2', path({{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {0, 6}, {4, 6}})},
            {U'3', joined({path({{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}),
                           path({{1.5, 3}, {3, 3}})})},
            {U'4', path({{3, 6}, {3, 0}, {0, 4}, {4, 4}})},
            {U'5', path({{4, 0}, {0, 0}, {0, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {0, 6}})},
            {U'6', path({{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}})},
            {U'7', path({{0, 0}, {4, 0}, {1.5, 6}})},
            {U'8', path({{1, 3}, {0, 2}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {1, 3}, {0, 4}, {0, 5}, {1, 6},
                         {3, 6}, {4, 5}, {4, 4}, {3, 3}})},
            {U'9', path({{0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 3}, {4, 3}})},
        };
        return letters;
    }();
    return all;
}

std::vector<char32_t> codePoints(std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        auto point = static_cast<char32_t>(length == 1 ? lead : lead & (0x7F >> length));
        for (int k = 1; k < length && i + k < text.size(); ++k) {
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

double distanceToStroke(double x, double y, const Stroke& s) {
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double lengthSquared = dx * dx + dy * dy;
    const double t = lengthSquared > 0 ? std::clamp(((x - s.x1) * dx + (y - s.y1) * dy) / lengthSquared, 0.0, 1.0) : 0.0;
    return std::hypot(x - (s.x1 + t * dx), y - (s.y1 + t * dy));
}

}  // namespace

PixelBuffer TitleText::render(std::string_view text, double unit, std::uint32_t fill, std::uint32_t outline) {
    constexpr double advance = 6;  // a letter and the gap after it
    constexpr double strokeHalf = kStrokeHalf;
    constexpr double outlineWidth = kOutline;
    constexpr double top = kTop;
    constexpr double bottom = kBottom;
    constexpr double margin = kMargin;

    constexpr double gap = 2;
    std::vector<Stroke> strokes;
    double pen = 0;
    for (const char32_t point : codePoints(text)) {
        const auto found = glyphs().find(point);
        if (found == glyphs().end()) {
            pen += advance;
            continue;
        }
        for (Stroke s : found->second.strokes) {
            s.x1 += pen;
            s.x2 += pen;
            strokes.push_back(s);
        }
        pen += found->second.width + gap;
    }
    const double widthUnits = std::max(0.0, pen - gap);
    const int width = static_cast<int>(std::ceil((widthUnits + 2 * margin) * unit));
    const int height = static_cast<int>(std::ceil((bottom - top + 2 * margin) * unit));
    return Painter::paint(width, height, [&](double px, double py, std::uint32_t& c, double& a) {
        const double x = px / unit - margin;
        const double y = py / unit - margin + top;
        double nearest = 1e9;
        for (const Stroke& s : strokes) nearest = std::min(nearest, distanceToStroke(x, y, s));
        if (nearest > strokeHalf + outlineWidth) return false;
        a = 1;
        // Lighter at the top of each letter, as the other pictures are.
        c = nearest > strokeHalf ? outline : Painter::shade(fill, 1.12 - 0.25 * std::clamp(y / bottom, 0.0, 1.0));
        return true;
    });
}

double TitleText::letterMiddle(double unit) { return (kMargin - kTop + kBottom / 2) * unit; }

}  // namespace tools::content
