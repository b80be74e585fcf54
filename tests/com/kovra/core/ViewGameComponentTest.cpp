/*
 * Checks the ways in which a view's position reaches the views nested in it: a push during the
 * owner's coreUpdate() after a setter was used, addComponent(), and initViewPosition(). The probes
 * log their update(), positionUpdate() and addView() hooks with the coordinates held at that
 * moment, so the log shows both the order and how far a position has travelled. As nested
 * components are stepped before their owner, the frame in which a position is set decides the
 * frame in which the children see it.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/core/ViewGameComponent.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::core::GameComponent;
using com::kovra::core::ViewGameComponent;

using Log = std::vector<std::string>;

// The cast drops any fraction, which loses nothing here because the tests use whole coordinates.
std::string at(double x, double y) {
    return "(" + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)) + ")";
}

class ViewProbe : public ViewGameComponent {
public:
    ViewProbe(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    void setX(double value) override {
        // Counts each call, even one that would store the same value, so a test can tell a skipped
        // write from a repeated one.
        ++positionWrites;
        ViewGameComponent::setX(value);
    }
    void setY(double value) override {
        ++positionWrites;
        ViewGameComponent::setY(value);
    }

    int positionWrites = 0;
    std::function<void()> onUpdate;

protected:
    void update() override {
        log_.push_back(name_ + at(x(), y()));
        if (onUpdate) onUpdate();
    }
    void positionUpdate() override { log_.push_back("moved " + name_ + at(x(), y())); }
    void addView() override { log_.push_back("addView " + name_ + at(x(), y())); }

private:
    std::string name_;
    Log& log_;
};

class Plain : public GameComponent {
public:
    Plain(std::string name, Log& log) : name_(std::move(name)), log_(log) {}

protected:
    void update() override { log_.push_back(name_); }

private:
    std::string name_;
    Log& log_;
};

class ViewGameComponentTest : public ::testing::Test {
protected:
    std::shared_ptr<ViewProbe> view(const std::string& name) { return std::make_shared<ViewProbe>(name, log); }
    Log step(GameComponent& component) {
        log.clear();
        component.coreUpdate();
        return log;
    }
    Log log;
};

TEST_F(ViewGameComponentTest, MovedParentPushesItsPositionThroughTheSubtreeInOneFrame) {
    const auto parent = view("P");
    const auto moving = view("C1");
    const auto grandchild = view("G");
    const auto settled = view("C2");
    const auto plain = std::make_shared<Plain>("N", log);
    moving->addComponent(grandchild);
    parent->addComponent(moving);
    parent->addComponent(settled);
    parent->addComponent(plain);
    // Puts this child where the parent is about to go, so the push finds nothing to change in it.
    settled->initViewPosition(100, 50);
    parent->setX(100);
    parent->setY(50);
    // Taken after the set-up, so only writes made during the step can change the count.
    const int settledWrites = settled->positionWrites;

    // The push reaches G within the same frame, before G is stepped. P was set twice, x and y, but
    // its hook runs once, right before its own update(). N has no position and is simply stepped.
    EXPECT_EQ(step(*parent), (Log{"moved G(100,50)", "G(100,50)", "moved C1(100,50)", "C1(100,50)", "C2(100,50)", "N",
                                  "moved P(100,50)", "P(100,50)"}));
    EXPECT_EQ(settled->positionWrites, settledWrites) << "values that already match are not written";

    // Nothing moved since: no pushes, no hooks.
    EXPECT_EQ(step(*parent), (Log{"G(100,50)", "C1(100,50)", "C2(100,50)", "N", "P(100,50)"}));
}

TEST_F(ViewGameComponentTest, PositionSetDuringOwnUpdateIsPushedNextFrame) {
    const auto parent = view("P");
    const auto child = view("C");
    parent->addComponent(child);
    bool moved = false;
    parent->onUpdate = [&] {
        // By now the nested pass of this frame is over, so C still logs (0,0). The next frame
        // pushes x = 5 to C, and the parent's own "moved" hook waits for that frame too.
        if (!moved) parent->setX(5);
        moved = true;
    };
    EXPECT_EQ(step(*parent), (Log{"C(0,0)", "P(0,0)"}));
    EXPECT_EQ(step(*parent), (Log{"moved C(5,0)", "C(5,0)", "moved P(5,0)", "P(5,0)"}));
}

TEST_F(ViewGameComponentTest, AddedChildTakesTheParentsPositionBeforeAddView) {
    struct Case {
        int x, y;
        Log added;
        Log nextStep;
    };
    // At (0,0) the child already matches its parent, so nothing is marked. At (100,50) the child
    // takes over new values, which marks it, and its "moved" line follows in the next step; P was
    // placed by initViewPosition() and gets none.
    const std::vector<Case> cases = {
        {0, 0, {"addView C(0,0)"}, {"C(0,0)", "P(0,0)"}},
        {100, 50, {"addView C(100,50)"}, {"moved C(100,50)", "C(100,50)", "P(100,50)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(at(c.x, c.y));
        const auto parent = view("P");
        parent->initViewPosition(c.x, c.y);
        const auto child = view("C");
        log.clear();
        parent->addComponent(child);
        EXPECT_EQ(log, c.added);
        EXPECT_EQ(step(*parent), c.nextStep);
    }
}

TEST_F(ViewGameComponentTest, InitViewPositionPlacesTheViewSubtreeWithoutMarkingIt) {
    const auto parent = view("P");
    const auto child = view("C");
    const auto grandchild = view("G");
    const auto plain = std::make_shared<Plain>("N", log);
    const auto hidden = view("H");
    child->addComponent(grandchild);
    // A view below a plain component: the plain one has no position to hand on.
    plain->addComponent(hidden);
    parent->addComponent(child);
    parent->addComponent(plain);

    parent->initViewPosition(10, 20);
    // No "moved" line for any view, since initial placement marks nothing. H stays at (0,0)
    // because the placement does not pass through N.
    EXPECT_EQ(step(*parent), (Log{"G(10,20)", "C(10,20)", "H(0,0)", "N", "P(10,20)"}));
}

TEST_F(ViewGameComponentTest, VisibleOnlyStoresTheFlag) {
    const auto parent = view("P");
    const auto child = view("C");
    parent->addComponent(child);
    EXPECT_TRUE(parent->visible());
    parent->setVisible(false);
    EXPECT_FALSE(parent->visible());
    EXPECT_TRUE(child->visible());
    // A parent that is not visible is still stepped along with its children, and the child's own
    // flag keeps its value.
    EXPECT_EQ(step(*parent), (Log{"C(0,0)", "P(0,0)"}));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
