#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/SdlHost.h"
#include "platform/host/TouchScript.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::Event;
using platform::display::Sprite;
using platform::display::TouchEvent;
using platform::host::HeadlessHost;
using platform::host::HostSettings;
using platform::host::SdlHost;
using platform::host::TouchScript;

// The offscreen driver draws through the system's GL stack, which SDL loads for the
// renderer and unloads when the host closes. Memory the GL driver keeps for its whole
// life is then left with no module to own it, and the leak checker counts it against
// this process. Every library loaded by then is kept loaded until the process ends, so
// that memory stays the driver's.
void keepLoadedLibraries() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const auto at = line.find('/');
        if (at == std::string::npos || line.find(".so", at) == std::string::npos) continue;
        dlopen(line.substr(at).c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

// A window without a display: the offscreen driver, or the dummy one where this SDL has
// no offscreen driver.
std::unique_ptr<SdlHost> openOffscreen(const HostSettings& settings, int width, int height) {
    std::string error;
    SdlHost::WindowOptions window;
    window.width = width;
    window.height = height;
    // The window's tests want no sound card (and none of its driver's complaints).
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (const char* driver : {"offscreen", "dummy"}) {
        setenv("SDL_VIDEODRIVER", driver, 1);
        if (auto host = SdlHost::open(settings, error, window)) {
            keepLoadedLibraries();
            return host;
        }
    }
    ADD_FAILURE() << error;
    return nullptr;
}

void pushMouse(Uint32 type, double windowX, double windowY) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = type;
    event.button.which = 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = static_cast<Sint32>(windowX);
    event.button.y = static_cast<Sint32>(windowY);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void pushMotion(double windowX, double windowY) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_MOUSEMOTION;
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = static_cast<Sint32>(windowX);
    event.motion.y = static_cast<Sint32>(windowY);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

std::shared_ptr<Sprite> button(double x, double y, double width, double height) {
    auto sprite = std::make_shared<Sprite>();
    sprite->graphics().beginFill(0x3366CC);
    sprite->graphics().drawRect(x, y, width, height);
    return sprite;
}

TEST(SdlHostTest, AClickReachesAButtonAsOneBeginAndOneEnd) {
    HostSettings settings;  // 1334 x 750, shown at half size
    auto host = openOffscreen(settings, 667, 375);
    ASSERT_NE(host, nullptr);
    auto target = host->stage().addChild(button(400, 200, 200, 100));
    std::vector<std::string> seen;
    for (const char* type :
         {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE, TouchEvent::TOUCH_END, TouchEvent::TOUCH_TAP}) {
        target->addEventListener(type, [&seen](Event& e) {
            auto& touch = static_cast<TouchEvent&>(e);
            seen.push_back(touch.type() + " " + std::to_string(touch.touchPointID()) + " " +
                           std::to_string(static_cast<int>(touch.stageX())) + "," +
                           std::to_string(static_cast<int>(touch.stageY())));
        });
    }

    pushMouse(SDL_MOUSEBUTTONDOWN, 250, 125);
    pushMotion(260, 130);
    pushMouse(SDL_MOUSEBUTTONUP, 260, 130);
    host->pumpEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"touchBegin 0 500,250", "touchMove 0 520,260", "touchEnd 0 520,260",
                                              "touchTap 0 520,260"}));

    // A release without its press, and moves with no button down, are no touches.
    seen.clear();
    pushMotion(255, 126);
    pushMouse(SDL_MOUSEBUTTONUP, 255, 126);
    host->pumpEvents();
    EXPECT_TRUE(seen.empty());
}

TEST(SdlHostTest, ATouchScriptPlaysInTheWindowInStagePixels) {
    HostSettings settings;  // 1334 x 750, shown at half size: the script's points are not the window's
    auto host = openOffscreen(settings, 667, 375);
    ASSERT_NE(host, nullptr);
    auto target = host->stage().addChild(button(400, 200, 200, 100));
    std::vector<std::string> seen;
    target->addEventListener(TouchEvent::TOUCH_TAP, [&seen](Event& e) {
        auto& touch = static_cast<TouchEvent&>(e);
        seen.push_back(std::to_string(static_cast<int>(touch.stageX())) + "," +
                       std::to_string(static_cast<int>(touch.stageY())));
    });
    std::string error;
    const auto script = TouchScript::parse("1 500 250 begin\n1 520 260 end\n2 10 10 begin\n2 10 10 end\n", error);
    ASSERT_TRUE(script) << error;
    for (int frame = 1; frame <= 2; ++frame) {
        host->tick();
        script->send(frame, host->touches());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"520,260"}));
}

TEST(SdlHostTest, TheWindowShowsTheFrameTheHeadlessHostDraws) {
    HostSettings settings;
    settings.width = 320;
    settings.height = 200;
    settings.backgroundColor = 0x204060;
    auto window = openOffscreen(settings, 480, 300);
    ASSERT_NE(window, nullptr);
    HeadlessHost headless(settings);
    for (auto* stage : {&window->stage(), &headless.stage()}) {
        auto box = stage->addChild(button(20, 30, 100, 60));
        box->addEventListener(Event::ENTER_FRAME, [raw = box.get()](Event&) { raw->setX(raw->x() + 3); });
    }
    window->tick(5);
    headless.tick(5);
    ASSERT_EQ(window->frameCount(), 5);
    const auto& a = window->frame();
    const auto& b = headless.frame();
    EXPECT_EQ(std::memcmp(a.data(), b.data(), static_cast<std::size_t>(a.stride()) * a.height()), 0);
    EXPECT_GE(platform::core::Clock::getTimer(), 0);
}

// The window's loop asks between frames whether the program is over, and ends then, long
// before the frames it may run.
TEST(SdlHostTest, TheWindowRunsUntilTheProgramIsOver) {
    HostSettings settings;
    settings.width = 320;
    settings.height = 200;
    auto host = openOffscreen(settings, 320, 200);
    ASSERT_NE(host, nullptr);
    host->run(120, [&host] { return host->frameCount() >= 3; });
    EXPECT_GE(host->frameCount(), 3);
    EXPECT_LT(host->frameCount(), 120);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
