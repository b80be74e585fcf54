#pragma once

#include <optional>

#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace platform::display {

// A 2D affine transform: (x, y) maps to (a·x + c·y + tx, b·x + d·y + ty).
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    Matrix() = default;
    Matrix(double a_, double b_, double c_, double d_, double tx_, double ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

    void identity() { *this = Matrix(); }

    // Appends: the result first applies this matrix, then `after`.
    void concat(const Matrix& after) {
        *this = Matrix(a * after.a + b * after.c, a * after.b + b * after.d, c * after.a + d * after.c,
                       c * after.b + d * after.d, tx * after.a + ty * after.c + after.tx,
                       tx * after.b + ty * after.d + after.ty);
    }
    // This matrix followed by `after`, as a new matrix.
    Matrix then(const Matrix& after) const {
        Matrix m = *this;
        m.concat(after);
        return m;
    }
    void translate(double dx, double dy) {
        tx += dx;
        ty += dy;
    }
    void scale(double sx, double sy) { concat(Matrix(sx, 0, 0, sy, 0, 0)); }
    // Radians, turning clockwise on a screen whose y grows downwards.
    void rotate(double radians);
    // Replaces this matrix with: scale, then rotate (radians), then translate.
    void createBox(double scaleX, double scaleY, double rotation = 0, double tx = 0, double ty = 0);
    // Leaves the matrix unchanged when it cannot be inverted, and answers false.
    bool invert();
    std::optional<Matrix> inverse() const;

    double determinant() const { return a * d - b * c; }
    // No rotation or skew (mirroring and scaling allowed).
    bool isAxisAligned() const { return b == 0 && c == 0; }

    // The decomposition into the scales and the rotations of the two axes; with no skew
    // both rotations are equal. The scales come out positive: a mirrored matrix shows as
    // a rotation of the x axis by half a turn against the y axis.
    double xScale() const;
    double yScale() const;
    double xRotation() const;  // radians, direction of the transformed x axis
    double yRotation() const;  // radians, direction of the transformed y axis, less a quarter turn
    // Inverse of the decomposition: the transformed x axis has length scaleX at angle
    // rotationX, the transformed y axis length scaleY at angle rotationY plus a quarter turn.
    static Matrix fromComponents(double scaleX, double scaleY, double rotationX, double rotationY, double tx,
                                 double ty);

    Point transformPoint(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    // The axis-aligned box around the four transformed corners.
    Rectangle transformRect(const Rectangle& r) const;

    friend bool operator==(const Matrix&, const Matrix&) = default;
};

}  // namespace platform::display
