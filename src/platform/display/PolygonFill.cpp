#include "platform/display/PolygonFill.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::display {

// An edge from its upper end to its lower one, in 16.16 fixed point as pixman draws it;
// `direction` is +1 where the polygon runs downwards along it and -1 where it runs up.
struct PolygonFill::Edge {
    pixman_point_fixed_t top;
    pixman_point_fixed_t bottom;
    int direction;
};

// An edge that reaches across the current band, with where it stands at the band's top
// and bottom.
struct PolygonFill::Crossing {
    double top;
    double bottom;
    std::uint32_t edge;
};

PolygonFill::PolygonFill() = default;

PolygonFill::~PolygonFill() {
    if (mask_ != nullptr) pixman_image_unref(mask_);
}

void PolygonFill::fill(const std::vector<Point>& polygon, Rule rule, pixman_image* source, pixman_image* target,
                       const Clip& clip) {
    const std::vector<pixman_trapezoid_t>& traps = trapezoids(polygon, rule, clip);
    if (traps.empty()) return;
    // The pixels the clipped polygon can touch: a sample on a right or bottom edge is
    // outside, yet the pixel holding an edge at a whole coordinate is taken in all the same.
    double left = points_[0].x, right = left, top = points_[0].y, bottom = top;
    for (const Point& p : points_) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const int x0 = std::max(clip.x0, static_cast<int>(std::floor(left)));
    const int y0 = std::max(clip.y0, static_cast<int>(std::floor(top)));
    const int x1 = std::min(clip.x1, static_cast<int>(std::floor(right)) + 1);
    const int y1 = std::min(clip.y1, static_cast<int>(std::floor(bottom)) + 1);
    if (x1 <= x0 || y1 <= y0) return;
    prepareMask(x1 - x0, y1 - y0);
    pixman_add_trapezoids(mask_, static_cast<std::int16_t>(-x0), -y0, static_cast<int>(traps.size()), traps.data());
    pixman_image_composite32(PIXMAN_OP_OVER, source, mask_, target, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
}

const std::vector<pixman_trapezoid_t>& PolygonFill::trapezoids(const std::vector<Point>& polygon, Rule rule,
                                                               const Clip& clip) {
    trapezoids_.clear();
    points_.clear();
    for (const Point& p : polygon) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return trapezoids_;
    }
    if (polygon.size() < 3 || clip.x1 <= clip.x0 || clip.y1 <= clip.y0) return trapezoids_;
    points_.assign(polygon.begin(), polygon.end());
    clipToBox(clip);
    if (points_.size() < 3) return trapezoids_;
    buildEdges();
    sweep(rule);
    return trapezoids_;
}

// Sutherland-Hodgman, one side at a time. Inside the box the result winds around every
// point as often as the polygon did, concave or crossing itself or not; what it adds
// outside runs along the box's sides and encloses nothing. Afterwards every coordinate
// is small enough for 16.16 fixed point.
void PolygonFill::clipToBox(const Clip& clip) {
    auto clipSide = [this](auto inside, auto cross) {
        scratch_.clear();
        for (std::size_t i = 0; i < points_.size(); ++i) {
            const Point& p = points_[i];
            const Point& q = points_[(i + 1) % points_.size()];
            const bool pIn = inside(p);
            const bool qIn = inside(q);
            if (pIn) scratch_.push_back(p);
            if (pIn != qIn) scratch_.push_back(cross(p, q));
        }
        points_.swap(scratch_);
    };
    auto atX = [](double x) {
        return [x](const Point& p, const Point& q) { return Point(x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)); };
    };
    auto atY = [](double y) {
        return [y](const Point& p, const Point& q) { return Point(p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y); };
    };
    const double x0 = clip.x0, x1 = clip.x1, y0 = clip.y0, y1 = clip.y1;
    clipSide([x0](const Point& p) { return p.x >= x0; }, atX(x0));
    clipSide([x1](const Point& p) { return p.x <= x1; }, atX(x1));
    clipSide([y0](const Point& p) { return p.y >= y0; }, atY(y0));
    clipSide([y1](const Point& p) { return p.y <= y1; }, atY(y1));
}

void PolygonFill::buildEdges() {
    edges_.clear();
    stops_.clear();
    auto fixedPoint = [](const Point& p) {
        return pixman_point_fixed_t{pixman_double_to_fixed(p.x), pixman_double_to_fixed(p.y)};
    };
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const pixman_point_fixed_t p = fixedPoint(points_[i]);
        const pixman_point_fixed_t q = fixedPoint(points_[(i + 1) % points_.size()]);
        stops_.push_back(p.y);
        // A level edge bounds no band: the bands either side of it end and start there.
        if (p.y == q.y) continue;
        if (p.y < q.y) {
            edges_.push_back({p, q, 1});
        } else {
            edges_.push_back({q, p, -1});
        }
    }
    std::sort(stops_.begin(), stops_.end());
    stops_.erase(std::unique(stops_.begin(), stops_.end()), stops_.end());
    std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.top.y < b.top.y; });
}

