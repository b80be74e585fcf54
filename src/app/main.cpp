#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/FrameStats.h"
#include "app/ProgramSetup.h"
#include "app/ProgramStart.h"
#include "app/RunningProgram.h"
#include "app/StandardErrorSink.h"
#include "app/demo/DemoTour.h"
#include "app/demo/StageTargets.h"
#include "app/shell/Pelagrin.h"
#include "orvanta/data/DamageNotice.h"
#include "platform/core/ErrorHook.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/SdlHost.h"
#include "platform/host/StopSignals.h"
#include "platform/host/TouchScript.h"

namespace {

// A headless run is read by scripts and CI: one that told the player the game, or a scene
// of it, cannot be played says so in its status too. A window plays on as the player sees,
// unless no screen is left to show.
constexpr int UNPLAYABLE_STATUS = 3;

std::string frameFileName(std::int64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05lld.png", static_cast<long long>(frame));
    return name;
}

int runHeadless(app::RunningProgram& program, const app::CommandLine& options,
                const std::optional<platform::host::TouchScript>& touches) {
    using platform::core::ErrorHook;
    using platform::host::StopSignals;
    // Checked and made by the start.
    const std::filesystem::path shotFolder = app::ProgramSetup::screenshotFolder(options);
    const bool shots = !shotFolder.empty();
    platform::host::HeadlessHost& host = *program.headless();
    const auto& application = program.application();

    auto tour = app::demo::DemoTour::harbour();
    app::demo::StageTargets targets(host.stage());
    app::FrameStats stats(host.settings().frameRate);
    // Counted wider than a frame number: the loop ends past the largest one --frames takes.
    for (std::int64_t frame = 1; frame <= options.frames && StopSignals::caught() == 0; ++frame) {
        const bool wanted = shots && (options.shots.empty() ? frame % options.every == 0 || frame == options.frames
                                                            : std::find(options.shots.begin(), options.shots.end(),
                                                                        frame) != options.shots.end());
        stats.begin();
        // Only the pictures that are kept are drawn: drawing is most of a frame's time and
        // changes nothing else. Timing the frames means drawing every one.
        if (wanted || options.stats) {
            host.tick();
        } else {
            host.tickUndrawn();
        }
        if (touches) {
            touches->send(static_cast<int>(frame), host, &targets);
        } else {
            tour.step(*application, host);
        }
        stats.end();
        if (wanted) {
            const auto path = shotFolder / frameFileName(frame);
            // A run asked for its pictures: one that cannot keep them has failed.
            if (!host.saveFrame(path)) {
                ErrorHook::notice("--screenshot: could not write " + path.string());
                program.stop();
                return 2;
            }
        }
        // The lines that say why were told; nothing is left to play.
        if (application->hasNoScreenLeft()) break;
    }
    program.stop();
    // A run cut short has no whole run's figures to give.
    if (const int signal = StopSignals::caught()) return StopSignals::exitStatus(signal);
    if (options.stats) std::printf("frame time budget fraction: %.3f\n", stats.budgetFraction());
    const bool unplayable = orvanta::data::DamageNotice::toldUnplayable() || application->hasNoScreenLeft();
    return unplayable ? UNPLAYABLE_STATUS : 0;
}

int runWindow(app::RunningProgram& program, const app::CommandLine& options) {
    using platform::host::StopSignals;
    const auto& application = program.application();
    // With no screen left, the player was shown why in a message box.
    program.window()->run(options.framesGiven ? options.frames : 0,
                          [&application] { return application->hasNoScreenLeft() || StopSignals::caught() != 0; });
    program.stop();
    if (const int signal = StopSignals::caught()) return StopSignals::exitStatus(signal);
    return application->hasNoScreenLeft() ? UNPLAYABLE_STATUS : 0;
}

}  // namespace

int main(int argc, char** argv) {
    using platform::core::ErrorHook;
    // All the program says on standard error goes through the error hook; until the
    // options tell whether the run is verbose, only notices are printed.
    ErrorHook::setSink(app::StandardErrorSink(false));
    std::string error;
    const auto options = app::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        ErrorHook::notice(error + "\n" + app::CommandLine::usage());
        return 2;
    }
    if (options->help) {
        std::fputs(app::CommandLine::usage().c_str(), stdout);
        return 0;
    }
    ErrorHook::setSink(app::StandardErrorSink(options->verbose));
    std::optional<platform::host::TouchScript> touches;
    if (!options->touchesFile.empty()) {
        touches = platform::host::TouchScript::load(options->touchesFile, error);
        if (!touches) {
            ErrorHook::notice("--touches: " + error + "\n" + app::CommandLine::usage());
            return 2;
        }
    }
    // Before anything is saved: from here on a signal to stop ends the run through its
    // stop, as a closed window does.
    platform::host::StopSignals::catchThem();
    // What stops a run that would have opened a window is shown on the desktop too.
    if (!options->headless) platform::host::SdlHost::showMessagesWithoutAWindow();
    const app::ProgramStart started = app::ProgramSetup::start(*options);
    if (started.program == nullptr) {
        ErrorHook::notice(started.why);
        return started.status;
    }
    if (started.program->window() != nullptr) return runWindow(*started.program, *options);
    return runHeadless(*started.program, *options, touches);
}
