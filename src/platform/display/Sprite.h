#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

namespace platform::display {

// A container with vector content of its own, drawn under its children.
class Sprite : public DisplayObjectContainer {
public:
    Sprite() = default;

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
