#include "platform/host/SdlHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "platform/core/BackgroundJobs.h"
#include "platform/core/Clock.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/core/Random.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/host/LibraryMessages.h"
#include "platform/host/MessageBox.h"
#include "platform/host/SdlAudioOutput.h"
#include "platform/host/StageLoop.h"
#include "platform/host/TouchTracker.h"
#include "platform/host/VideoDriverChoice.h"
#include "platform/io/SystemBrowser.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/NetStream.h"

namespace platform::host {
namespace {

// A window that shows the whole device at a comfortable size on the screen it opens on.
void initialWindowSize(const HostSettings& settings, const SdlHost::WindowOptions& options, int& width, int& height) {
    if (options.width > 0 && options.height > 0) {
        width = options.width;
        height = options.height;
        return;
    }
    SDL_Rect usable{0, 0, 1280, 720};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) usable = {0, 0, 1280, 720};
    const double fit = std::min({0.85 * usable.w / settings.width, 0.85 * usable.h / settings.height, 1.0});
    width = std::max(1, static_cast<int>(std::lround(settings.width * fit)));
    height = std::max(1, static_cast<int>(std::lround(settings.height * fit)));
}

}  // namespace

std::unique_ptr<SdlHost> SdlHost::open(const HostSettings& settings, std::string& error, const WindowOptions& window) {
    std::string noDisplay;
    const std::optional<std::string> drivers = VideoDriverChoice::drivers(std::getenv, noDisplay);
    if (!drivers) {
        error = "no display: " + noDisplay;
        return nullptr;
    }
    LibraryMessages::capture();
    // What SDL and the libraries under it said while it failed, for a verbose run.
    const auto fail = [&error](std::string why) -> std::unique_ptr<SdlHost> {
        error = std::move(why);
        LibraryMessages::deliver();
        return nullptr;
    };
    // Set in the environment, the user's own choice stands over this one.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers->c_str());
    // One press is one touch: no mouse events made from fingers, no touches from the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // SDL's own handlers would make SIGINT and SIGTERM a window close, which the program
    // could not tell from the player's: it takes them itself (StopSignals).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The frame's words are ARGB: the GLES2 renderer uploads them as they are and swaps the
    // channels in its shader, where desktop GL may have the driver convert every pixel (a
    // software driver does: twice the upload). SDL tries the others where it is missing;
    // the environment's SDL_RENDER_DRIVER still chooses.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no display: ") + SDL_GetError());
    int width = 0;
    int height = 0;
    initialWindowSize(settings, window, width, height);
    SDL_Window* sdlWindow = SDL_CreateWindow(window.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = sdlWindow != nullptr ? SDL_CreateRenderer(sdlWindow, -1, 0) : nullptr;
    if (sdlWindow != nullptr && renderer == nullptr)
        renderer = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_SOFTWARE);
    SDL_Texture* texture = renderer != nullptr
                               ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                                   settings.width, settings.height)
                               : nullptr;
    if (texture == nullptr) {
        std::string why = std::string("no window: ") + SDL_GetError();
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (sdlWindow != nullptr) SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(std::move(why));
    }
    return std::unique_ptr<SdlHost>(new SdlHost(settings, sdlWindow, renderer, texture));
}

std::unique_ptr<SdlHost> SdlHost::open(const HostSettings& settings, std::string& error) {
    return open(settings, error, WindowOptions{});
}

void SdlHost::showMessagesWithoutAWindow() {
    MessageBox::setShower([](const MessageBox::Message& message) {
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, message.title.c_str(), message.text.c_str(), nullptr) != 0) {
            core::ErrorHook::report(std::string("message box: ") + SDL_GetError());
        }
    });
}

SdlHost::SdlHost(const HostSettings& settings, SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture)
    : settings_(settings),
      window_(window),
      renderer_(renderer),
      texture_(texture),
      world_(settings_),
      pacer_(std::max(1, settings.frameRate)),
      started_(std::chrono::steady_clock::now()) {
    settings_.frameRate = std::max(1, settings_.frameRate);
    // Real time: a frame never waits for a decoding job.
    core::BackgroundJobs::main().setDelivery(core::BackgroundJobs::Delivery::WhenFinished);
    std::string audioError;
    audio_ = SdlAudioOutput::open(media::AudioEngine::main().mixer(), audioError);
    media::AudioEngine::main().setDeviceDriven(audio_ != nullptr);
    LibraryMessages::deliver();
    if (!audio_) core::ErrorHook::notice(audioError + "; playing without sound");
    // On the real clock a frame never waits for the video's decoder.
    media::NetStream::setExactFrames(false);
    // Only plain https addresses get this far (SystemBrowser checks them); no shell.
    io::SystemBrowser::setOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) platform::core::ErrorHook::report(std::string("browser: ") + SDL_GetError());
    });
    MessageBox::setShower([window](const MessageBox::Message& message) {
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, message.title.c_str(), message.text.c_str(), window) != 0) {
            core::ErrorHook::report(std::string("message box: ") + SDL_GetError());
        }
    });
    present();
}