double PolygonFill::xAt(const Edge& edge, double y) const {
    const double dy = static_cast<double>(edge.bottom.y) - edge.top.y;
    return edge.top.x + (static_cast<double>(edge.bottom.x) - edge.top.x) * ((y - edge.top.y) / dy);
}

// Every vertex height starts a band, so an edge spans a band wholly or not at all. Where
// two edges cross inside a band, the band is cut at the first crossing: two edges change
// places only if some two neighbours at the band's top do, so neighbours are all that
// need looking at.
void PolygonFill::sweep(Rule rule) {
    active_.clear();
    std::size_t next = 0;
    for (std::size_t s = 0; s + 1 < stops_.size(); ++s) {
        std::int32_t top = stops_[s];
        const std::int32_t bottom = stops_[s + 1];
        std::erase_if(active_, [this, top](std::uint32_t e) { return edges_[e].bottom.y <= top; });
        while (next < edges_.size() && edges_[next].top.y <= top) active_.push_back(static_cast<std::uint32_t>(next++));
        if (active_.size() < 2) continue;
        while (top < bottom) {
            const std::int32_t cut = cutBand(top, bottom);
            emitBand(top, cut, rule);
            top = cut;
        }
    }
}

std::int32_t PolygonFill::cutBand(std::int32_t top, std::int32_t bottom) {
    crossings_.clear();
    for (std::uint32_t e : active_) crossings_.push_back({xAt(edges_[e], top), xAt(edges_[e], bottom), e});
    std::sort(crossings_.begin(), crossings_.end(), [](const Crossing& a, const Crossing& b) {
        return a.top != b.top ? a.top < b.top : a.bottom < b.bottom;
    });
    double cut = bottom;
    for (std::size_t i = 0; i + 1 < crossings_.size(); ++i) {
        const Crossing& a = crossings_[i];
        const Crossing& b = crossings_[i + 1];
        if (!(a.bottom > b.bottom)) continue;
        const double apart = b.top - a.top;
        const double closing = apart + (a.bottom - b.bottom);
        cut = std::min(cut, top + (bottom - static_cast<double>(top)) * (apart / closing));
    }
    // A cut must move on by at least one unit; the order at the new top settles the rest.
    return std::clamp(static_cast<std::int32_t>(std::floor(cut)), top + 1, bottom);
}

// The band's inside between pairs of its edges, left to right, as the rule reads the
// edges crossed on the way.
void PolygonFill::emitBand(std::int32_t top, std::int32_t bottom, Rule rule) {
    int winding = 0;
    int crossed = 0;
    const Edge* left = nullptr;
    for (const Crossing& c : crossings_) {
        const Edge& edge = edges_[c.edge];
        const bool wasInside = rule == Rule::EvenOdd ? (crossed & 1) != 0 : winding != 0;
        winding += edge.direction;
        ++crossed;
        const bool inside = rule == Rule::EvenOdd ? (crossed & 1) != 0 : winding != 0;
        if (!wasInside && inside) {
            left = &edge;
        } else if (wasInside && !inside && left != nullptr) {
            pixman_trapezoid_t trap;
            trap.top = top;
            trap.bottom = bottom;
            trap.left = {left->top, left->bottom};
            trap.right = {edge.top, edge.bottom};
            trapezoids_.push_back(trap);
        }
    }
}

// The coverage image only grows; each fill clears the corner of it that it uses.
void PolygonFill::prepareMask(int width, int height) {
    if (mask_ == nullptr || width > maskWidth_ || height > maskHeight_) {
        maskWidth_ = std::max(width, maskWidth_);
        maskHeight_ = std::max(height, maskHeight_);
        const int strideWords = (maskWidth_ + 3) / 4;
        maskBits_.assign(static_cast<std::size_t>(strideWords) * static_cast<std::size_t>(maskHeight_), 0);
        if (mask_ != nullptr) pixman_image_unref(mask_);
        mask_ = pixman_image_create_bits(PIXMAN_a8, maskWidth_, maskHeight_, maskBits_.data(), strideWords * 4);
        return;
    }
    const std::size_t stride = static_cast<std::size_t>(pixman_image_get_stride(mask_));
    auto* bytes = reinterpret_cast<std::uint8_t*>(maskBits_.data());
    for (int y = 0; y < height; ++y)
        std::memset(bytes + stride * static_cast<std::size_t>(y), 0, static_cast<std::size_t>(width));
}

}  // namespace platform::display
