#include "platform/display/Matrix.h"

#include <algorithm>
#include <cmath>

namespace platform::display {

void Matrix::rotate(double radians) {
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    concat(Matrix(cs, sn, -sn, cs, 0, 0));
}

bool Matrix::invert() {
    const double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) return false;
    const Matrix m(d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det);
    *this = m;
    return true;
}

Rectangle Matrix::transformRect(const Rectangle& r) const {
    const Point p1 = transformPoint({r.x, r.y});
    const Point p2 = transformPoint({r.right(), r.y});
    const Point p3 = transformPoint({r.x, r.bottom()});
    const Point p4 = transformPoint({r.right(), r.bottom()});
    const double l = std::min({p1.x, p2.x, p3.x, p4.x});
    const double t = std::min({p1.y, p2.y, p3.y, p4.y});
    const double rr = std::max({p1.x, p2.x, p3.x, p4.x});
    const double bb = std::max({p1.y, p2.y, p3.y, p4.y});
    return {l, t, rr - l, bb - t};
}

}  // namespace platform::display
