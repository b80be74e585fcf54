/*
 * Checks the main loop that steps its list of objects on each ENTER_FRAME event of the stage it
 * was started on. Recorders write their names into a shared log, so the order of the entries shows
 * which objects a frame reached. A loop has to be started with its stage before a dispatched frame
 * has any effect on it. The tests change the list during a pass, add duplicates, throw from an
 * update and destroy the loop, and compare the log with the expected steps.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/core/GameComponent.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/UncaughtErrors.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::core::CoreLoop;
using com::kovra::core::GameComponent;
using com::kovra::core::IUpdatable;
using platform::core::ErrorCapture;
using platform::core::Event;
using platform::core::EventDispatcher;

using Log = std::vector<std::string>;

class Recorder : public IUpdatable {
public:
    Recorder(std::string name, Log& log, std::function<void()> onUpdate = nullptr)
        : name_(std::move(name)), log_(log), onUpdate_(std::move(onUpdate)) {}
    void coreUpdate() override {
        // Logged before the callback runs, so an object whose callback throws still appears in the
        // log.
        log_.push_back(name_);
        if (onUpdate_) onUpdate_();
    }

private:
    std::string name_;
    Log& log_;
    std::function<void()> onUpdate_;
};

// Behaves like a game state that is replaced: flagged disposable, it leaves the loop in
// its dispose() and appends its successor within the same call.
class ReplacedState : public GameComponent {
public:
    ReplacedState(CoreLoop& loop, Log& log, std::shared_ptr<IUpdatable> successor)
        : loop_(loop), log_(log), successor_(std::move(successor)) {}
    void dispose() override {
        // This removes the loop's entry, yet members are still used below, so the loop must keep
        // the state alive until dispose() returns.
        loop_.removeObject(this);
        loop_.addObject(std::move(successor_));
        GameComponent::dispose();
    }

protected:
    void update() override { log_.push_back("S"); }

private:
    CoreLoop& loop_;
    Log& log_;
    std::shared_ptr<IUpdatable> successor_;
};

class CoreLoopTest : public ::testing::Test {
protected:
    void frame() {
        Event event(Event::ENTER_FRAME);
        stage.dispatchEvent(event);
    }
    std::shared_ptr<Recorder> recorder(const std::string& name, std::function<void()> onUpdate = nullptr) {
        return std::make_shared<Recorder>(name, log, std::move(onUpdate));
    }
    // Returns the log of one frame and clears it.
    Log frameLog() {
        // Clearing comes first, so the result holds this frame only; the entries stay in the log
        // until the next clear.
        log.clear();
        frame();
        return log;
    }

    // Must stay above the loop: members are built in declaration order, and the first test checks
    // the report made by the loop's constructor.
    ErrorCapture errors;
    EventDispatcher stage;
    // Independent of the shared instance, so tests do not see each other's objects.
    CoreLoop loop{nullptr};
    // Recorders refer to this log, and it is destroyed before the loop that holds them, so they
    // must not write to it while being destroyed.
    Log log;
};

TEST_F(CoreLoopTest, TokenlessConstructionReportsButWorks) {
    EXPECT_NE(&CoreLoop::getInstance(), &loop);
    EXPECT_EQ(errors.messages(), Log{"this is a Singleton"});
    EXPECT_FALSE(loop.updateStarted());

    loop.addObject(recorder("A"));
    frame();
    EXPECT_TRUE(log.empty()) << "not started yet";
    loop.startUpdate(stage);
    EXPECT_TRUE(loop.updateStarted());
    EXPECT_EQ(frameLog(), (Log{"A"}));
}

TEST_F(CoreLoopTest, SecondStartReportsAndFramesAreStillSteppedOnce) {
    loop.addObject(recorder("A"));
    loop.startUpdate(stage);
    errors.clear();
    loop.startUpdate(stage);
    EXPECT_EQ(errors.messages(), Log{"the main loop has already been started, and it can't be started twice"});
    EXPECT_TRUE(loop.updateStarted());
    // A second listener on the stage would show here as A twice.
    EXPECT_EQ(frameLog(), (Log{"A"}));
}

TEST_F(CoreLoopTest, ALoopThatGoesLeavesTheStageItWasStartedOn) {
    EventDispatcher longLived;
    {
        CoreLoop shortLived(nullptr);
        shortLived.addObject(recorder("A"));
        shortLived.startUpdate(longLived);
        shortLived.startUpdate(longLived);
        Event event(Event::ENTER_FRAME);
        longLived.dispatchEvent(event);
    }
    EXPECT_EQ(log, Log{"A"});
    // ASSERT ends the test here, because a listener left behind could call into the destroyed loop
    // at the next dispatch.
    ASSERT_FALSE(longLived.hasEventListener(Event::ENTER_FRAME));
    Event event(Event::ENTER_FRAME);
    longLived.dispatchEvent(event);
    EXPECT_EQ(log, Log{"A"});
}

TEST_F(CoreLoopTest, ReplacedStateSuccessorRunsInSameFrameOnlyWhenEntriesFollowedIt) {
    struct Case {
        const char* name;
        std::vector<std::string> order;  // "S" marks the replaced state
        Log firstFrame;
        Log secondFrame;
    };
    // In the middle case A, S and B stand at indexes 0, 1 and 2. S is stepped, leaves and appends
    // T, which gives A, B, T; the pass goes on at 2, where T now stands. In the other case T lands
    // on 2, the index just stepped, and waits for the next frame.
    const std::vector<Case> cases = {
        // B moves into S's place after S was stepped and is skipped; T moves into reach.
        {"state in the middle", {"A", "S", "B"}, {"A", "S", "T"}, {"A", "B", "T"}},
        // T lands on an index the pass has already passed.
        {"state last", {"A", "B", "S"}, {"A", "B", "S"}, {"A", "B", "T"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CoreLoop caseLoop(nullptr);
        EventDispatcher caseStage;
        caseLoop.startUpdate(caseStage);
        std::weak_ptr<GameComponent> stateAlive;
        for (const auto& name : c.order) {
            if (name == "S") {
                auto state = std::make_shared<ReplacedState>(caseLoop, log, recorder("T"));
                // Set before the first frame, so S is stepped and disposed within that same frame.
                state->isDisposable = true;
                stateAlive = state;
                // The local pointer ends with this block, which leaves the loop as the only owner.
                caseLoop.addObject(state);
            } else {
                caseLoop.addObject(recorder(name));
            }
        }
        Event event(Event::ENTER_FRAME);
        log.clear();
        caseStage.dispatchEvent(event);
        EXPECT_EQ(log, c.firstFrame);
        EXPECT_TRUE(stateAlive.expired()) << "the loop held the last reference";
        log.clear();
        caseStage.dispatchEvent(event);
        EXPECT_EQ(log, c.secondFrame);
    }
}

TEST_F(CoreLoopTest, ObjectAddedDuringPassWithoutRemovalsWaitsForNextFrame) {
    loop.startUpdate(stage);
    bool added = false;
    loop.addObject(recorder("A", [&] {
        if (!added) loop.addObject(recorder("late"));
        added = true;
    }));
    loop.addObject(recorder("B"));
    // The list has grown to three entries by now, but the pass keeps to the two it started with.
    EXPECT_EQ(frameLog(), (Log{"A", "B"}));
    EXPECT_EQ(frameLog(), (Log{"A", "B", "late"}));
}

TEST_F(CoreLoopTest, DuplicatesAreSteppedTwiceAndRemovedOneAtATime) {
    loop.startUpdate(stage);
    const auto a = recorder("A");
    const auto b = recorder("B");
    loop.addObject(a);
    loop.addObject(b);
    loop.addObject(a);
    // A null object is ignored and takes no place in the list.
    loop.addObject(nullptr);
    EXPECT_EQ(frameLog(), (Log{"A", "B", "A"}));

    const Recorder stranger("X", log);
    loop.removeObject(&stranger);
    EXPECT_EQ(frameLog(), (Log{"A", "B", "A"}));

    // The first match goes: A, B, A becomes B, A and not A, B.
    loop.removeObject(a.get());
    EXPECT_EQ(frameLog(), (Log{"B", "A"}));
    loop.removeObject(a.get());
    EXPECT_EQ(frameLog(), (Log{"B"}));
}

TEST_F(CoreLoopTest, FailureEndsThePassAndTheNextFrameStartsOver) {
    loop.startUpdate(stage);
    int failures = 0;
    loop.addObject(recorder("A"));
    loop.addObject(recorder("F", [&] {
        if (failures++ == 0) throw std::runtime_error("boom");
    }));
    loop.addObject(recorder("B"));
    // The platform's stage runs its dispatch inside this funnel.
    platform::core::UncaughtErrors::guard([&] { frame(); });
    // The exception ends the pass, so B is not reached in this frame.
    EXPECT_EQ(log, (Log{"A", "F"}));
    EXPECT_TRUE(errors.contains("boom"));
    // The callback throws only once, and this frame starts again from A, not from where the last
    // pass broke off.
    EXPECT_EQ(frameLog(), (Log{"A", "F", "B"}));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
