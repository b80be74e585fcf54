/*
 * Checks how a display container keeps its ordered child list and each child's parent link in step
 * when children are added, moved, swapped or removed. Small trees of named sprites are built,
 * changed through the container's methods, and then read back as one string of names from the
 * bottom child to the top. The later tests attach listeners for joining and leaving the stage,
 * first to record the order of the events and then to change the tree while a change is still
 * under way. Misuse is checked by the name of the error thrown and by the tree staying as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/UncaughtErrors.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using namespace platform::display;
using platform::core::Event;
using platform::core::RuntimeError;

std::shared_ptr<Sprite> named(const std::string& name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->setName(name);
    return sprite;
}

// Joins the names from index 0 upwards with no separator, so tests that compare an order give
// their children one-letter names: "bc" means b lies under c.
std::string order(const DisplayObjectContainer& container) {
    std::string names;
    for (const auto& child : container.children()) names += child->name();
    return names;
}

// The error name a call throws, or "" when it does not throw.
std::string thrown(const std::function<void()>& call) {
    // Only RuntimeError is turned into a name; an exception of another type passes through and
    // fails the test by itself.
    try {
        call();
    } catch (const RuntimeError& e) {
        return e.name();
    }
    return "";
}

TEST(DisplayObjectContainerTest, AddChildMovesFromTheFormerParentAndToTheTop) {
    auto first = std::make_shared<Sprite>();
    auto second = std::make_shared<Sprite>();
    auto a = first->addChild(named("a"));
    first->addChild(named("b"));
    first->addChild(named("c"));

    // No explicit removal comes first: adding to the second parent has to take a out of the first
    // one's list as well as change its parent link.
    second->addChild(a);
    EXPECT_EQ(order(*first), "bc");
    EXPECT_EQ(a->parent(), second.get());

    // Adding a child its parent already holds moves it to the top instead of listing it twice, so
    // "bc" becomes "cb".
    first->addChild(first->getChildAt(0));
    EXPECT_EQ(order(*first), "cb");
    first->addChildAt(named("d"), 1);
    EXPECT_EQ(order(*first), "cdb");
    // The index counts positions in the finished list: b leaves "cdb" and lands at 0, giving
    // "bcd". The call below puts it back at 2, the last valid index for three children.
    first->addChildAt(first->getChildByName("b"), 0);
    EXPECT_EQ(order(*first), "bcd");
    first->setChildIndex(first->getChildByName("b"), 2);
    EXPECT_EQ(order(*first), "cdb");
    first->swapChildrenAt(0, 2);
    EXPECT_EQ(order(*first), "bdc");
    EXPECT_EQ(first->getChildIndex(first->getChildByName("d")), 1);
    EXPECT_EQ(first->getChildByName("zzz"), nullptr);
}

TEST(DisplayObjectContainerTest, RemovalAndContains) {
    auto root = std::make_shared<Sprite>();
    for (const char* name : {"a", "b", "c", "d", "e"}) root->addChild(named(name));
    auto removed = root->removeChildAt(1);
    EXPECT_EQ(removed->name(), "b");
    EXPECT_EQ(removed->parent(), nullptr);
    // Both ends are included. The list is "acde" by now, so indices 1 to 2 take out c and d.
    root->removeChildren(1, 2);
    EXPECT_EQ(order(*root), "ae");

    // Puts a shape two levels below the root, so that contains() has to look past direct children
    // to find it.
    auto inner = root->getChildAt(0)->asContainer()->addChild(std::make_shared<Shape>());
    EXPECT_TRUE(root->contains(root.get()));
    EXPECT_TRUE(root->contains(inner));
    EXPECT_FALSE(root->contains(removed));
    root->removeChildren();
    EXPECT_EQ(root->numChildren(), 0);
    root->removeChildren();  // nothing to remove is fine
}

TEST(DisplayObjectContainerTest, MisuseThrowsTheReferenceErrors) {
    auto root = named("root");
    auto child = root->addChild(named("child"));
    auto grandchild = child->addChild(named("grandchild"));
    auto stranger = named("stranger");
    // Lives on the stack. The table passes it in a shared_ptr that has an empty owner and merely
    // points at it, so releasing that pointer does not delete the stage.
    Stage stage(10, 10);

    // The root holds a single child throughout, which fixes the limits: 0 and 1 are valid for
    // addChildAt, but just 0 for removeChildAt and setChildIndex. The calls capture the locals by
    // reference and run in the loop below, while those are still alive.
    const struct {
        const char* what;
        std::function<void()> call;
        const char* error;
    } cases[] = {
        {"null child", [&] { root->addChild(std::shared_ptr<Sprite>()); }, "TypeError"},
        {"itself", [&] { root->addChild(root); }, "ArgumentError"},
        {"an ancestor", [&] { grandchild->addChild(root); }, "ArgumentError"},
        {"a stage", [&] { root->addChild(std::shared_ptr<Stage>(std::shared_ptr<Stage>(), &stage)); }, "ArgumentError"},
        {"addChildAt past the end", [&] { root->addChildAt(stranger, 2); }, "RangeError"},
        {"addChildAt negative", [&] { root->addChildAt(stranger, -1); }, "RangeError"},
        {"removeChild of a stranger", [&] { root->removeChild(stranger); }, "ArgumentError"},
        {"removeChild of a grandchild", [&] { root->removeChild(grandchild); }, "ArgumentError"},
        {"removeChild of null", [&] { root->removeChild(static_cast<DisplayObject*>(nullptr)); }, "TypeError"},
        {"removeChildAt", [&] { root->removeChildAt(1); }, "RangeError"},
        {"getChildAt", [&] { root->getChildAt(-1); }, "RangeError"},
        {"getChildIndex", [&] { root->getChildIndex(stranger); }, "ArgumentError"},
        {"setChildIndex", [&] { root->setChildIndex(child, 1); }, "RangeError"},
        {"removeChildren past the end", [&] { root->removeChildren(0, 1); }, "RangeError"},
        {"removeChildren reversed", [&] { root->removeChildren(1, 0); }, "RangeError"},
    };
    for (const auto& c : cases) EXPECT_EQ(thrown(c.call), c.error) << c.what;
    // The rejected calls must leave no trace: neither the stranger nor a second entry for the
    // child may show up, and the grandchild keeps its parent.
    EXPECT_EQ(order(*root), "child");
    EXPECT_EQ(grandchild->parent(), child.get());
}

TEST(DisplayObjectContainerTest, StageEventsReachEveryDescendantParentsFirst) {
    Stage stage(10, 10);
    auto branch = named("branch");
    auto leaf = branch->addChild(named("leaf"));
    auto other = stage.addChild(named("other"));
    std::vector<std::string> log;
    // The casts give both list elements the same pointer type, which the braced list needs. Raw
    // pointers are enough because the two shared_ptr locals outlive the listeners' use, and a
    // listener owning its own sprite would keep it alive.
    for (DisplayObject* raw : {static_cast<DisplayObject*>(branch.get()), static_cast<DisplayObject*>(leaf.get())}) {
        raw->addEventListener(Event::ADDED_TO_STAGE, [&log, raw](Event& e) {
            // A "?" marks a broken rule, so the plain names expected below also prove that the
            // event targets the object itself and that its stage is already set.
            log.push_back("+" + raw->name() + (e.target() == raw && raw->stage() != nullptr ? "" : "?"));
        });
        raw->addEventListener(Event::REMOVED_FROM_STAGE, [&log, raw](Event&) {
            // On removal the stage must still be readable while the listener runs, and the link is
            // cleared afterwards.
            log.push_back("-" + raw->name() + (raw->stage() != nullptr ? "" : "?"));
        });
    }

    stage.addChild(branch);
    EXPECT_EQ(log, (std::vector<std::string>{"+branch", "+leaf"}));
    log.clear();
    other->addChild(branch);  // from one place on stage to another
    EXPECT_EQ(log, (std::vector<std::string>{"-branch", "-leaf", "+branch", "+leaf"}));
    log.clear();
    other->addChild(branch);  // already there: only moves
    // Removing the parent tells the nested branch and leaf too. The log holds just these two
    // entries, so the repeated addChild before it sent no events.
    stage.removeChild(other);
    EXPECT_EQ(log, (std::vector<std::string>{"-branch", "-leaf"}));
    log.clear();
    // The branch still belongs to the removed sprite, so this move starts and ends off the stage
    // and has nothing to announce.
    auto offStage = named("off");
    offStage->addChild(branch);
    EXPECT_TRUE(log.empty());
}

TEST(DisplayObjectContainerTest, ListenersMayChangeTheTreeWhileItChanges) {
    Stage stage(10, 10);
    auto parking = stage.addChild(named("parking"));
    auto mover = named("mover");
    auto passenger = mover->addChild(named("passenger"));
    // On joining the stage the object at once moves itself elsewhere, and a removal
    // listener re-parents its object.
    mover->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { parking->addChild(mover); });
    // The listener runs inside this call. Its own move sends the event once more, but by then the
    // mover is already in parking, so the repeated addChild sends nothing and the chain ends.
    stage.addChild(mover);
    EXPECT_EQ(mover->parent(), parking.get());
    EXPECT_EQ(order(stage), "parking");

    bool rescued = false;
    passenger->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) {
        // Moving the passenger to another place on the stage sends it the removal event again. The
        // flag is set before addChild so that this nested call returns at once.
        if (rescued) return;
        rescued = true;
        stage.addChild(passenger);
    });
    parking->removeChild(mover);
    // The outer removal still completes for the mover, while the passenger that its listener moved
    // keeps its new parent.
    EXPECT_EQ(mover->parent(), nullptr);
    EXPECT_EQ(mover->numChildren(), 0);
    EXPECT_EQ(passenger->parent(), &stage);
}

TEST(DisplayObjectContainerTest, ChildrenOutliveTheirParentWithoutALink) {
    auto child = named("child");
    {
        // This local is the parent's one owner, so the parent is destroyed at the closing brace,
        // while the child lives on through the outer pointer and must not keep a dangling link.
        auto parent = named("parent");
        parent->addChild(child);
        EXPECT_EQ(child->parent(), parent.get());
    }
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->stage(), nullptr);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
