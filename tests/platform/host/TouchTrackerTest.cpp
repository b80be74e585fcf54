#include <cstddef>
#include <memory>
#include <new>

#include <gtest/gtest.h>

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/host/HeadlessHost.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::Event;
using platform::display::Sprite;
using platform::display::TouchEvent;
using platform::host::HeadlessHost;

// Builds every sprite in one fixed piece of memory, so that an object made after the
// previous one was freed lands at exactly the same address, as an allocator may do.
class OneAddressSprites {
public:
    std::shared_ptr<Sprite> make() {
        auto* sprite = new (storage_) Sprite();
        sprite->graphics().beginFill(0x00FF00);
        sprite->graphics().drawRect(0, 0, 100, 100);
        return std::shared_ptr<Sprite>(sprite, [](Sprite* s) { s->~Sprite(); });
    }

private:
    alignas(Sprite) std::byte storage_[sizeof(Sprite)];
};

// The host's TouchTracker turns the touches it is given into the stage's taps.
class TouchTrackerTest : public ::testing::Test {
protected:
    TouchTrackerTest() {
        host.stage().addEventListener(TouchEvent::TOUCH_TAP, [this](Event&) { ++taps; });
    }

    OneAddressSprites sprites;  // outlives the host, which may still hold a sprite
    HeadlessHost host;
    int taps = 0;
};

TEST_F(TouchTrackerTest, ATouchThatBeganOnAFreedObjectIsNoTapOnANewObjectAtItsAddress) {
    auto first = sprites.make();
    const Sprite* firstAddress = first.get();
    host.stage().addChild(first);
    host.touchBegin(0, 50, 50);
    host.stage().removeChild(first);
    first.reset();

    auto second = sprites.make();
    host.stage().addChild(second);
    ASSERT_EQ(second.get(), firstAddress);
    host.touchEnd(0, 50, 50);
    EXPECT_EQ(taps, 0);

    host.tap(50, 50);  // the new object itself is tapped as usual
    EXPECT_EQ(taps, 1);
    host.stage().removeChild(second);
}

// The tap belongs to where the finger lifted: what the end's own listeners do to the tree
// (cover the object, take it away) does not count, but an object no longer on the stage
// hears no tap.
TEST_F(TouchTrackerTest, TheTapIsDecidedWhereTheFingerLifted) {
    auto button = std::make_shared<Sprite>();
    button->graphics().beginFill(0x00FF00);
    button->graphics().drawRect(0, 0, 100, 100);
    auto cover = std::make_shared<Sprite>();
    cover->graphics().beginFill(0xFF0000);
    cover->graphics().drawRect(0, 0, 100, 100);
    host.stage().addChild(button);
    int buttonTaps = 0;
    button->addEventListener(TouchEvent::TOUCH_TAP, [&buttonTaps](Event&) { ++buttonTaps; });

    const auto covering =
        button->addEventListener(TouchEvent::TOUCH_END, [&](Event&) { host.stage().addChild(cover); });
    host.tap(50, 50);
    EXPECT_EQ(buttonTaps, 1) << "covered by the end's listener";
    host.stage().removeChild(cover.get());
    button->removeEventListener(TouchEvent::TOUCH_END, covering);

    button->addEventListener(TouchEvent::TOUCH_END, [&](Event&) { host.stage().removeChild(button.get()); });
    host.tap(50, 50);
    EXPECT_EQ(buttonTaps, 1) << "taken off the stage by the end's listener";
    EXPECT_EQ(taps, 1);
}

TEST_F(TouchTrackerTest, ATouchBeganAndEndedOnTheBareStageIsATap) {
    host.tap(10, 10);
    EXPECT_EQ(taps, 1);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
