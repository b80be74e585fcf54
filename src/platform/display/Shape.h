/*
 * A leaf of the display tree that owns one Graphics and answers for its content, bounds and hits
 * from that same object, so a change made through graphics() shows in all of them.
 */
#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace platform::display {

// A display object that shows only vector content.
class Shape : public DisplayObject {
public:
    Shape() = default;

    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    const Graphics* graphicsContent() const override { return &graphics_; }

protected:
    Rectangle ownBounds(const Matrix& toTarget) const override { return graphics_.bounds(toTarget); }
    bool hitsOwnContent(const Point& local) const override { return graphics_.hitTest(local); }

private:
    Graphics graphics_;
};

}  // namespace platform::display
