/*
 * Drives a host without a window through its ticks and checks what a game would notice: the order
 * of work within a tick, the virtual clock, touches, error reports and the finished pixels. Game
 * code is played by listeners on the host's stage and by jobs posted to the shared event queue or
 * worker pool. The clock, the queue and the random source are reached through static calls rather
 * than through the host, so each test creates its host before using them. Pixels are compared as
 * ARGB, so an opaque red fill of 0xFF0000 reads back as 0xFFFF0000.
 */
#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/core/Random.h"
#include "platform/core/WorkerPool.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/PngCodec.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::Clock;
using platform::core::ErrorCapture;
using platform::core::Event;
using platform::core::EventQueue;
using platform::core::WorkerPool;
using platform::display::Sprite;
using platform::display::TouchEvent;
using platform::host::HeadlessHost;
using platform::host::HostSettings;

TEST(HeadlessHostTest, ATickDeliversQueuedResultsThenTheFrameThenThePicture) {
    HeadlessHost host;
    std::vector<std::string> order;
    auto box = std::make_shared<Sprite>();
    host.stage().addChild(box);
    host.stage().addEventListener(Event::ENTER_FRAME, [&](Event&) {
        order.push_back("enterFrame");
        // Drawn in this tick's picture only if rendering comes after the frame.
        box->graphics().clear();
        box->graphics().beginFill(0xFF0000);
        box->graphics().drawRect(0, 0, 10, 10);
    });
    // Posting only queues the call; it runs inside the tick, ahead of the frame event.
    EventQueue::main().post([&] { order.push_back("result"); });
    EXPECT_TRUE(order.empty());

    host.tick();
    EXPECT_EQ(order, (std::vector<std::string>{"result", "enterFrame"}));
    EXPECT_EQ(host.frame().getPixel32(5, 5), 0xFFFF0000u);
}

// A frame run undrawn moves everything but the picture: the clock and the frame count
// move, and the next drawn frame shows the stage as it stands then.
TEST(HeadlessHostTest, AnUndrawnFrameRunsTheFrameAndKeepsTheLastPicture) {
    HeadlessHost host;
    auto box = std::make_shared<Sprite>();
    host.stage().addChild(box);
    int frames = 0;
    // Read by reference on each frame, so changing it between ticks tells which frame a picture
    // shows.
    std::uint32_t colour = 0xFF0000;
    host.stage().addEventListener(Event::ENTER_FRAME, [&](Event&) {
        ++frames;
        box->graphics().clear();
        box->graphics().beginFill(colour);
        box->graphics().drawRect(0, 0, 10, 10);
    });
    host.tick();
    ASSERT_EQ(host.frame().getPixel32(5, 5), 0xFFFF0000u);

    colour = 0x0000FF;
    host.tickUndrawn();
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(host.frameCount(), 2);
    // Two frames at sixty a second are 33.3 ms, read as whole milliseconds.
    EXPECT_EQ(Clock::getTimer(), 33);
    // Still red, though the listener has already filled the box blue: the drawing commands changed
    // but were not rendered.
    EXPECT_EQ(host.frame().getPixel32(5, 5), 0xFFFF0000u);

    colour = 0x00FF00;
    host.tick();
    EXPECT_EQ(host.frame().getPixel32(5, 5), 0xFF00FF00u);
}

