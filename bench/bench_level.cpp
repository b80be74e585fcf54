// The demo's first scene ("harbour") at the phone-x size (2436x1125, its zoom from the
// device's model), from its files to the first playable frame on the headless host,
// through the real loaders, the rasteriser and the renderer: how long the level takes to
// become playable, in wall time and in frames of the waiting clock, the longest single
// frame while it loads, the process's peak memory, and then one steady frame of the
// level (update and render) while the hero walks, against the 16.7 ms of a frame.
//
// The program's common start-up (the shell, the common parts, the resources library)
// runs first, as the program runs it, and is timed apart.
//
// By default the frames up to the playable one are paced in real time, 60 a second, and
// files decoded on worker threads are taken in at the first frame after they are ready,
// as the window host does: a frame never waits for them. With --fixed-ticks every frame
// runs at once and waits for the decoding asked for on the frame before, as the headless
// host does by default (the frames of a test).

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/CommandLine.h"
#include "app/ProgramSetup.h"
#include "app/ProgramStart.h"
#include "app/RunningProgram.h"
#include "app/demo/DemoRouteState.h"
#include "app/shell/DeviceProfile.h"
#include "app/shell/Pelagrin.h"
#include "orvanta/levels/ClockWait.h"
#include "orvanta/levels/Level.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/entities/persistent/hero/WalkState.h"
#include "platform/core/BackgroundJobs.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppFolders.h"
#include "support/GoalVerdict.h"
#include "support/PeakResident.h"

namespace {

using Clock = std::chrono::steady_clock;
using orvanta::levels::Level;

constexpr double FRAME_BUDGET_MS = 1000.0 / 60.0;
constexpr int MAX_START_UP_FRAMES = 600;
constexpr int MAX_LOADING_FRAMES = 600;
constexpr int WARM_UP_FRAMES = 60;
constexpr int MEASURED_FRAMES = 400;
// The process's peak so far, in MB of 1024 KiB.
constexpr int PEAK_RESIDENT_GOAL_MB = 300;
// Two points of the harbour's floor with no entity's collider between them.
constexpr int WALK_LEFT = 960;
constexpr int WALK_RIGHT = 1170;

double milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

const app::shell::DeviceProfile& phoneX() {
    const app::shell::DeviceProfile* profile = app::shell::DeviceProfile::find("phone-x");
    return profile != nullptr ? *profile : app::shell::DeviceProfile::defaultProfile();
}

// The device facts the program sets from --device phone-x.
// Holds each frame back to its place on a 60-a-second schedule; without pacing, none.
class FramePacing {
public:
    explicit FramePacing(bool realTime) : realTime_(realTime), start_(Clock::now()) {}

