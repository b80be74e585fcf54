#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "platform/display/Point.h"

namespace platform::host {
class HeadlessHost;
}

namespace soak {

// A restless player: now and then a gesture, chosen at random from a seeded source,
// leaning toward what is on the screen: a press on a shown button, on another shown
// object, on the pause button's corner, anywhere, or a drag from one point to another.
// A press is held for a few frames; a drag moves a little on every frame. Three in four aimed
// presses go to the place pressed least so far among those shown, so that the buttons
// that lead to the rarer screens (a dialog behind a menu, a header button beside a
// strip of many entries) are tried as well within a short run.
class RandomTouches {
public:
    explicit RandomTouches(std::uint64_t seed) : random_(seed) {}

    // Called after every frame: goes on with the gesture under way, or maybe starts one.
    void step(platform::host::HeadlessHost& host);
    // Lifts a finger that is still down.
    void release(platform::host::HeadlessHost& host);

    std::uint64_t gestures() const { return gestures_; }

private:
    void start(platform::host::HeadlessHost& host);
    platform::display::Point aim(platform::host::HeadlessHost& host);
    platform::display::Point anywhere(platform::host::HeadlessHost& host);
    platform::display::Point leastPressed(const std::vector<platform::display::Point>& shown);
    double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::mt19937_64 random_;
    bool down_ = false;
    int framesLeft_ = 0;
    int idleFrames_ = 0;
    platform::display::Point at_;
    platform::display::Point step_;
    std::uint64_t gestures_ = 0;
    // Presses by place, in cells of a few pixels.
    std::map<std::pair<int, int>, int> presses_;
};

}  // namespace soak
