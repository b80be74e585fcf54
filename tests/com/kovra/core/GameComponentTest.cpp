/*
 * Steps and disposes small component trees and checks the exact order of events through one shared
 * string log. A probe writes its name when update() runs, "dispose X" on entering dispose() and
 * "disposed X" when its hasDisposed listeners are told, so a single list shows stepping, removal
 * and signalling interleaved. step() clears the log before calling coreUpdate(), so each of its
 * results covers one frame only. Probes hold the fixture's log by reference and therefore must not
 * outlive the fixture.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/core/GameComponent.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::core::GameComponent;

using Log = std::vector<std::string>;

// Logs its update() and dispose() calls and hasDisposed; can run an action in update().
class Probe : public GameComponent {
public:
    Probe(std::string name, Log& log) : name_(std::move(name)), log_(log) {
        // Logged from a listener, not from dispose(), so the log shows the moment of the signal;
        // for a parent that comes after all the lines of its children.
        hasDisposed->add([this] { log_.push_back("disposed " + name_); });
    }
    static std::shared_ptr<Probe> make(std::string name, Log& log) {
        return std::make_shared<Probe>(std::move(name), log);
    }
    void dispose() override {
        // Written before the base call, so a repeated dispose() still leaves a line even when the
        // base tells no listener again.
        log_.push_back("dispose " + name_);
        GameComponent::dispose();
    }
    int indexOf(const GameComponent* object) const { return findComponentIndex(object); }
    bool hasNestedList() const { return nestedComponents_.has_value(); }
    // Gives 0 for a missing list as well as for an empty one; hasNestedList() tells the two apart.
    std::size_t nestedCount() const { return nestedComponents_ ? nestedComponents_->size() : 0; }

    std::function<void()> onUpdate;

protected:
    void update() override {
        log_.push_back(name_);
        // Runs after the name is logged, so whatever the action causes appears behind this probe's
        // own line.
        if (onUpdate) onUpdate();
    }

private:
    std::string name_;
    Log& log_;
};

class GameComponentTest : public ::testing::Test {
protected:
    std::shared_ptr<Probe> probe(const std::string& name) { return Probe::make(name, log); }
    // Returns a copy, so clearing the log for the next step leaves an earlier result untouched.
    Log step(GameComponent& component) {
        log.clear();
        component.coreUpdate();
        return log;
    }
    Log log;
};

TEST_F(GameComponentTest, NestedComponentsAreSteppedDepthFirstBeforeTheOwner) {
    const auto parent = probe("P");
    const auto first = probe("C1");
    const auto grandchild = probe("G");
    const auto second = probe("C2");
    first->addComponent(grandchild);
    parent->addComponent(first);
    parent->addComponent(second);
    // A null component is ignored: the count stays at the two real children.
    parent->addComponent(nullptr);
    EXPECT_EQ(parent->nestedCount(), 2u);

    // One added in the middle of the pass joins from the next pass on.
    bool added = false;
    first->onUpdate = [&] {
        // The parent's list holds the only lasting reference to "late"; the flag keeps the second
        // pass from adding another one.
        if (!added) parent->addComponent(probe("late"));
        added = true;
    };
    EXPECT_EQ(step(*parent), (Log{"G", "C1", "C2", "P"}));
    EXPECT_EQ(step(*parent), (Log{"G", "C1", "C2", "late", "P"}));
}

TEST_F(GameComponentTest, RemovalWaitsForTheOwnersNextUpdateAndRunsBeforeTheNestedPass) {
    const auto parent = probe("P");
    const auto a = probe("A");
    const auto b = probe("B");
    parent->addComponent(a);
    parent->addComponent(b);
    bool asked = false;
    // The flag limits this to one request, so the second pass shows only what the first one left
    // queued.
    a->onUpdate = [&] {
        if (!asked) parent->removeComponent(b);
        asked = true;
    };
    EXPECT_EQ(step(*parent), (Log{"A", "B", "P"})) << "B is still stepped in the frame of the request";
    EXPECT_EQ(parent->indexOf(b.get()), 1);
    // The queued removal is applied at the start of this pass, so both lines of B precede A, and B
    // is no longer stepped.
    EXPECT_EQ(step(*parent), (Log{"dispose B", "disposed B", "A", "P"}));
    EXPECT_EQ(parent->indexOf(b.get()), -1);
    EXPECT_EQ(parent->nestedCount(), 1u);
}

TEST_F(GameComponentTest, RepeatedAndStrayRemovalsDisposeAndRemoveNothingExtra) {
    const auto parent = probe("P");
    const auto a = probe("A");
    const auto b = probe("B");
    const auto stray = probe("X");
    parent->addComponent(a);
    parent->addComponent(b);
    // Three requests are queued for two components, and X is not nested here. Only A's first
    // request has an effect, so A is disposed once and B moves from index 1 to 0.
    parent->removeComponent(a);
    parent->removeComponent(stray);
    parent->removeComponent(a);
    EXPECT_EQ(step(*parent), (Log{"dispose A", "disposed A", "B", "P"}));
    EXPECT_EQ(parent->indexOf(b.get()), 0);
    EXPECT_EQ(parent->nestedCount(), 1u);

    // The stray request was dropped with the queue: nesting the component later is safe.
    parent->addComponent(stray);
    EXPECT_EQ(step(*parent), (Log{"B", "X", "P"}));
    EXPECT_EQ(parent->nestedCount(), 2u);
}

TEST_F(GameComponentTest, RemovalRequestedWhileTheQueueIsAppliedIsDropped) {
    const auto parent = probe("P");
    const auto a = probe("A");
    const auto b = probe("B");
    parent->addComponent(a);
    parent->addComponent(b);
    // This listener runs while the parent is applying A's removal. The request for B made at that
    // point is lost, so B is stepped in both passes and is never disposed here.
    a->hasDisposed->add([&] { parent->removeComponent(b); });
    parent->removeComponent(a);
    EXPECT_EQ(step(*parent), (Log{"dispose A", "disposed A", "B", "P"}));
    EXPECT_EQ(step(*parent), (Log{"B", "P"}));
}

TEST_F(GameComponentTest, DisposeReleasesTheSubtreeBeforeTellingListeners) {
    const auto parent = probe("P");
    const auto a = probe("A");
    const auto grandchild = probe("G");
    const auto b = probe("B");
    a->addComponent(grandchild);
    parent->addComponent(a);
    parent->addComponent(b);
    log.clear();
    parent->dispose();
    // Disposal goes down in the order of adding: A finishes with its whole subtree before B
    // starts, and P tells its own listeners last.
    EXPECT_EQ(log, (Log{"dispose P", "dispose A", "dispose G", "disposed G", "disposed A", "dispose B", "disposed B",
                        "disposed P"}));
    EXPECT_EQ(parent->hasDisposed, nullptr);
    EXPECT_FALSE(parent->hasNestedList());
    EXPECT_EQ(parent->indexOf(a.get()), -1);

    // Still stepped by an owner that keeps it: only its own hook runs.
    EXPECT_EQ(step(*parent), (Log{"P"}));
    // A disposed component takes no new children: "after" does not show up in the next pass.
    parent->addComponent(probe("after"));
    EXPECT_EQ(step(*parent), (Log{"P"}));
}

TEST_F(GameComponentTest, FlaggedComponentFinishesItsUpdateThenDisposesOnce) {
    const auto parent = probe("P");
    const auto a = probe("A");
    const auto b = probe("B");
    parent->addComponent(a);
    parent->addComponent(b);
    parent->removeComponent(b);
    // The flag is raised by a child in the middle of the pass. P still runs its own update() and
    // is disposed only after it; B was removed at the start of the pass, so it is not disposed a
    // second time.
    a->onUpdate = [&] { parent->isDisposable = true; };
    EXPECT_EQ(step(*parent),
              (Log{"dispose B", "disposed B", "A", "P", "dispose P", "dispose A", "disposed A", "disposed P"}));
    // The flag is lowered again by the disposal, so the next step does not enter dispose() once
    // more.
    EXPECT_FALSE(parent->isDisposable);
    a->onUpdate = nullptr;
    EXPECT_EQ(step(*parent), (Log{"P"}));
}

TEST_F(GameComponentTest, SecondDisposeIsHarmless) {
    const auto parent = probe("P");
    const auto child = probe("C");
    const auto grandchild = probe("G");
    child->addComponent(grandchild);
    parent->addComponent(child);

    // The child disposes itself and stays in the list until its parent removes it.
    child->isDisposable = true;
    EXPECT_EQ(step(*parent), (Log{"G", "C", "dispose C", "dispose G", "disposed G", "disposed C", "P"}));
    EXPECT_EQ(parent->indexOf(child.get()), 0);
    EXPECT_EQ(step(*parent), (Log{"C", "P"}));

    parent->removeComponent(child);
    // Removal calls dispose() on the child a second time: the call is logged, but no "disposed C"
    // follows because its listeners were told already.
    EXPECT_EQ(step(*parent), (Log{"dispose C", "P"}));
    EXPECT_EQ(parent->nestedCount(), 0u);

    log.clear();
    parent->dispose();
    parent->dispose();
    EXPECT_EQ(log, (Log{"dispose P", "disposed P", "dispose P"}));
}

TEST_F(GameComponentTest, DisposeReentryFromListenersIsSafe) {
    // A listener disposing the component again while its hasDisposed is being told.
    const auto a = probe("A");
    // The inner call must end without telling the listeners again, or this lambda would recurse
    // without end. The log shows it as a second "dispose A" with no signal.
    a->hasDisposed->add([&] { a->dispose(); });
    log.clear();
    a->dispose();
    EXPECT_EQ(log, (Log{"dispose A", "disposed A", "dispose A"}));
    EXPECT_EQ(a->hasDisposed, nullptr);

    // A nested component disposing its parent in the middle of the nested pass.
    const auto parent = probe("P");
    const auto first = probe("C1");
    const auto second = probe("C2");
    parent->addComponent(first);
    parent->addComponent(second);
    // C1 is stepped, then disposes the owner that is iterating over it. C2 is disposed without
    // being stepped, and the pass still ends with P's own update().
    first->onUpdate = [&] { parent->dispose(); };
    EXPECT_EQ(step(*parent),
              (Log{"C1", "dispose P", "dispose C1", "disposed C1", "dispose C2", "disposed C2", "disposed P", "P"}));
}

TEST_F(GameComponentTest, OwnerMayDropTheLastReferenceFromAHasDisposedListener) {
    auto owned = probe("A");
    owned->addComponent(probe("C"));
    // The call goes through a raw pointer because the listener empties owned while dispose() is
    // still running. The component has to stay alive until its dispatch is over, even though its
    // owner has let go.
    GameComponent* const raw = owned.get();
    bool told = false;
    owned->hasDisposed->add([&] {
        owned.reset();
        told = true;
    });
    raw->dispose();
    EXPECT_TRUE(told);
    EXPECT_EQ(owned, nullptr);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