// With drawWhenRead a tick leaves its picture for the first read to draw: the read
// shows the stage as it stands then, and a second read of the same frame draws nothing.
TEST(HeadlessHostTest, AFrameDrawnWhenReadIsDrawnAtItsFirstReadOnly) {
    HeadlessHost host{HostSettings{.drawWhenRead = true}};
    auto box = std::make_shared<Sprite>();
    host.stage().addChild(box);
    const auto fill = [&](std::uint32_t colour) {
        box->graphics().clear();
        box->graphics().beginFill(colour);
        box->graphics().drawRect(0, 0, 10, 10);
    };
    // Called from the test and not from a frame listener, so the box can change between a tick and
    // the read that follows it.
    fill(0xFF0000);
    host.tick(3);
    EXPECT_EQ(host.frameCount(), 3);
    // None of the three pictures was asked for, so none was drawn.
    EXPECT_EQ(host.framesDrawn(), 0);
    fill(0x0000FF);  // after the tick, before the read
    EXPECT_EQ(host.frame().getPixel32(5, 5), 0xFF0000FFu);
    fill(0x00FF00);
    EXPECT_EQ(host.frame().getPixel32(5, 5), 0xFF0000FFu);
    EXPECT_EQ(host.framesDrawn(), 1);

    // A new tick makes the drawn picture out of date. Saving counts as a read too: the file holds
    // the yellow filled in after the tick.
    host.tick();
    fill(0xFFFF00);
    const auto saved = test_support::scratchFolder("drawn-when-read") / "frame.png";
    ASSERT_TRUE(host.saveFrame(saved));
    const auto written = platform::io::PngCodec::readFile(saved);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->at(5, 5), 0xFFFFFF00u);
}

TEST(HeadlessHostTest, TheVirtualClockMovesBySixtyFramesASecond) {
    HeadlessHost host;
    EXPECT_EQ(Clock::getTimer(), 0);
    host.tick();
    EXPECT_EQ(Clock::getTimer(), 16);
    // One tick reads 16, yet sixty make exactly 1000: the fraction of each frame is carried over.
    // Adding 16 each time would give only 960.
    host.tick(59);
    EXPECT_EQ(Clock::getTimer(), 1000);
    host.advanceTime(250);
    EXPECT_EQ(Clock::getTimer(), 1250);
    host.tick(60);
    EXPECT_EQ(Clock::getTimer(), 2250);
}

TEST(HeadlessHostTest, TimedResultsArriveOnTheFirstTickAtOrAfterTheirTime) {
    HeadlessHost host;
    int fired = 0;
    // Due at 100 ms of virtual time, so no real waiting is involved. Two more ticks are allowed
    // for the delivery, and a count of 1 also shows that the call is not repeated.
    EventQueue::main().post([&] { ++fired; }, 100);
    host.tick(6);  // 96 ms: not yet when the sixth tick began
    EXPECT_EQ(fired, 0);
    host.tick(2);
    EXPECT_EQ(fired, 1);
}

TEST(HeadlessHostTest, TouchesBecomeStageEventsAndATapNeedsTheSameTarget) {
    HeadlessHost host;
    auto button = std::make_shared<Sprite>();
    button->graphics().beginFill(0x00FF00);
    button->graphics().drawRect(100, 100, 50, 50);
    host.stage().addChild(button);

    std::vector<std::string> seen;
    for (const char* type :
         {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE, TouchEvent::TOUCH_END, TouchEvent::TOUCH_TAP}) {
        // Listening on the stage is enough, since touches on the button bubble up to it.
        host.stage().addEventListener(type, [&seen](Event& e) {
            auto& touch = static_cast<TouchEvent&>(e);
            seen.push_back(e.type() + "@" + std::to_string(touch.touchPointID()));
        });
    }
    host.tap(120, 120, 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"touchBegin@3", "touchEnd@3", "touchTap@3"}));

    seen.clear();
    host.touchBegin(0, 120, 120);
    host.touchBegin(0, 125, 125);  // the same finger cannot go down twice
    host.touchMove(0, 300, 300);
    // The touch began on the button and ends where only the stage is, so the targets differ and no
    // tap follows.
    host.touchEnd(0, 300, 300);  // released off the button: no tap
    host.touchEnd(0, 300, 300);  // not down any more
    EXPECT_EQ(seen, (std::vector<std::string>{"touchBegin@0", "touchMove@0", "touchEnd@0"}));
}

