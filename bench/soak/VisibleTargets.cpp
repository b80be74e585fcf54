#include "soak/VisibleTargets.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Stage.h"

namespace soak {

using platform::display::DisplayObject;
using platform::display::Point;
using platform::display::Rectangle;
using platform::display::Stage;

namespace {

// A shown object smaller than this share of the screen counts as something to aim at;
// the larger ones are backgrounds and layers, hit by random points often enough.
constexpr double MOST_OF_THE_SCREEN = 0.25;
constexpr double SMALLEST_AREA = 16;

bool namedAsButton(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.find("background") != std::string::npos) return false;
    // "main" is the head button of the title's drop menus.
    for (const char* word : {"btn", "button", "back", "play", "close", "pause", "item", "entry", "main"}) {
        if (name.find(word) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

VisibleTargets VisibleTargets::of(const Stage& stage) {
    VisibleTargets targets;
    const double screenArea = static_cast<double>(stage.stageWidth()) * stage.stageHeight();
    const auto* container = stage.asContainer();
    for (int i = 0; container != nullptr && i < container->numChildren(); ++i) {
        targets.visit(*container->getChildAt(i), stage, screenArea);
    }
    return targets;
}

void VisibleTargets::visit(const DisplayObject& object, const Stage& stage, double screenArea) {
    if (!object.visible() || object.isMask()) return;
    const Rectangle box = object.getBounds(&stage);
    const double left = std::max(box.x, 0.0);
    const double top = std::max(box.y, 0.0);
    const double right = std::min(box.x + box.width, static_cast<double>(stage.stageWidth()));
    const double bottom = std::min(box.y + box.height, static_cast<double>(stage.stageHeight()));
    const double area = (right - left) * (bottom - top);
    if (right > left && bottom > top) {
        const Point middle{(left + right) / 2, (top + bottom) / 2};
        if (namedAsButton(object.name())) {
            buttons_.push_back(middle);
        } else if (area >= SMALLEST_AREA && area < screenArea * MOST_OF_THE_SCREEN) {
            others_.push_back(middle);
        }
    }
    // The game's touch router hit-tests the views of its buttons itself, so a layer that
    // keeps the display list's own touches off its children still holds live buttons.
    const auto* container = object.asContainer();
    if (container == nullptr) return;
    for (int i = 0; i < container->numChildren(); ++i) visit(*container->getChildAt(i), stage, screenArea);
}

}  // namespace soak
