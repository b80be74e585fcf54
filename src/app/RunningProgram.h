#pragma once

#include <memory>

namespace app::shell {
class Pelagrin;
}
namespace platform::display {
class Stage;
}
namespace platform::host {
class HeadlessHost;
class SdlHost;
class TouchTracker;
}  // namespace platform::host

namespace app {

// The game from a start that went through to its stop: the host it runs on (a window or
// the headless host) and the application on that host's stage. The stop comes before
// the host goes, so that the game's objects leave the stage they were shown on.
class RunningProgram {
public:
    // One of the hosts, and the application already on its stage.
    RunningProgram(std::unique_ptr<platform::host::SdlHost> window,
                   std::unique_ptr<platform::host::HeadlessHost> headless,
                   std::shared_ptr<shell::Pelagrin> application);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Null when the run is headless.
    platform::host::SdlHost* window() const { return window_.get(); }
    // Null when the run is in a window.
    platform::host::HeadlessHost* headless() const { return headless_.get(); }
    platform::display::Stage& stage() const;
    platform::host::TouchTracker& touches() const;
    const std::shared_ptr<shell::Pelagrin>& application() const { return application_; }

    // Hides the window, ends the running state, which lets go of what it holds, closes
    // the progress database, waits a bounded while for the disk to keep what the run
    // saved and lets go of the storage folder. Once; later calls do nothing.
    void stop();

private:
    std::unique_ptr<platform::host::SdlHost> window_;
    std::unique_ptr<platform::host::HeadlessHost> headless_;
    std::shared_ptr<shell::Pelagrin> application_;
    bool stopped_ = false;
};

}  // namespace app
