#pragma once

#include <memory>
#include <vector>

#include "com/kovra/core/GameComponent.h"
#include "com/kovra/utils/Tween.h"

namespace platform::display {
class Sprite;
class Stage;
class TouchEvent;
}  // namespace platform::display

namespace app::demo {

class LibraryShowcase;

// The stage the program shows until the game's own screens exist: procedurally drawn
// bitmaps, scaled, rotated, mirrored, faded and masked, turning frame by frame, and a
// marker that glides to wherever the stage is tapped.
class DemoScene : public com::kovra::core::GameComponent {
public:
    // Builds the scene on the stage; it starts moving once added to the frame loop.
    static std::shared_ptr<DemoScene> create(platform::display::Stage& stage);

    explicit DemoScene(platform::display::Stage& stage);
    void dispose() override;

    // Where the marker is heading (the last tap), in stage pixels.
    double markerTargetX() const { return markerTargetX_; }
    double markerTargetY() const { return markerTargetY_; }
    const std::shared_ptr<platform::display::Sprite>& marker() const { return marker_; }
    const std::shared_ptr<LibraryShowcase>& showcase() const { return showcase_; }

protected:
    void update() override;

private:
    void build();
    void onStageTap(platform::display::TouchEvent& event);
    void pulse();

    platform::display::Stage* stage_;
    std::shared_ptr<platform::display::Sprite> root_;
    std::vector<std::shared_ptr<platform::display::Sprite>> spinners_;
    std::shared_ptr<platform::display::Sprite> marker_;
    std::shared_ptr<platform::display::Sprite> pulsing_;
    std::shared_ptr<LibraryShowcase> showcase_;
    com::kovra::utils::Tween markerX_;
    com::kovra::utils::Tween markerY_;
    com::kovra::utils::Tween pulse_;
    bool pulseUp_ = false;
    bool markerMoving_ = false;
    double markerTargetX_ = 0;
    double markerTargetY_ = 0;
};

}  // namespace app::demo
