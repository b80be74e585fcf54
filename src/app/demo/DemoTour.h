#pragma once

#include <memory>
#include <vector>

namespace com::kovra {
class MainApp;
}
namespace platform::host {
class HeadlessHost;
}

namespace app::demo {

// The headless run's player: from the title's Play into the demo's place, which it plays
// through, one tap at a time, each when the screen is ready for it (Play once the title
// takes touches; a point of the scene, or the action bubble, when the hero stands still
// in a scene that plays; the completion panel's continue button once the place is
// completed).
class DemoTour {
public:
    // Play on the title, then the whole harbour: the keeper, the crate, the ladder and the lever, the boat to
    // the dock, the chest, back, the flag, the completion and its panel.
    static DemoTour harbour();

    // Called after every frame; taps when the next step is due.
    void step(com::kovra::MainApp& application, platform::host::HeadlessHost& host);
    bool finished() const { return next_ >= steps_.size(); }

private:
    enum class Kind { PLAY, POINT, BUBBLE, CONTINUE };
    struct Step {
        Kind kind = Kind::POINT;
        // A point of the scene in design units.
        double x = 0;
        double y = 0;
    };
    // Frames to wait once the screen is ready, so that each tap shows on its own.
    static constexpr int PAUSE_FRAMES = 20;

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int readyFrames_ = 0;
};

}  // namespace app::demo
