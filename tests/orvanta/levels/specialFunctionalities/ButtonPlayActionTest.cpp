/*
 * Sends touches to a drawn pad whose state runs ButtonPlayAction, and reads the pad's scale and
 * the recorded entity events. SetUp builds the entity and then measures the pad on the stage,
 * which gives the points for the touches. A scale of 1.11 shows that a press is held, and
 * LevelCompleted that it ended on the button. The last test builds a second scene whose clip is
 * not in the library.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/levels/entities/components/EntityViewComponent.h"
#include "orvanta/levels/specialFunctionalities/BehaviourScene.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Rectangle.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using test_support::entityRecord;
using test_support::stateRecord;

constexpr const char* COMPLETED = "0:Level:LevelCompleted";

class ButtonPlayActionTest : public test_support::BehaviourScene {
protected:
    // The base SetUp has to come first: it loads the pad and puts the root on the stage, and both
    // the build and the bounds depend on that.
    void SetUp() override {
        BehaviourScene::SetUp();
        build({entityRecord(
            "Play,200,200,0,Ready", "",
            {stateRecord("Ready", {{1, "Ready,0,,,ButtonPlayAction,"}, {4, showsPad()}}), stateRecord("Gone")})});
        const auto bounds = button().getBounds(&host.stage());
        onX = bounds.x + bounds.width / 2;
        onY = bounds.y + bounds.height / 2;
        // Three widths from the left edge is clear of the button even when it has grown: for a
        // width of 40 the right edge is at 40, or about 42 when scaled about its centre, and this
        // point is at 120.
        offX = bounds.x + bounds.width * 3;
    }
    // Valid only while the current state shows a picture, so not after a change to Gone.
    platform::display::DisplayObject& button() { return *entity(0).viewEntity().viewObject(); }

    double onX = 0;
    double onY = 0;
    double offX = 0;
};

TEST_F(ButtonPlayActionTest, APressGrowsTheButtonAndOnlyAReleaseOnItCompletesTheLevel) {
    host.touchBegin(1, onX, onY);
    EXPECT_DOUBLE_EQ(button().scaleX(), 1.11);
    EXPECT_DOUBLE_EQ(button().scaleY(), 1.11);
    host.touchEnd(1, offX, onY);
    EXPECT_DOUBLE_EQ(button().scaleX(), 1);
    EXPECT_TRUE(events.empty()) << "slid off before the release";

    host.touchBegin(2, offX, onY);
    host.touchEnd(2, onX, onY);
    EXPECT_DOUBLE_EQ(button().scaleX(), 1);
    EXPECT_TRUE(events.empty()) << "a press that starts off the button does nothing";

    host.touchBegin(3, onX, onY);
    host.touchEnd(3, onX, onY);
    EXPECT_EQ(events, std::vector<std::string>{COMPLETED});
    EXPECT_DOUBLE_EQ(button().scaleY(), 1);
}

TEST_F(ButtonPlayActionTest, AnotherFingersReleaseIsIgnoredAndTheLevelCompletesOnce) {
    host.touchBegin(1, onX, onY);
    host.touchBegin(2, offX, onY);
    host.touchEnd(2, onX, onY);
    EXPECT_DOUBLE_EQ(button().scaleX(), 1.11) << "the press of finger 1 goes on";
    EXPECT_TRUE(events.empty());
    host.touchEnd(1, onX, onY);
    // A complete press and release on the button after the level is done must add no second event.
    host.tap(onX, onY, 4);
    EXPECT_EQ(events, std::vector<std::string>{COMPLETED});
    EXPECT_DOUBLE_EQ(button().scaleX(), 1);
}

TEST_F(ButtonPlayActionTest, AfterItsStateEndsTheButtonHearsNoTouchAndIsLeftUnscaled) {
    host.touchBegin(1, onX, onY);
    // Taken before the change, because Gone shows no picture through which the scale could be read
    // afterwards.
    const auto pressed = entity(0).viewEntity().viewObject();
    entity(0).changeState("Gone");
    EXPECT_FALSE(entity(0).hasDynamicClass);
    EXPECT_DOUBLE_EQ(pressed->scaleX(), 1);
    host.touchEnd(1, onX, onY);
    host.tap(onX, onY, 2);
    EXPECT_EQ(events, std::vector<std::string>{"0:ChangeState:Gone"}) << "nothing but the change itself";
}

// The button is the room's way on: with its picture lost the entity shows nothing, and a
// plain stand-in named as the picture takes its place, does what the button does and
// goes with its state.
TEST_F(ButtonPlayActionTest, AButtonWhosePictureIsLostHasAStandInThatCompletesTheLevel) {
    // SetUp has already built the scene with the pad. It is disposed and its events dropped, so
    // that layer 11 and the event list hold only what the second scene produces.
    scene.controller->dispose();
    events.clear();
    build({entityRecord(
        "Play,600,300,0,Ready", "",
        {stateRecord("Ready", {{1, "Ready,0,,,ButtonPlayAction,"}, {4, "bh_lost,11,0"}}), stateRecord("Gone")})});
    ASSERT_FALSE(entity(0).viewEntity().hasView());
    const auto layer = root->layer(11);
    ASSERT_EQ(layer->numChildren(), 1);
    const auto standIn = layer->getChildAt(0);
    EXPECT_EQ(standIn->name(), "bh_lost");
    const auto bounds = standIn->getBounds(&host.stage());
    EXPECT_GT(bounds.width, 0);
    host.touchBegin(1, bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    EXPECT_DOUBLE_EQ(standIn->scaleX(), 1.11);
    host.touchEnd(1, bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    EXPECT_EQ(events, std::vector<std::string>{COMPLETED});

    entity(0).changeState("Gone");
    EXPECT_EQ(layer->numChildren(), 0);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
