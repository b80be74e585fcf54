/*
 * Steps the stage's movie clips, sends out enter-frame events and routes touches through the
 * display tree. Each of these first takes a snapshot of shared pointers (clips, listeners or the
 * path from target to stage), then runs code that may change the tree, so that no loop walks a
 * child list while it is being altered. Touches also share the list of ids that are down and the
 * primary id, both updated before the event is sent.
 */
#include "platform/display/Stage.h"

#include <algorithm>
#include <memory>

#include "platform/core/UncaughtErrors.h"
#include "platform/display/Graphics.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TouchEvent.h"

namespace platform::display {
namespace {

// Adds a child before descending into it, which gives the parents-first order. The container
// passed in is not added itself, so the stage gets its event separately.
void collectListeners(const DisplayObjectContainer& container, const char* type,
                      std::vector<std::shared_ptr<DisplayObject>>& out) {
    for (const auto& child : container.children()) {
        if (child->hasEventListener(type)) out.push_back(child);
        if (const DisplayObjectContainer* inner = child->asContainer()) collectListeners(*inner, type, out);
    }
}

void collectClips(const DisplayObjectContainer& container, std::vector<std::shared_ptr<MovieClip>>& out) {
    for (const auto& child : container.children()) {
        if (auto clip = std::dynamic_pointer_cast<MovieClip>(child)) out.push_back(std::move(clip));
        if (const DisplayObjectContainer* inner = child->asContainer()) collectClips(*inner, out);
    }
}

// What a touch finds in a container: a target, content hit that belongs to the nearest
// container ancestor that accepts it, or nothing.
struct Pick {
    // PassUp differs from Miss in that content was hit: the search stops there, and siblings
    // underneath are not tried.
    enum class Kind { Miss, Hit, PassUp };
    Kind kind = Kind::Miss;
    DisplayObjectContainer* target = nullptr;
};

Pick contentHit(DisplayObjectContainer& container) {
    if (container.mouseEnabled()) return {Pick::Kind::Hit, &container};
    return {Pick::Kind::PassUp, nullptr};
}

// `container` is visible and its mask lets the point through; `local` is the point in
// its space and `global` the same point on the stage.
Pick pick(DisplayObjectContainer& container, const Point& local, const Point& global) {
    const auto& children = container.children();
    // Later children are drawn on top, so the search runs from the last to the first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        DisplayObject& child = **it;
        if (!child.visible() || child.isMask()) continue;
        // A matrix without an inverse, such as one with a scale of 0, cannot map the point back,
        // so the child is skipped with its subtree.
        const std::optional<Matrix> inverse = child.matrix().inverse();
        if (!inverse || !child.passesMask(global)) continue;
        const Point childLocal = inverse->transformPoint(local);
        DisplayObjectContainer* inner = child.asContainer();
        if (inner != nullptr && container.mouseChildren()) {
            const Pick found = pick(*inner, childLocal, global);
            if (found.kind == Pick::Kind::Hit) return found;
            // If this container has mouseEnabled false too, the result is PassUp again and climbs
            // another level.
            if (found.kind == Pick::Kind::PassUp) return contentHit(container);
        } else if (child.hitsContent(childLocal, global, true)) {
            return contentHit(container);
        }
    }
    // Tried after the children because a container's own graphics lie beneath them.
    const Graphics* graphics = container.graphicsContent();
    if (graphics != nullptr && graphics->hitTest(local)) return contentHit(container);
    return {};
}

}  // namespace

Stage::Stage(int stageWidth, int stageHeight, std::uint32_t backgroundColor)
    : stageWidth_(stageWidth), stageHeight_(stageHeight), backgroundColor_(backgroundColor & 0xFFFFFF) {}

void Stage::setSize(int stageWidth, int stageHeight) {
    stageWidth_ = stageWidth;
    stageHeight_ = stageHeight;
}

void Stage::advanceTimelines() {
    std::vector<std::shared_ptr<MovieClip>> clips;
    collectClips(*this, clips);
    for (const auto& clip : clips) {
        // An earlier clip's step may have taken this one off the stage; the shared pointer keeps
        // it alive for the check.
        if (clip->stage() != this) continue;
        core::UncaughtErrors::guard([&clip] { clip->advanceFrame(); });
    }
}

void Stage::dispatchEnterFrame() {
    std::vector<std::shared_ptr<DisplayObject>> listeners;
    // Collected before the stage's own dispatch, whose listeners may already change the tree.
    // Objects removed after this still get the event.
    collectListeners(*this, core::Event::ENTER_FRAME, listeners);
    core::UncaughtErrors::guard([this] {
        core::Event event(core::Event::ENTER_FRAME);
        dispatchEvent(event);
    });
    for (const auto& object : listeners) {
        core::UncaughtErrors::guard([&object] {
            core::Event event(core::Event::ENTER_FRAME);
            object->dispatchEvent(event);
        });
    }
}

DisplayObjectContainer* Stage::touchTargetAt(double stageX, double stageY) {
    const Point point(stageX, stageY);
    const Pick found = pick(*this, point, point);
    return found.kind == Pick::Kind::Hit ? found.target : this;
}

void Stage::dispatchTouch(const std::string& type, int touchId, double stageX, double stageY) {
    dispatchTouchTo(type, touchId, stageX, stageY, nullptr);
}

void Stage::dispatchTouch(const std::string& type, int touchId, double stageX, double stageY,
                          DisplayObjectContainer& target) {
    dispatchTouchTo(type, touchId, stageX, stageY, &target);
}

void Stage::dispatchTouchTo(const std::string& type, int touchId, double stageX, double stageY,
                            DisplayObjectContainer* found) {
    if (type == TouchEvent::TOUCH_BEGIN) {
        // Tested before the id is added. If touch 1 begins, then 2, then 1 ends and 3 begins, only
        // 1 was primary, since 2 was still down.
        if (touchesDown_.empty()) primaryTouch_ = touchId;
        if (std::find(touchesDown_.begin(), touchesDown_.end(), touchId) == touchesDown_.end()) {
            touchesDown_.push_back(touchId);
        }
    } else if (type == TouchEvent::TOUCH_END) {
        // The primary id is kept, so that the end event of the primary touch still reports itself
        // as primary.
        std::erase(touchesDown_, touchId);
    }
    const bool primary = primaryTouch_ == touchId;

    core::UncaughtErrors::guard([&] {
        DisplayObjectContainer* target = found != nullptr ? found : touchTargetAt(stageX, stageY);
        // The path is fixed, and kept alive, before any listener runs.
        std::vector<std::shared_ptr<DisplayObject>> path;
        // The stage is left out because it is dispatched to last, on its own; when it is the
        // target, the path is empty.
        for (DisplayObject* node = target; node != nullptr && node != this; node = node->parent()) {
            path.push_back(node->shared_from_this());
        }
        // Worked out once, before listeners can move anything: the local point stays in the
        // target's space for the whole climb.
        const Point local = target->globalToLocal({stageX, stageY});
        TouchEvent event(type, touchId, primary, stageX, stageY, local.x, local.y);
        event.setTarget(target);
        for (const auto& node : path) {
            node->dispatchEvent(event);
            // Leaves the guarded function, so the stage does not get the event either.
            if (event.isPropagationStopped()) return;
        }
        dispatchEvent(event);
    });
}

}  // namespace platform::display
