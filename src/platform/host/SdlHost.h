#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/host/FramePacer.h"
#include "platform/host/HostSettings.h"
#include "platform/host/HostStage.h"
#include "platform/host/Letterbox.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace platform::display {
class BitmapData;
class Renderer;
class Stage;
}  // namespace platform::display

namespace platform::host {

class SdlAudioOutput;
class StageLoop;
class TouchTracker;

// The stage in a desktop window. The picture is the device's full screen, scaled to fit
// the (resizable) window with its aspect kept. The mouse is one finger (touch id 0);
// fingers of a touch screen are touches of their own, numbered from 1. Frames run at the
// fixed frame rate on the real clock, whatever the monitor's refresh, through the same
// stage loop as the headless host, and each frame is uploaded to one streaming texture.
// Sound plays through SDL's audio device; without one the clock drives the mixer as in
// the headless host, and a notice says once that the run plays without sound. What SDL,
// ALSA and Wayland would print themselves goes to the error hook as details. While it is
// open, a MessageBox is the system's message box over its window.
class SdlHost {
public:
    struct WindowOptions {
        std::string title = "pelagrin";
        // 0: a size that fits the screen, with the device's aspect.
        int width = 0;
        int height = 0;
    };

    // Null, with the reason in `error`, when no display can be opened: the caller goes on
    // headless. Only a display the environment names is tried (see VideoDriverChoice).
    static std::unique_ptr<SdlHost> open(const HostSettings& settings, std::string& error, const WindowOptions& window);
    static std::unique_ptr<SdlHost> open(const HostSettings& settings, std::string& error);
    // Until a window opens, a MessageBox is the system's message box on its own: a run
    // stopped before its window, started from a desktop, has no terminal to be read in.
    static void showMessagesWithoutAWindow();
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    display::Stage& stage() { return *world_.stage; }
    const std::shared_ptr<display::Stage>& stagePtr() const { return world_.stage; }
    const HostSettings& settings() const { return settings_; }

    // Runs until the window is closed, until maxFrames frames ran (0: no limit), or until
    // `over`, asked between frames, says the program is over.
    void run(std::int64_t maxFrames = 0, const std::function<bool()>& over = {});
    // Handles every pending window and input event.
    void pumpEvents();
    // Runs frames now, on the real clock, and shows the last one.
    void tick(int frames = 1);
    void present();
    // Takes the window off the screen (the program's stop, which may still wait a while).
    void hide();

    std::int64_t frameCount() const;
    // What the window's fingers (or a script played in it) go through.
    TouchTracker& touches() { return *world_.touches; }
    const display::BitmapData& frame() const { return *world_.frame; }
    bool quitRequested() const { return quit_; }
    // Where the picture lies in the window now.
    Letterbox letterbox() const;

private:
    SdlHost(const HostSettings& settings, SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture);

    void handleEvent(const SDL_Event& event);
    void fingerEvent(const SDL_Event& event);
    void updateClock();
    int touchIdOf(std::int64_t device, std::int64_t finger, bool allocate);

    HostSettings settings_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    HostStage world_;
    FramePacer pacer_;
    // Null when no device plays sound.
    std::unique_ptr<SdlAudioOutput> audio_;
    std::chrono::steady_clock::time_point started_;
    bool mouseDown_ = false;
    bool quit_ = false;
    // SDL's finger ids (touch device and finger) to the stage's touch ids.
    std::map<std::pair<std::int64_t, std::int64_t>, int> fingers_;
};

}  // namespace platform::host