    void waitForNextFrame() {
        if (!realTime_) return;
        ++frames_;
        std::this_thread::sleep_until(start_ +
                                      std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double, std::milli>(frames_ * FRAME_BUDGET_MS)));
    }

private:
    bool realTime_;
    Clock::time_point start_;
    long frames_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    bool realTime = true;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--fixed-ticks") {
            realTime = false;
        } else {
            std::fprintf(stderr, "usage: bench_level [--fixed-ticks]\n");
            return 2;
        }
    }

    int reports = 0;
    std::string firstReport;
    platform::core::ErrorHook::setSink([&](const platform::core::ErrorHook::Report& report) {
        if (reports++ == 0) firstReport = report.message;
    });

    const std::filesystem::path storage =
        std::filesystem::temp_directory_path() / ("pelagrin-bench-level-" + std::to_string(::getpid()));
    std::filesystem::create_directories(storage);

    // The level's start is the moment the shell builds it.
    std::optional<Clock::time_point> levelStart;
    auto states = app::shell::Pelagrin::gameStateTypes();
    const auto route = com::kovra::core::stateFactory<app::demo::DemoRouteState>();
    states.enterState = states.menuState = states.robotState = route;
    states.level = [&levelStart, build = states.level](const std::string& name) {
        if (!levelStart) levelStart = Clock::now();
        return build(name);
    };

    app::CommandLine program;
    program.headless = true;
    program.applicationFolder = PELAGRIN_DEMO_APP;
    program.storageFolder = storage.string();
    program.device = phoneX().name;
    program.locale = "en_US";
    app::ProgramSetup::StandIns standIns;
    standIns.states = std::move(states);
    if (realTime) standIns.backgroundDelivery = platform::core::BackgroundJobs::Delivery::WhenFinished;
    FramePacing pacing(realTime);
    const auto startUpBegin = Clock::now();
    const app::ProgramStart started = app::ProgramSetup::start(program, std::move(standIns));
    if (started.program == nullptr) {
        std::fprintf(stderr, "bench_level: %s\n", started.why.c_str());
        return 1;
    }
    platform::host::HeadlessHost& host = *started.program->headless();
    const auto& application = started.program->application();
    const auto level = [&] { return std::dynamic_pointer_cast<Level>(application->currentGameState()); };

    // The common start-up, up to the frame that builds the level.
    int startUpFrames = 0;
    while (!levelStart && startUpFrames < MAX_START_UP_FRAMES) {
        if (startUpFrames > 0) pacing.waitForNextFrame();
        host.tick();
        ++startUpFrames;
    }
    if (!levelStart || level() == nullptr) {
        std::fprintf(stderr, "bench_level: the level did not start (%d reports: %s)\n", reports, firstReport.c_str());
        return 1;
    }
    // The frame that finished the start-up built the level: what came before the level's
    // start is the start-up's, the rest is the level's first loading frame.
    const double startUpMs = milliseconds(*levelStart - startUpBegin);
    double longestLoadingMs = milliseconds(Clock::now() - *levelStart);
    int loadingFrames = 1;
    int clockFramesSeen = 0;
    int lastClockFrame = -1;
    const auto noteClock = [&] {
        const auto scene = level();
        if (scene == nullptr || scene->clockWait() == nullptr) return;
        const int shown = scene->clockWait()->shownFrame();
        if (shown != lastClockFrame) ++clockFramesSeen;
        lastClockFrame = shown;
    };
    noteClock();
    while (!(level() != nullptr && level()->isPlaying()) && loadingFrames < MAX_LOADING_FRAMES) {
        pacing.waitForNextFrame();
        const auto begin = Clock::now();
        host.tick();
        longestLoadingMs = std::max(longestLoadingMs, milliseconds(Clock::now() - begin));
        ++loadingFrames;
        noteClock();
    }
    const double loadMs = milliseconds(Clock::now() - *levelStart);
    const auto scene = level();
    if (scene == nullptr || !scene->isPlaying() || scene->hero() == nullptr) {
        std::fprintf(stderr, "bench_level: the level did not become playable (%d reports: %s)\n", reports,
                     firstReport.c_str());
        return 1;
    }

    // The hero walks to and fro on the floor; frames that set out or arrive are not
    // steady frames of walking and are not measured.
    const auto& hero = scene->hero();
    bool toRight = true;
    const auto walkOn = [&] {
        if (hero->isWalking()) return;
        hero->setNewPosition(toRight ? WALK_RIGHT : WALK_LEFT);
        hero->changeState(hero->walkState());
        toRight = !toRight;
    };
    hero->teleport(0, WALK_LEFT, 1);
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        walkOn();
        host.tick();
    }
    double walkingMs = 0;
    int walkingFrames = 0;
    for (int i = 0; i < MEASURED_FRAMES; ++i) {
        walkOn();
        const bool walking = hero->isWalking();
        const auto begin = Clock::now();
        host.tick();
        const double frameMs = milliseconds(Clock::now() - begin);
        if (walking && hero->isWalking()) {
            walkingMs += frameMs;
            ++walkingFrames;
        }
    }

    std::printf("start-up time: %.1f ms (%d frames, the last shared with the level)\n", startUpMs, startUpFrames);
    std::printf("load time: %.1f ms\n", loadMs);
    std::printf("frames to playable: %d (clock pictures shown: %d)\n", loadingFrames, clockFramesSeen);
    std::printf("longest loading frame: %.1f ms\n", longestLoadingMs);
    const double peakMegabytes = bench_support::peakResidentMegabytes();
    std::printf("peak RSS: %.1f MB\n", peakMegabytes);
    std::printf("level frame budget fraction: %.4f (walking frames: %d, reports: %d)\n",
                walkingFrames > 0 ? walkingMs / walkingFrames / FRAME_BUDGET_MS : 0.0, walkingFrames, reports);
    bench_support::printGoal(
        "level frame budget fraction < 1",
        walkingFrames > 0 ? std::optional(walkingMs / walkingFrames < FRAME_BUDGET_MS) : std::nullopt);
    bench_support::printGoal("peak RSS < " + std::to_string(PEAK_RESIDENT_GOAL_MB) + " MB",
                             peakMegabytes >= 0 ? std::optional(peakMegabytes < PEAK_RESIDENT_GOAL_MB) : std::nullopt);
    if (reports > 0) std::fprintf(stderr, "bench_level: first report: %s\n", firstReport.c_str());

    if (const auto state = application->currentGameState()) state->dispose();
    std::error_code ignored;
    std::filesystem::remove_all(storage, ignored);
    return 0;
}
