/*
 * Turns a touch script's target name into a stage point, worked out afresh on each call. A name
 * without a colon is walked as a path of object names and gives the centre of the object found.
 * One with a colon picks a coordinate space first, then maps x and y out of it. Whatever does not
 * resolve gives no point.
 */
#include "app/demo/StageTargets.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "com/kovra/view/ViewController.h"
#include "platform/core/Convert.h"
#include "platform/display/DisplayObjectContainer.h"

namespace app::demo {

using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::Point;

namespace {

constexpr std::string_view WORLD = "world";

// A coordinate of the script, by the rule of the game's own files' numbers.
std::optional<double> number(std::string_view text) { return platform::core::Convert::toFiniteNumber(text); }

// The last shown object named `name` under `root` in drawing order: the one on top.
const DisplayObject* topmostNamed(const DisplayObject& root, std::string_view name) {
    const auto* container = dynamic_cast<const DisplayObjectContainer*>(&root);
    if (container == nullptr) return nullptr;
    const auto& children = container->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        // A hidden child takes its whole subtree out of the search, so a part inside a hidden
        // popup is not found.
        if (*child == nullptr || !(*child)->visible()) continue;
        // Descendants are tried before the child itself: with one A nested inside another, the
        // inner one is returned.
        if (const DisplayObject* inside = topmostNamed(**child, name)) return inside;
        if ((*child)->name() == name) return child->get();
    }
    return nullptr;
}

}  // namespace

std::optional<Point> StageTargets::locate(std::string_view name) {
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) {
        const DisplayObject* found = named(name);
        if (found == nullptr) return std::nullopt;
        const auto bounds = found->getBounds(&stage_);
        return Point(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    // world:120,80 splits at the colon into world and 120,80, then at the comma into x 120 and y
    // 80.
    const std::string_view point = name.substr(colon + 1);
    const std::size_t comma = point.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto x = number(point.substr(0, comma));
    const auto y = number(point.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    const std::string_view space = name.substr(0, colon);
    const DisplayObject* found = nullptr;
    if (space == WORLD) {
        found = com::kovra::view::ViewController::getInstance()
                    ->layer(com::kovra::view::ViewController::BACKGROUND_LAYER)
                    .get();
    } else {
        found = named(space);
    }
    if (found == nullptr) return std::nullopt;
    return found->localToGlobal(Point(*x, *y));
}

const DisplayObject* StageTargets::named(std::string_view path) const {
    const DisplayObject* found = &stage_;
    // For A/B the first pass takes A and moves to index 2; the second looks for B inside that A
    // and ends past the path. If B is missing there, no other A is tried.
    for (std::size_t at = 0; at <= path.size();) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        found = topmostNamed(*found, path.substr(at, slash - at));
        if (found == nullptr) return nullptr;
        at = slash + 1;
    }
    return found;
}

}  // namespace app::demo
