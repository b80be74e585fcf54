#pragma once

#include <memory>
#include <string>

namespace platform::display {
class MovieClip;
}

namespace orvanta::ui {

// A plain button drawn where a library lacks the picture of a button that is a player's
// only way on or back (the pause button, the pause menu's Continue and Back): the lack is
// told, and the player is never shut in a screen for want of a picture.
class StandInButton {
public:
    // Where the picture it stands for has its origin, which its screen places.
    enum class Origin { Corner, Centre };

    StandInButton() = delete;

    // A framed panel of that size, named as the piece it stands for (so that what finds
    // the piece by name finds it).
    static std::shared_ptr<platform::display::MovieClip> make(const std::string& name, double width, double height,
                                                              Origin origin = Origin::Corner);
};

}  // namespace orvanta::ui
