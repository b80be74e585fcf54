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
// The script's taps are made on the default device (1334x750), so it is played there: on
// another device no single mapping of the taps follows the same playthrough. The design
// area is scaled to cover the screen (by the width on both phones, not the height), the
// model text chooses a different zoom (1.35 on the default phone, 1.12 on phone-x) and
// the camera follows the hero with its own clamps, while the menus and panels are laid
// out in device pixels by the height or anchored to the screen's edges. The screen the
// run ends on is printed, so a run that went astray shows.
//
//   bench_playthrough [SCRIPT]

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ProgramSetup.h"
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
    const std::filesystem::path scriptFile =
        argc > 1 ? std::filesystem::path(argv[1])
                 : std::filesystem::path(PELAGRIN_FIXTURES) / "playthrough" / "full.touches";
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
    program.device = app::shell::DeviceProfile::defaultProfile().name;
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
    auto next = script->touches().begin();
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
        for (; next != script->touches().end() && next->frame == frame; ++next) {
            const double x = next->x;
            const double y = next->y;
            switch (next->phase) {
                case TouchScript::Phase::Begin: host.touchBegin(TouchScript::TOUCH_ID, x, y); break;
                case TouchScript::Phase::Move: host.touchMove(TouchScript::TOUCH_ID, x, y); break;
                case TouchScript::Phase::End: host.touchEnd(TouchScript::TOUCH_ID, x, y); break;
            }
        }
    }

    const auto state = application->currentGameState();
    std::printf("playthrough frames: %d at %dx%d (the script's own device: its taps follow no other), render "
                "threads %d, ending on \"%s\" (reports: %d)\n",
                frames, settings.width, settings.height, settings.renderThreads, state ? state->id().c_str() : "",
                reports);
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