SdlHost::~SdlHost() {
    // The device's thread leaves the mixer before anything else goes.
    audio_.reset();
    media::AudioEngine::main().setDeviceDriven(false);
    media::NetStream::setExactFrames(true);
    io::SystemBrowser::setOpener(nullptr);
    MessageBox::setShower(nullptr);
    // The game's objects go before the window they were shown in.
    world_.stage->removeChildren();
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last user of SDL also releases what SDL keeps for the whole process (hints,
    // the event queue's memory).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlHost::run(std::int64_t maxFrames, const std::function<bool()>& over) {
    auto last = std::chrono::steady_clock::now();
    while (!quit_ && (maxFrames <= 0 || frameCount() < maxFrames) && !(over && over())) {
        pumpEvents();
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
        const int due = pacer_.advance(elapsed);
        if (due > 0) {
            tick(due);
        } else {
            // Sleeping a little short of the frame keeps the pacing on time.
            const double wait = pacer_.millisecondsToNextFrame();
            if (wait >= 2) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait - 1));
        }
    }
}

void SdlHost::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handleEvent(event);
}

void SdlHost::tick(int frames) {
    LibraryMessages::deliver();
    for (int i = 0; i < frames; ++i) {
        updateClock();
        world_.loop->tick();
    }
    present();
}

std::int64_t SdlHost::frameCount() const { return world_.loop->frameCount(); }

void SdlHost::updateClock() {
    core::Clock::set(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_).count());
    media::AudioEngine::main().advanceTo(core::Clock::getTimer());
}

void SdlHost::present() {
    SDL_UpdateTexture(texture_, nullptr, world_.frame->data(), world_.frame->stride());
    const Letterbox box = letterbox();
    const SDL_Rect dest{box.x(), box.y(), box.width(), box.height()};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    SDL_RenderPresent(renderer_);
}

void SdlHost::hide() { SDL_HideWindow(window_); }

Letterbox SdlHost::letterbox() const {
    int windowWidth = 0;
    int windowHeight = 0;
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) {
        outputWidth = windowWidth;
        outputHeight = windowHeight;
    }
    return Letterbox(settings_.width, settings_.height, windowWidth, windowHeight, outputWidth, outputHeight);
}

void SdlHost::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_MOUSEBUTTONDOWN: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
            const auto point = letterbox().toStage(event.button.x, event.button.y);
            // A press on a bar beside the picture touches nothing.
            if (!point.inside) break;
            mouseDown_ = true;
            world_.touches->begin(0, point.x, point.y);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (!mouseDown_ || event.motion.which == SDL_TOUCH_MOUSEID) break;
            const auto point = letterbox().toStage(event.motion.x, event.motion.y);
            world_.touches->move(0, point.x, point.y);
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            if (!mouseDown_ || event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = false;
            const auto point = letterbox().toStage(event.button.x, event.button.y);
            world_.touches->end(0, point.x, point.y);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: fingerEvent(event); break;
        case SDL_WINDOWEVENT:
            // A window that loses the focus may never see the release: the finger lifts here.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                mouseDown_ = false;
                int x = 0;
                int y = 0;
                SDL_GetMouseState(&x, &y);
                const auto point = letterbox().toStage(x, y);
                world_.touches->end(0, point.x, point.y);
            }
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                present();
            }
            break;
        default: break;
    }
}

void SdlHost::fingerEvent(const SDL_Event& event) {
    const auto& finger = event.tfinger;
    const int id = touchIdOf(finger.touchId, finger.fingerId, event.type == SDL_FINGERDOWN);
    if (id < 0) return;
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    // Finger positions are fractions of the window.
    const auto point = letterbox().toStage(finger.x * windowWidth, finger.y * windowHeight);
    if (event.type == SDL_FINGERDOWN) {
        if (!point.inside) {
            fingers_.erase({finger.touchId, finger.fingerId});
            return;
        }
        world_.touches->begin(id, point.x, point.y);
    } else if (event.type == SDL_FINGERMOTION) {
        world_.touches->move(id, point.x, point.y);
    } else {
        fingers_.erase({finger.touchId, finger.fingerId});
        world_.touches->end(id, point.x, point.y);
    }
}

int SdlHost::touchIdOf(std::int64_t device, std::int64_t finger, bool allocate) {
    const auto key = std::make_pair(device, finger);
    const auto found = fingers_.find(key);
    if (found != fingers_.end()) return found->second;
    if (!allocate) return -1;
    // The lowest number no finger holds, from 1 up (0 is the mouse).
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& entry) { return entry.second == id; })) ++id;
    fingers_.emplace(key, id);
    return id;
}

}  // namespace platform::host
