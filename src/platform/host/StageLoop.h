#pragma once

#include <cstdint>

namespace platform::display {
class BitmapData;
class Renderer;
class Stage;
}  // namespace platform::display

namespace platform::host {

// One tick of the stage, the same for every host: due asynchronous results first, then
// the timelines, then "enterFrame" (the game's frame), then the picture. A frame nobody
// will look at may go undrawn: drawing changes nothing but the picture.
class StageLoop {
public:
    StageLoop(display::Stage& stage, display::BitmapData& frame, display::Renderer& renderer);

    void tick(bool draw = true);
    // Draws the stage as the last tick left it, for a frame that tick did not draw.
    void draw();
    std::int64_t frameCount() const { return frameCount_; }
    std::int64_t framesDrawn() const { return framesDrawn_; }

private:
    display::Stage& stage_;
    display::BitmapData& frame_;
    display::Renderer& renderer_;
    std::int64_t frameCount_ = 0;
    std::int64_t framesDrawn_ = 0;
};

}  // namespace platform::host
