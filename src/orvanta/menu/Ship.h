#pragma once

#include <memory>

#include "platform/core/Signal.h"
#include "platform/display/Sprite.h"

namespace platform::display {
class MovieClip;
}

namespace orvanta::menu {

// The marker of the level strip: it stands on the current entry and, once an entry
// opens, travels there diagonally, 5 units across and 2 towards the other row a frame.
class Ship : public platform::display::Sprite {
public:
    Ship();

    int position() const { return position_; }
    void setPosition(int p);
    void setDown(bool value);
    // Sets off towards list position `destination`; it arrives once past it.
    void travelTo(int destination);
    void update();
    void dispose();

    bool isMoving = false;
    platform::core::Signal<> hasArrived;

private:
    bool isDown_ = false;
    int position_ = 0;
    int destination_ = 0;
    std::shared_ptr<platform::display::MovieClip> ship_;
};

}  // namespace orvanta::menu
