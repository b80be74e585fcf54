#pragma once

#include <memory>
#include <string>
#include <vector>

namespace com::kovra {
class MainApp;
}
namespace platform::display {
class DisplayObject;
}
namespace platform::host {
class HeadlessHost;
}

namespace app::demo {

// The headless run's player: from the title's Play into the demo's place, which it plays
// through, one tap at a time, each when the screen is ready for it (Play once the title
// takes touches; a point of the scene, or the action bubble, when the hero stands still
// in a scene that plays; the completion panel's continue button once the place is
// completed). A first play enters the introduction, which it plays through to the menu; from
// the menu (directly on a later play) it takes the entry to play next: a comic is read to
// its end, a level is entered by its popup's Play. The tour ends back in the menu.
class DemoTour {
public:
    // Play on the title, on a first play the introduction (the compass) and its completion panel, the menu's
    // next entries until a level runs, then the whole harbour: the keeper, the
    // crate, the ladder and the lever, the boat to the dock, the chest, back, the flag, the completion and its
    // panel, and the menu again.
    static DemoTour harbour();

    // Called after every frame; taps when the next step is due.
    void step(com::kovra::MainApp& application, platform::host::HeadlessHost& host);
    bool finished() const { return next_ >= steps_.size(); }

private:
    enum class Kind { PLAY, MENU, POINT, BUBBLE, CONTINUE, BACK_IN_MENU };
    struct Step {
        Kind kind = Kind::POINT;
        // A point of the scene in design units; with an entity named, x counts from
        // where the scene has that entity.
        double x = 0;
        double y = 0;
        // A step of the introduction, passed over when play went elsewhere.
        bool introduction = false;
        std::string entity = {};
    };
    // Frames to wait once the screen is ready, so that each tap shows on its own.
    static constexpr int PAUSE_FRAMES = 20;

    // On the way from the title into a level: what to tap on the screen shown now, or
    // nothing while that screen is not ready for a tap.
    static std::shared_ptr<platform::display::DisplayObject> menuRouteTarget(com::kovra::MainApp& application);

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int readyFrames_ = 0;
};

}  // namespace app::demo
