#include "soak/RandomTouches.h"

#include <vector>

#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "soak/VisibleTargets.h"

namespace soak {

using platform::display::Point;

namespace {
// Frames between gestures: a few a second, with pauses long enough for a screen to
// settle now and then.
constexpr int MOST_IDLE_FRAMES = 24;
// The pause button's corner: a square of a twelfth of the screen's width.
constexpr double PAUSE_CORNER_SHARE = 1.0 / 12.0;
// The side of the cells presses are counted in: one button's middle stays in its cell
// while it eases in or scales on a press.
constexpr double CELL = 16;

std::pair<int, int> cellOf(const Point& point) {
    return {static_cast<int>(point.x / CELL), static_cast<int>(point.y / CELL)};
}
}  // namespace

void RandomTouches::step(platform::host::HeadlessHost& host) {
    if (down_) {
        at_ = {at_.x + step_.x, at_.y + step_.y};
        if (--framesLeft_ > 0) {
            if (step_.x != 0 || step_.y != 0) host.touchMove(0, at_.x, at_.y);
            return;
        }
        release(host);
        idleFrames_ = between(0, MOST_IDLE_FRAMES);
        return;
    }
    if (idleFrames_-- > 0) return;
    start(host);
}

void RandomTouches::release(platform::host::HeadlessHost& host) {
    if (!down_) return;
    down_ = false;
    host.touchEnd(0, at_.x, at_.y);
}

void RandomTouches::start(platform::host::HeadlessHost& host) {
    ++gestures_;
    const int kind = between(0, 99);
    step_ = {0, 0};
    if (kind < 20) {
        // A drag to another point, over a quarter to a whole second.
        at_ = anywhere(host);
        const Point to = anywhere(host);
        framesLeft_ = between(15, 60);
        step_ = {(to.x - at_.x) / framesLeft_, (to.y - at_.y) / framesLeft_};
    } else {
        at_ = kind < 70 ? aim(host) : anywhere(host);
        framesLeft_ = between(1, 4);
    }
    down_ = true;
    ++presses_[cellOf(at_)];
    host.touchBegin(0, at_.x, at_.y);
}

Point RandomTouches::aim(platform::host::HeadlessHost& host) {
    const int choice = between(0, 99);
    if (choice < 10) {
        const double side = host.stage().stageWidth() * PAUSE_CORNER_SHARE;
        return {uniform(0, side), uniform(0, side)};
    }
    const VisibleTargets targets = VisibleTargets::of(host.stage());
    const std::vector<Point>& first = choice < 70 ? targets.buttons() : targets.others();
    const std::vector<Point>& second = choice < 70 ? targets.others() : targets.buttons();
    const std::vector<Point>& chosen = first.empty() ? second : first;
    if (chosen.empty()) return anywhere(host);
    if (between(0, 3) != 0) return leastPressed(chosen);
    return chosen[static_cast<std::size_t>(between(0, static_cast<int>(chosen.size()) - 1))];
}

Point RandomTouches::leastPressed(const std::vector<Point>& shown) {
    std::vector<Point> least;
    int fewest = 0;
    for (const Point& point : shown) {
        const auto found = presses_.find(cellOf(point));
        const int presses = found == presses_.end() ? 0 : found->second;
        if (least.empty() || presses < fewest) {
            least.clear();
            fewest = presses;
        }
        if (presses == fewest) least.push_back(point);
    }
    return least[static_cast<std::size_t>(between(0, static_cast<int>(least.size()) - 1))];
}

Point RandomTouches::anywhere(platform::host::HeadlessHost& host) {
    return {uniform(0, host.stage().stageWidth()), uniform(0, host.stage().stageHeight())};
}

}  // namespace soak