TEST(HeadlessHostTest, AFailingFrameIsReportedAndTheNextFrameRuns) {
    ErrorCapture capture;
    HeadlessHost host;
    int frames = 0;
    host.stage().addEventListener(Event::ENTER_FRAME, [&](Event&) {
        // Counts before throwing, so the failed frame is one of the three. The single message
        // shows that the later frames ran without an error.
        if (++frames == 1) throw std::runtime_error("first frame fails");
    });
    host.tick(3);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(capture.messages(), (std::vector<std::string>{"Error: Error first frame fails"}));
}

TEST(HeadlessHostTest, AWorkerJobThatFailsIsReportedAtATickAndTheRunGoesOn) {
    ErrorCapture capture;
    HeadlessHost host;
    WorkerPool::shared().submit([] { throw std::runtime_error("no pixels"); });
    // The job runs on a real thread that the virtual clock does not drive, hence the real sleep.
    // The bound of 5000 rounds turns a lost report into a failed test instead of an endless loop.
    for (int i = 0; i < 5000 && capture.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        host.tick();
    }
    EXPECT_EQ(capture.messages(), (std::vector<std::string>{"Error: Error no pixels"}));
}

TEST(HeadlessHostTest, StartingAHostMakesRunsRepeatable) {
    // The host must come first: creating it seeds the random source and sets the clock back. Each
    // host is gone before the next run creates its own.
    const auto run = [] {
        HeadlessHost host(HostSettings{.width = 64, .height = 48, .seed = 7});
        std::vector<double> draws{platform::core::Random::next(), platform::core::Random::next()};
        host.tick(10);
        return std::make_pair(draws, Clock::getTimer());
    };
    EXPECT_EQ(run(), run());
}

// The frames a host shows are the same, byte for byte, however many threads draw them,
// and a frame the game changes between ticks is drawn afresh on every one.
TEST(HeadlessHostTest, FramesAreTheSameOnAnyNumberOfDrawingThreads) {
    const auto run = [](int threads) {
        HeadlessHost host(
            HostSettings{.width = 200, .height = 150, .backgroundColor = 0x204060, .renderThreads = threads});
        EXPECT_EQ(host.renderThreads(), threads);
        EXPECT_EQ(platform::display::BitmapData::largeDrawThreads(), threads) << "images the game makes too";
        auto art = std::make_shared<platform::display::BitmapData>(40, 30, true, 0x80FF8040);
        auto sprite = host.stage().addChild(std::make_shared<Sprite>());
        sprite->graphics().beginFill(0x40FF40, 0.7);
        sprite->graphics().drawCircle(0, 0, 35);
        for (int i = 0; i < 6; ++i) {
            auto bitmap = sprite->addChild(
                std::make_shared<platform::display::Bitmap>(art, platform::display::PixelSnapping::Auto, true));
            bitmap->setRotation(i * 60);
        }
        std::vector<std::vector<std::uint32_t>> frames;
        for (int frame = 0; frame < 5; ++frame) {
            // Fractional positions and a new angle in every frame: x goes 40, 63.5, 87 and so on.
            // The edges of the half-transparent art thus fall differently on the pixel grid each
            // time.
            sprite->setX(40 + frame * 23.5);
            sprite->setY(30 + frame * 17.25);
            sprite->setRotation(frame * 13);
            host.tick();
            const auto& picture = host.frame();
            // Copies the pixels, because the next tick draws a new picture and the host does not
            // outlive this function.
            frames.emplace_back(picture.data(), picture.data() + picture.width() * picture.height());
        }
        host.stage().removeChildren();
        return frames;
    };
    const auto expected = run(1);
    // Guards the comparison below: had the sprite not moved, equal frames would prove little.
    EXPECT_NE(expected.front(), expected.back());
    // Compared as a plain condition, so a failure names the thread count instead of printing pixel
    // values.
    for (const int threads : {2, 3, 8}) EXPECT_TRUE(run(threads) == expected) << threads << " threads";
    EXPECT_EQ(platform::display::BitmapData::largeDrawThreads(), 1) << "a host gone leaves no threads behind";
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
