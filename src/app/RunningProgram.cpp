/*
 * Passes stage and touch requests to whichever host the run has, and sends both an explicit stop
 * and destruction through one guarded shutdown.
 */
#include "app/RunningProgram.h"

#include <utility>

#include "app/ProgramSetup.h"
#include "app/shell/Pelagrin.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/SdlHost.h"

namespace app {

RunningProgram::RunningProgram(std::unique_ptr<platform::host::SdlHost> window,
                               std::unique_ptr<platform::host::HeadlessHost> headless,
                               std::shared_ptr<shell::Pelagrin> application)
    : window_(std::move(window)), headless_(std::move(headless)), application_(std::move(application)) {}

// The members go after this body, in reverse order of declaration: the application's pointer
// first, then the hosts.
RunningProgram::~RunningProgram() { stop(); }

platform::display::Stage& RunningProgram::stage() const { return window_ ? window_->stage() : headless_->stage(); }

platform::host::TouchTracker& RunningProgram::touches() const {
    return window_ ? window_->touches() : headless_->touches();
}

void RunningProgram::stop() {
    if (stopped_) return;
    // Set before the work, so the destructor's call after an explicit stop cannot dispose the game
    // state twice.
    stopped_ = true;
    // The player sees the game end at once; the stop may still wait for the disk.
    if (window_) window_->hide();
    ProgramSetup::stopApplication(application_);
}

}  // namespace app
