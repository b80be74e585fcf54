#include "app/demo/DemoTour.h"

#include "app/demo/HarbourDemoState.h"
#include "app/demo/ShellDemoState.h"
#include "com/kovra/MainApp.h"
#include "com/kovra/ui/ScaleButton.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/levels/entities/persistent/hero/BubbleController.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "platform/display/Sprite.h"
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
    const auto walk = [&tour](double x, double y = FLOOR_TAP) { tour.steps_.push_back({-1, x, y}); };
    const auto act = [&tour] { tour.steps_.push_back({BUBBLE, 0, 0}); };
    tour.steps_.push_back({ShellDemoState::PLAY_BUTTON, 0, 0});
    walk(380);  // the keeper
    act();      // he talks and gives the rope
    walk(520);  // the crate
    act();      // opened: the key
    walk(1215);  // the ladder
    act();       // up the harbour wall
    walk(1250, 300);  // to the lever on the wall
    act();            // pull it with the key: the gate opens, the lamp lights
    walk(1250, 580);  // back down the wall to the ladder's top
    act();            // down the ladder
    walk(110);  // to the boat
    act();      // board it: off to the dock
    walk(800);  // the chest
    act();      // open it with the rope: the flag and the medal
    walk(300);  // the boat
    act();      // back to the harbour
    walk(900);  // the flagpole
    act();      // raise the flag: the keeper cheers, the level is complete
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
        ready = scene->isPlaying() && scene->outcome().empty() && hero->isHeroActive() && !hero->isWalking() &&
                (next.button != BUBBLE || hero->getBubbleController().isShown());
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
    if (next.button == BUBBLE) {
        const auto& scene = std::dynamic_pointer_cast<HarbourDemoState>(state);
        const platform::display::Sprite& bubble = scene->hero()->getBubbleController().view();
        const platform::display::Point point = bubble.localToGlobal(platform::display::Point(0, 0));
        host.tap(point.x, point.y);
        return;
    }
    const auto& background = ViewController::getInstance()->layer(ViewController::BACKGROUND_LAYER);
    const platform::display::Point point = background->localToGlobal(platform::display::Point(next.x, next.y));
    host.tap(point.x, point.y);
}

}  // namespace app::demo
