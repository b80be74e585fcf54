#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace platform::display {

// The vector content of a Shape or Sprite: solid filled rectangles and ellipses, drawn
// in the order given, under the object's children. A shape drawn while no fill is
// active is not kept (there are no lines).
class Graphics {
public:
    enum class Kind { Rectangle, Ellipse };
    struct FilledShape {
        Kind kind = Kind::Rectangle;
        Rectangle box;            // the ellipse's bounding box for an ellipse; never negative sides
        std::uint32_t color = 0;  // 0xRRGGBB
        double alpha = 1;         // 0..1
    };

    // color is 0xRRGGBB; alpha is clamped to 0..1.
    void beginFill(std::uint32_t color, double alpha = 1);
    void endFill();
    void clear();

    void drawRect(double x, double y, double width, double height);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);

    const std::vector<FilledShape>& shapes() const { return shapes_; }
    bool empty() const { return shapes_.empty(); }
    // The box around every shape through `toTarget`; empty when there is none.
    Rectangle bounds(const Matrix& toTarget) const;
    // Whether a local point lies inside a filled shape.
    bool hitTest(const Point& local) const;

private:
    void add(Kind kind, double x, double y, double width, double height);

    std::vector<FilledShape> shapes_;
    bool filling_ = false;
    std::uint32_t color_ = 0;
    double alpha_ = 1;
};

}  // namespace platform::display
