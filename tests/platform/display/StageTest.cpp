/*
 * Checks how a stage passes events to the objects in its tree: the frame event, the choice of a
 * touch target, and touch events that bubble up from that target. The tests build small trees of
 * filled boxes and call the stage directly, with no host or clock in between. In the dispatch
 * tests listeners log or count their calls, so the expected values fix who was reached and in what
 * order. What a listener throws is looked for in an ErrorCapture, created before the failing
 * dispatch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ErrorHook.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using namespace platform::display;
using platform::core::ErrorCapture;
using platform::core::Event;

// The box lies in the sprite's own coordinates and the sprite itself is not moved, so directly
// under an unmoved parent these are stage coordinates too.
std::shared_ptr<Sprite> spriteWithBox(const std::string& name, double x, double y, double w, double h) {
    auto sprite = std::make_shared<Sprite>();
    sprite->setName(name);
    sprite->graphics().beginFill(0x00FF00);
    sprite->graphics().drawRect(x, y, w, h);
    return sprite;
}

// Dereferences the target unchecked: it relies on the stage itself being the answer where nothing
// else is hit.
std::string nameAt(Stage& stage, double x, double y) { return stage.touchTargetAt(x, y)->name(); }

TEST(StageTest, EnterFrameReachesListenersInTreeOrderAndSurvivesAFailure) {
    auto stage = std::make_shared<Stage>(100, 100);
    stage->setName("stage");
    auto a = stage->addChild(spriteWithBox("a", 0, 0, 1, 1));
    auto a1 = a->addChild(spriteWithBox("a1", 0, 0, 1, 1));
    auto b = stage->addChild(spriteWithBox("b", 0, 0, 1, 1));
    auto silent = stage->addChild(spriteWithBox("silent", 0, 0, 1, 1));
    std::vector<std::string> log;
    bool fail = true;
    // Registered as b, a1, stage, a, which is not the tree order, so the expected log can only
    // come from walking the tree.
    for (DisplayObject* object : {static_cast<DisplayObject*>(b.get()), static_cast<DisplayObject*>(a1.get()),
                                  static_cast<DisplayObject*>(stage.get()), static_cast<DisplayObject*>(a.get())}) {
        object->addEventListener(Event::ENTER_FRAME, [&log, object](Event& e) {
            log.push_back(object->name() + (e.target() == object ? "" : "?"));
        });
    }
    // Runs after a1's logging listener, so "a1" is in the log before the throw. b comes later in
    // the tree, and its entry shows that the frame went on.
    a1->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        if (fail) throw std::runtime_error("frame failed");
    });
    // Removing an object during the frame does not stop its listener from being called
    // this frame; adding one does not call it before the next.
    bool firstFrame = true;
    a->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        // True on the first frame only; without this the second frame would remove b again and
        // give silent a second listener.
        if (!std::exchange(firstFrame, false)) return;
        stage->removeChild(b);
        silent->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("silent"); });
    });

    ErrorCapture errors;
    stage->dispatchEnterFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"stage", "a", "a1", "b"}));
    ASSERT_EQ(errors.messages().size(), 1u);
    EXPECT_TRUE(errors.contains("frame failed"));

    log.clear();
    fail = false;
    // b returns as the last child, behind silent, which is why "silent" now precedes it in the
    // log. Its listener stayed with the object while it was out of the tree.
    stage->addChild(b);
    stage->dispatchEnterFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"stage", "a", "a1", "silent", "b"}));
    EXPECT_EQ(errors.messages().size(), 1u);
}

TEST(StageTest, TouchTargetHonoursFlagsVisibilityAndMasks) {
    Stage stage(200, 200);
    stage.setName("stage");
    auto bottom = stage.addChild(spriteWithBox("bottom", 0, 0, 100, 100));
    auto top = stage.addChild(spriteWithBox("top", 50, 0, 50, 50));
    auto holder = stage.addChild(std::make_shared<Sprite>());
    holder->setName("holder");
    auto leaf = holder->addChild(std::make_shared<Shape>());
    leaf->graphics().beginFill(0);
    leaf->graphics().drawRect(150, 150, 20, 20);
    // Opaque white except for a clear 10 by 10 corner at the top left. With the picture at
    // 150,100, the point 165,115 falls on pixel 15,15 and hits, while 155,105 falls on the clear
    // pixel 5,5 and misses.
    auto data = std::make_shared<BitmapData>(20, 20, true, 0xFFFFFFFF);
    data->fillRect({0, 0, 10, 10}, 0);
    auto picture = holder->addChild(std::make_shared<Bitmap>(data));
    picture->setX(150);
    picture->setY(100);

    EXPECT_EQ(nameAt(stage, 75, 25), "top");
    EXPECT_EQ(nameAt(stage, 25, 25), "bottom");
    EXPECT_EQ(nameAt(stage, 150, 10), "stage");
    // Content that is not a container makes its container the target; a bitmap counts
    // where it is not transparent.
    EXPECT_EQ(nameAt(stage, 160, 160), "holder");
    EXPECT_EQ(nameAt(stage, 165, 115), "holder");
    EXPECT_EQ(nameAt(stage, 155, 105), "stage");

    top->setVisible(false);
    EXPECT_EQ(nameAt(stage, 75, 25), "bottom");
    top->setVisible(true);
    top->setMouseEnabled(false);  // its hits go to its parent
    // Unlike a hidden object, one with the mouse disabled still blocks what lies beneath it: the
    // hit goes to the stage, not to bottom.
    EXPECT_EQ(nameAt(stage, 75, 25), "stage");

    auto inner = top->addChild(spriteWithBox("inner", 50, 40, 10, 10));
    top->setMouseEnabled(true);
    EXPECT_EQ(nameAt(stage, 55, 45), "inner");
    top->setMouseChildren(false);  // the subtree's hits are its own
    EXPECT_EQ(nameAt(stage, 55, 45), "top");
    top->setMouseChildren(true);
    inner->setMouseEnabled(false);
    EXPECT_EQ(nameAt(stage, 55, 45), "top");

    // A mask clips the touchable area and is not touchable itself.
    auto mask = stage.addChild(spriteWithBox("mask", 0, 0, 60, 200));
    // The mask spans x 0 to 60. At 75 top is clipped away and bottom is hit; at 55 top remains.
    // The point 10,150 lies only in the mask, so the stage is the answer.
    top->setMask(mask);
    EXPECT_EQ(nameAt(stage, 75, 25), "bottom");
    EXPECT_EQ(nameAt(stage, 55, 45), "top");
    EXPECT_EQ(nameAt(stage, 10, 150), "stage");
}

TEST(StageTest, TouchesBubbleFromTheTargetToTheStage) {
    auto stage = std::make_shared<Stage>(200, 200);
    auto outer = stage->addChild(spriteWithBox("outer", 0, 0, 200, 200));
    outer->setX(10);
    auto inner = outer->addChild(spriteWithBox("inner", 0, 0, 20, 20));
    // Stage x 30 is 20 inside outer, which sits at 10, and 10 inside inner after halving for the
    // scale: hence inner@10 below.
    inner->setScaleX(2);
    std::vector<std::string> log;
    auto record = [&log](const std::string& who) {
        return [&log, who](Event& e) {
            auto& touch = static_cast<TouchEvent&>(e);
            const auto* target = dynamic_cast<DisplayObject*>(touch.target());
            // An entry reads listener:target@localX,finger, with "p" for the primary touch. The
            // local x belongs to the target, so it stays the same while the event bubbles.
            log.push_back(who + ":" + target->name() + "@" + std::to_string(static_cast<int>(touch.localX())) + "," +
                          std::to_string(touch.touchPointID()) + (touch.isPrimaryTouchPoint() ? "p" : ""));
        };
    };
    const std::pair<DisplayObject*, std::string> listeners[] = {
        {inner.get(), "inner"}, {outer.get(), "outer"}, {stage.get(), "stage"}};
    for (const auto& [object, name] : listeners) {
        object->addEventListener(TouchEvent::TOUCH_BEGIN, record(name));
        object->addEventListener(TouchEvent::TOUCH_END, record(name));
    }

    stage->dispatchTouch(TouchEvent::TOUCH_BEGIN, 7, 30, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"inner:inner@10,7p", "outer:inner@10,7p", "stage:inner@10,7p"}));

    log.clear();
    stage->dispatchTouch(TouchEvent::TOUCH_BEGIN, 8, 100, 100);  // a second finger
    EXPECT_EQ(log, (std::vector<std::string>{"outer:outer@90,8", "stage:outer@90,8"}));

    log.clear();
    // Added after outer's recording listener, so outer is still logged and only the stage goes
    // without the event.
    outer->addEventListener(TouchEvent::TOUCH_END, [](Event& e) { static_cast<TouchEvent&>(e).stopPropagation(); });
    stage->dispatchTouch(TouchEvent::TOUCH_END, 7, 30, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"inner:inner@10,7p", "outer:inner@10,7p"}));
}

TEST(StageTest, AFailingTouchListenerEndsOnlyThatTouch) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto sprite = stage->addChild(spriteWithBox("s", 0, 0, 100, 100));
    int stageHeard = 0;
    sprite->addEventListener(TouchEvent::TOUCH_TAP, [](Event&) { throw std::runtime_error("tap failed"); });
    stage->addEventListener(TouchEvent::TOUCH_TAP, [&](Event&) { ++stageHeard; });
    ErrorCapture errors;
    stage->dispatchTouch(TouchEvent::TOUCH_TAP, 1, 10, 10);
    EXPECT_EQ(stageHeard, 0);
    EXPECT_TRUE(errors.contains("tap failed"));
    stage->dispatchTouch(TouchEvent::TOUCH_TAP, 1, 10, 10);
    EXPECT_EQ(errors.messages().size(), 2u);

    // A listener that takes the target out of the tree does not break the bubbling.
    stage->dispatchTouch(TouchEvent::TOUCH_BEGIN, 2, 10, 10);
    sprite->removeAllEventListeners();
    // The stage must still hear this move although the sprite has left it by then. The count was 0
    // until here, because the failing tap listener kept both taps from the stage.
    sprite->addEventListener(TouchEvent::TOUCH_MOVE, [&](Event&) { stage->removeChild(sprite); });
    stage->addEventListener(TouchEvent::TOUCH_MOVE, [&](Event&) { ++stageHeard; });
    stage->dispatchTouch(TouchEvent::TOUCH_MOVE, 2, 10, 10);
    EXPECT_EQ(stageHeard, 1);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
