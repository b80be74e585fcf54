/*
 * Turns, inverts, splits and rebuilds affine transforms, and maps rectangles through them. rotate
 * appends to the current matrix through concat, while createBox throws the old values away and
 * takes what fromComponents builds. invert is inverse with the result stored, so both share one
 * test for matrices that have no inverse.
 */
#include "platform/display/Matrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::display {

void Matrix::rotate(double radians) {
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    // The translation is turned as well, so content moves around the parent's origin and not
    // around its own.
    concat(Matrix(cs, sn, -sn, cs, 0, 0));
}

void Matrix::createBox(double scaleX, double scaleY, double rotation, double tx_, double ty_) {
    *this = fromComponents(scaleX, scaleY, rotation, rotation, tx_, ty_);
}

bool Matrix::invert() {
    const std::optional<Matrix> m = inverse();
    if (!m) return false;
    *this = *m;
    return true;
}

std::optional<Matrix> Matrix::inverse() const {
    const double det = determinant();
    // A zero determinant flattens the plane to a line or point; NaN passes the comparison with
    // zero, hence the second test.
    if (det == 0 || !std::isfinite(det)) return std::nullopt;
    return Matrix(d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det);
}

double Matrix::xScale() const { return std::hypot(a, b); }
double Matrix::yScale() const { return std::hypot(c, d); }
double Matrix::xRotation() const { return std::atan2(b, a); }
double Matrix::yRotation() const { return std::atan2(-c, d); }

Matrix Matrix::fromComponents(double scaleX, double scaleY, double rotationX, double rotationY, double tx_,
                              double ty_) {
    // Exact values at the quarter turns keep axis-aligned results axis-aligned.
    auto cosSin = [](double radians, double& cs, double& sn) {
        const double quarters = radians / (std::numbers::pi / 2);
        const double nearest = std::round(quarters);
        if (std::abs(quarters - nearest) < 1e-12) {
            static constexpr double kCos[] = {1, 0, -1, 0};
            static constexpr double kSin[] = {0, 1, 0, -1};
            // The double fmod brings negative turns into 0..3: for -90 degrees nearest is -1,
            // which gives -1 + 4 = 3, so cos 0 and sin -1.
            const int k = static_cast<int>(std::fmod(std::fmod(nearest, 4) + 4, 4));
            cs = kCos[k];
            sn = kSin[k];
        } else {
            cs = std::cos(radians);
            sn = std::sin(radians);
        }
    };
    double cx = 1, sx = 0, cy = 1, sy = 0;
    cosSin(rotationX, cx, sx);
    cosSin(rotationY, cy, sy);
    return Matrix(scaleX * cx, scaleX * sx, -scaleY * sy, scaleY * cy, tx_, ty_);
}

Rectangle Matrix::transformRect(const Rectangle& r) const {
    const Point p1 = transformPoint({r.x, r.y});
    const Point p2 = transformPoint({r.right(), r.y});
    const Point p3 = transformPoint({r.x, r.bottom()});
    const Point p4 = transformPoint({r.right(), r.bottom()});
    // Any corner can become an extreme: a quarter turn (a=0, b=1, c=-1, d=0) takes the box
    // 0,0,10,20 to -20,0,20,10.
    const double l = std::min({p1.x, p2.x, p3.x, p4.x});
    const double t = std::min({p1.y, p2.y, p3.y, p4.y});
    const double rr = std::max({p1.x, p2.x, p3.x, p4.x});
    const double bb = std::max({p1.y, p2.y, p3.y, p4.y});
    return {l, t, rr - l, bb - t};
}

}  // namespace platform::display
