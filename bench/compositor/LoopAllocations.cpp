/*
 * Counts the heap allocations made while a warmed-up component tree is driven by frame events. The
 * tree hangs from a loop listening to a local dispatcher, so each dispatched event stands for one
 * frame. Movers at the top change position on every update, and the views below count the position
 * updates that reach them. Both counters are read before and after the counted frames, and the
 * differences are divided by the number of frames.
 */
#include "compositor/LoopAllocations.h"

#include <memory>
#include <vector>

#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/core/GameComponent.h"
#include "com/kovra/core/ViewGameComponent.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"
#include "support/AllocationCounter.h"

namespace compositor {

namespace {

namespace kcore = com::kovra::core;

// Each update changes x, so there is a new position to hand down even in the frame where y falls
// back to 0.
class Mover : public kcore::ViewGameComponent {
protected:
    void update() override {
        setX(x() + 1);
        setY(y() < 1000 ? y() + 0.5 : 0);
    }
};

class Ticker : public kcore::GameComponent {
public:
    long ticks = 0;

protected:
    void update() override { ++ticks; }
};

class ViewTicker : public kcore::ViewGameComponent {
public:
    long moves = 0;

protected:
    void positionUpdate() override { ++moves; }
};

}  // namespace

LoopResult measureLoopAllocations() {
    constexpr int roots = 8;
    constexpr int childrenPerRoot = 8;
    constexpr int leavesPerChild = 6;
    constexpr int warmUpFrames = 10;
    constexpr int countedFrames = 1000;

    // The loop is not the shared one, which the constructor reports; the capture keeps the
    // report quiet and tells whether the frames reported anything else.
    platform::core::ErrorCapture capture;
    kcore::CoreLoop loop(nullptr);
    platform::core::EventDispatcher stage;
    loop.startUpdate(stage);

    LoopResult result;
    // Holds the 64 children and 3 of the 6 leaves under each, 256 views in all; the movers are
    // left out, though `components` counts them.
    std::vector<std::shared_ptr<ViewTicker>> views;
    // Returns a copy of the pointer, so `child` stays valid when later leaves make the vector
    // grow.
    auto view = [&views] { return views.emplace_back(std::make_shared<ViewTicker>()); };
    for (int r = 0; r < roots; ++r) {
        auto root = std::make_shared<Mover>();
        ++result.components;
        for (int c = 0; c < childrenPerRoot; ++c) {
            auto child = view();
            ++result.components;
            for (int l = 0; l < leavesPerChild; ++l) {
                if (l % 2 == 0) {
                    child->addComponent(view());
                } else {
                    child->addComponent(std::make_shared<Ticker>());
                }
                ++result.components;
            }
            root->addComponent(child);
        }
        loop.addObject(root);
    }

    // The event is built anew inside the counted span, so anything it allocates counts towards the
    // frame.
    auto frame = [&stage] {
        platform::core::Event event(platform::core::Event::ENTER_FRAME);
        stage.dispatchEvent(event);
    };
    for (int i = 0; i < warmUpFrames; ++i) frame();
    // Drops the constructor's report and those of the warm-up, leaving `reports` to the counted
    // frames.
    capture.clear();
    long movesBefore = 0;
    for (const auto& v : views) movesBefore += v->moves;
    const std::uint64_t before = bench_support::allocationsSoFar();
    for (int i = 0; i < countedFrames; ++i) frame();
    const std::uint64_t after = bench_support::allocationsSoFar();
    long movesAfter = 0;
    for (const auto& v : views) movesAfter += v->moves;
    result.allocationsPerFrame = static_cast<double>(after - before) / countedFrames;
    result.movesPerFrame = static_cast<double>(movesAfter - movesBefore) / countedFrames;
    result.reports = capture.messages().size();
    return result;
}

}  // namespace compositor
