#pragma once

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
    void translate(double dx, double dy) {
        tx += dx;
        ty += dy;
    }
    void scale(double sx, double sy) { concat(Matrix(sx, 0, 0, sy, 0, 0)); }
    // Radians, turning clockwise on a screen whose y grows downwards.
    void rotate(double radians);
    // Leaves the matrix unchanged when it cannot be inverted, and answers false.
    bool invert();

    Point transformPoint(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    // The axis-aligned box around the four transformed corners.
    Rectangle transformRect(const Rectangle& r) const;

    friend bool operator==(const Matrix&, const Matrix&) = default;
};

}  // namespace platform::display
