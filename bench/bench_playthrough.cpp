// The whole demo's touch script (tests/fixtures/playthrough/full.touches) played from the
// program's first frame with every render thread the process may use, on the headless
// host with the program's own set-up. Every frame (update and render), the loading ones
// included, is timed against the 16.7 ms of a frame; prints the mean and the worst
// frame's share of that budget, then the five worst frames with the screen they ran on
// (the screen before the frame, and after it when the frame changed it) and how much of
// it the main thread stood waiting for a file decoded on a worker (the deterministic
// delivery of the headless host, which the script's frame counts rely on, waits at the
// next tick; the window host never waits), so a slow frame's cause shows.
//
// The run is on the default device (1334x750) unless `--device` names another profile. A
// script whose taps are in that device's pixels follows the same playthrough nowhere else:
// the design area is scaled to cover the screen (by the width on both phones, not the
// height), the model text chooses a different zoom (1.35 on the default phone, 1.12 on
// phone-x) and the camera follows the hero with its own clamps, while the menus and panels
// are laid out in device pixels by the height or anchored to the screen's edges. The
// screen the run ends on is printed, so a run that went astray shows.
//
//   bench_playthrough [--device NAME] [SCRIPT]

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ProgramSetup.h"
#include "app/demo/StageTargets.h"
#include "app/shell/DeviceProfile.h"
#include "app/shell/Pelagrin.h"
#include "com/kovra/core/GameState.h"
#include "platform/core/BackgroundJobs.h"
#include "platform/core/ErrorHook.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/TouchScript.h"
#include "support/GoalVerdict.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::host::TouchScript;

constexpr double FRAME_BUDGET_MS = 1000.0 / 60.0;
constexpr std::size_t WORST_FRAMES_SHOWN = 5;

struct TimedFrame {
    double ms = 0;
    double waitedMs = 0;
    int frame = 0;
    std::string screenBefore;
    std::string screenAfter;
};

// The script's length, from its first line "# frames N"; else its last touch's frame.
int scriptFrames(const std::filesystem::path& file, const TouchScript& script) {
    std::FILE* in = std::fopen(file.c_str(), "r");
    int frames = 0;
    if (in != nullptr) {
        if (std::fscanf(in, "# frames %d", &frames) != 1) frames = 0;
        std::fclose(in);
    }
    if (frames <= 0 && !script.touches().empty()) frames = script.touches().back().frame;
    return frames;
}

}  // namespace

int main(int argc, char** argv) {
    std::string device = app::shell::DeviceProfile::defaultProfile().name;
    std::filesystem::path scriptFile = std::filesystem::path(PELAGRIN_FIXTURES) / "playthrough" / "full.touches";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--device" && i + 1 < argc) {
            device = argv[++i];
            if (app::shell::DeviceProfile::find(device) == nullptr) {
                std::fprintf(stderr, "bench_playthrough: no device profile %s\n", device.c_str());
                return 2;
            }
        } else {
            scriptFile = argument;
        }
    }
    std::string error;
    const auto script = TouchScript::load(scriptFile, error);
    if (!script) {
        std::fprintf(stderr, "bench_playthrough: %s\n", error.c_str());
        return 2;
    }
    const int frames = scriptFrames(scriptFile, *script);

    int reports = 0;
    std::string firstReport;
    platform::core::ErrorHook::setSink([&](const platform::core::ErrorHook::Report& report) {
        if (reports++ == 0) firstReport = report.message;
    });

    const auto storage =
        std::filesystem::temp_directory_path() / ("pelagrin-bench-playthrough-" + std::to_string(::getpid()));
    std::filesystem::remove_all(storage);
    app::CommandLine program;
    program.headless = true;
    program.storageFolder = storage.string();
    program.device = device;
    const platform::host::HostSettings settings = app::ProgramSetup::apply(program);
    platform::host::HeadlessHost host(settings);
    const auto application = app::ProgramSetup::startApplication(host.stage());

    const auto screenName = [&application] {
        const auto state = application->currentGameState();
        return state ? state->id() : std::string("(none)");
    };
    double totalMs = 0;
    double totalWaitedMs = 0;
    std::vector<TimedFrame> worst;  // the slowest first, at most WORST_FRAMES_SHOWN
    app::demo::StageTargets targets(host.stage());
    for (int frame = 1; frame <= frames; ++frame) {
        std::string before = screenName();
        const auto begin = Clock::now();
        const auto waitedBefore = platform::core::BackgroundJobs::main().waited();
        host.tick();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        const double waitedMs =
            std::chrono::duration<double, std::milli>(platform::core::BackgroundJobs::main().waited() - waitedBefore)
                .count();
        totalWaitedMs += waitedMs;
        totalMs += ms;
        if (worst.size() < WORST_FRAMES_SHOWN || ms > worst.back().ms) {
            std::string after = screenName();
            if (after == before) after.clear();
            const auto place = std::find_if(worst.begin(), worst.end(), [ms](const TimedFrame& f) { return ms > f.ms; });
            worst.insert(place, TimedFrame{ms, waitedMs, frame, std::move(before), std::move(after)});
            if (worst.size() > WORST_FRAMES_SHOWN) worst.pop_back();
        }
        script->send(frame, host, &targets);
    }

    const auto state = application->currentGameState();
    std::printf("playthrough frames: %d on %s at %dx%d, render threads %d, ending on \"%s\" (reports: %d)\n", frames,
                device.c_str(), settings.width, settings.height, settings.renderThreads,
                state ? state->id().c_str() : "", reports);
    std::printf("playthrough mean frame budget fraction: %.4f\n",
                frames > 0 ? totalMs / frames / FRAME_BUDGET_MS : 0.0);
    std::printf("playthrough worst frame budget fraction: %.4f (frame %d)\n",
                worst.empty() ? 0.0 : worst.front().ms / FRAME_BUDGET_MS, worst.empty() ? 0 : worst.front().frame);
    std::printf("playthrough time waiting for a worker at a tick: %.1f ms in all (%.4f of the frames' time)\n",
                totalWaitedMs, totalMs > 0 ? totalWaitedMs / totalMs : 0.0);
    bench_support::printGoal("playthrough mean frame budget fraction < 1",
                             frames > 0 ? std::optional(totalMs / frames < FRAME_BUDGET_MS) : std::nullopt);
    bench_support::printGoal("playthrough worst frame budget fraction < 1",
                             worst.empty() ? std::nullopt : std::optional(worst.front().ms < FRAME_BUDGET_MS));
    for (const TimedFrame& f : worst) {
        std::printf("  frame %5d: %7.2f ms, %6.3f budgets (%6.2f ms waiting for a worker), on \"%s\"%s%s%s\n",
                    f.frame, f.ms, f.ms / FRAME_BUDGET_MS, f.waitedMs, f.screenBefore.c_str(), f.screenAfter.empty() ? "" : " -> \"", f.screenAfter.c_str(),
                    f.screenAfter.empty() ? "" : "\"");
    }
    if (reports > 0) std::fprintf(stderr, "bench_playthrough: first report: %s\n", firstReport.c_str());

    app::ProgramSetup::stopApplication(application);
    host.tick();
    std::error_code ignored;
    std::filesystem::remove_all(storage, ignored);
    return 0;
}
