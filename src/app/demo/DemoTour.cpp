#include "app/demo/DemoTour.h"

#include "app/demo/DemoHero.h"
#include "app/demo/HarbourDemoState.h"
#include "app/demo/ShellDemoState.h"
#include "com/kovra/MainApp.h"
#include "com/kovra/ui/ScaleButton.h"
#include "com/kovra/view/ViewController.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Point.h"
#include "platform/host/HeadlessHost.h"

namespace app::demo {

using com::kovra::view::ViewController;

namespace {
// Taps a little above the floor, near enough to an entity to choose its action.
constexpr double FLOOR_TAP = 560;
}  // namespace

DemoTour DemoTour::harbour() {
    DemoTour tour;
    const auto scene = [&tour](double x, double y = FLOOR_TAP) { tour.steps_.push_back({-1, x, y}); };
    tour.steps_.push_back({ShellDemoState::PLAY_BUTTON, 0, 0});
    for (const double x : {380.0, 380.0, 520.0, 520.0, 1215.0, 1215.0}) scene(x);  // rope, key, up the ladder
    scene(1250, 300);   // to the lever on the wall
    scene(1250, 300);   // pull it: the gate opens, the lamp lights
    scene(1250, 560);   // back down the wall
    scene(1215);        // down the ladder
    scene(110);         // to the boat
    scene(110);         // board it: off to the dock
    scene(800);         // the chest
    scene(800);         // open it with the rope: the flag and the medal
    scene(300);         // the boat
    scene(300);         // back to the harbour
    scene(900);         // the flagpole
    scene(900);         // raise the flag: the keeper cheers, the level is complete
    return tour;
}

void DemoTour::step(com::kovra::MainApp& application, platform::host::HeadlessHost& host) {
    if (finished()) return;
    const Step& next = steps_[next_];
    const auto& state = application.currentGameState();
    bool ready = false;
    if (next.button >= 0) {
        ready = std::dynamic_pointer_cast<ShellDemoState>(state) != nullptr;
    } else if (const auto scene = std::dynamic_pointer_cast<HarbourDemoState>(state)) {
        const auto& hero = scene->hero();
        ready = scene->isPlaying() && scene->outcome().empty() && !hero->isInside() &&
                hero->position() == hero->target();
    }
    readyFrames_ = ready ? readyFrames_ + 1 : 0;
    if (readyFrames_ < PAUSE_FRAMES) return;
    readyFrames_ = 0;
    ++next_;

    if (next.button >= 0) {
        const auto shell = std::dynamic_pointer_cast<ShellDemoState>(state);
        const auto& view = shell->button(static_cast<ShellDemoState::ButtonId>(next.button))->view();
        host.tap(view->x(), view->y());
        return;
    }
    const auto& background = ViewController::getInstance()->layer(ViewController::BACKGROUND_LAYER);
    const platform::display::Point point = background->localToGlobal(platform::display::Point(next.x, next.y));
    host.tap(point.x, point.y);
}

}  // namespace app::demo
