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
// screen the run ends on is printed, so a run that went astray shows. So is the process's
// peak resident memory over the whole run, as the kernel counts it (goal on phone-x,
// headless).
//
// With `--window` the same script plays in the window host instead, on SDL's offscreen (or
// dummy) video driver, paced at 60 frames a second on the real clock: results of workers
// are taken in when they are finished and video pictures when they are decoded, so no
// frame waits, and each frame (its tick and the picture's upload) is timed the same way.
// Late results may leave a touch of the script without its target; the reports and the
// screen the run ends on say so.
//
// With `--disk-writer` besides, a thread writes a large file beside the storage folder, on
// the same file system, and syncs it, over and over until the run ends: another program
// keeping the disk busy, under which a sync takes seconds. The game's saves must not make
// a frame wait for it; the lines are those of the window's, named "window, disk writer".
//
// Every run is a new player's first session, from an empty storage folder to the program's
// stop, each frame timed with the touches handled in it. It says whether the script
// reached its end (every named touch found its target, the game was completed and the run
// ends on the title): one that did not played some other session, so its goals are "not
// measured". Beside the worst frame and the frames over budget it prints the fsync and
// fdatasync calls made on the main thread (counted in the process as they are made:
// MainThreadSyncs), in the frames and, apart, before the first frame and at the stop.
//
//   bench_playthrough [--device NAME] [--window [--disk-writer]] [SCRIPT]

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/ProgramSetup.h"
#include "app/ProgramStart.h"
#include "app/RunningProgram.h"
#include "app/demo/StageTargets.h"
#include "app/shell/DeviceProfile.h"
#include "app/shell/Pelagrin.h"
#include "com/kovra/core/GameState.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/menu/GameStatus.h"
#include "platform/core/BackgroundJobs.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/Singleton.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/SdlHost.h"
#include "platform/host/TouchScript.h"
#include "platform/host/TouchTargets.h"
#include "platform/host/TouchTracker.h"
#include "playthrough/RunSyncs.h"
#include "playthrough/ScriptEnd.h"
#include "support/GoalVerdict.h"
#include "support/PeakResident.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::host::TouchScript;

constexpr double FRAME_BUDGET_MS = 1000.0 / 60.0;
constexpr std::size_t WORST_FRAMES_SHOWN = 5;
// The whole run's peak, in MB of 1024 KiB, on the phone the goals are set for.
constexpr int PEAK_RESIDENT_GOAL_MB = 300;

struct TimedFrame {
    double ms = 0;
    double waitedMs = 0;
    int syncs = 0;
    int frame = 0;
    std::string screenBefore;
    std::string screenAfter;
};

// Every frame's time, and the slowest ones with the screens they ran on. The frames before
// `settledFrom` (the first second of a window's run, which waits for the first screens'
// images and the video's first picture as any start does) are kept apart from the worst.
class FrameRecord {
public:
    // The main thread's syncs in each frame are counted into `syncs`.
    FrameRecord(std::function<std::string()> screenName, int settledFrom, playthrough::RunSyncs& syncs)
        : screenName_(std::move(screenName)), settledFrom_(settledFrom), runSyncs_(syncs) {}

    // Times `tick` as frame `frame`.
    void time(int frame, const std::function<void()>& tick) {
        std::string before = screenName_();
        const auto begin = Clock::now();
        const auto waitedBefore = platform::core::BackgroundJobs::main().waited();
        const int syncs = runSyncs_.inFrame(tick);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        const double waitedMs =
            std::chrono::duration<double, std::milli>(platform::core::BackgroundJobs::main().waited() - waitedBefore)
                .count();
        totalWaitedMs_ += waitedMs;
        totalMs_ += ms;
        ++frames_;
        if (ms > FRAME_BUDGET_MS) {
            ++overBudget_;
            syncsOverBudget_ += syncs;
        }
        TimedFrame& worst = frame < settledFrom_ ? worstStarting_ : worstSettled_;
        if (ms > worst.ms) worst = TimedFrame{ms, waitedMs, syncs, frame, {}, {}};
        if (worst_.size() < WORST_FRAMES_SHOWN || ms > worst_.back().ms) {
            std::string after = screenName_();
            if (after == before) after.clear();
            const auto place =
                std::find_if(worst_.begin(), worst_.end(), [ms](const TimedFrame& f) { return ms > f.ms; });
            worst_.insert(place, TimedFrame{ms, waitedMs, syncs, frame, std::move(before), std::move(after)});
            if (worst_.size() > WORST_FRAMES_SHOWN) worst_.pop_back();
        }
    }

    double mean() const { return frames_ > 0 ? totalMs_ / frames_ : 0.0; }

    // `prefix` names the run in the fractions' lines ("playthrough", "window").
    void print(const std::string& prefix) const {
        std::printf("%s mean frame budget fraction: %.4f\n", prefix.c_str(), mean() / FRAME_BUDGET_MS);
        std::printf("%s worst frame budget fraction: %.4f (frame %d; from frame %d)\n", prefix.c_str(),
                    worstSettled_.ms / FRAME_BUDGET_MS, worstSettled_.frame, settledFrom_);
        std::printf("%s first frames' worst frame budget fraction: %.4f (frame %d; before frame %d)\n", prefix.c_str(),
                    worstStarting_.ms / FRAME_BUDGET_MS, worstStarting_.frame, settledFrom_);
        std::printf("%s frames over budget: %d of %d\n", prefix.c_str(), overBudget_, frames_);
        std::printf(
            "%s main-thread syncs: %d in the frames (%d in the worst frame, %d in frames over budget); %d before "
            "the first frame, %d at the stop\n",
            prefix.c_str(), runSyncs_.inFrames(), worstSettled_.syncs, syncsOverBudget_, runSyncs_.beforeFirstFrame(),
            runSyncs_.atStop());
        std::printf("%s time waiting for a worker at a tick: %.1f ms in all (%.4f of the frames' time)\n",
                    prefix.c_str(), totalWaitedMs_, totalMs_ > 0 ? totalWaitedMs_ / totalMs_ : 0.0);
        printWorst();
    }

    // The headless host runs frames back to back on a virtual clock, so that runs repeat
    // byte for byte: work a device spreads over frames is done at once there, so its worst
    // frame is information, not a goal. A window's run is paced on the real clock as a
    // device runs, and its frames are what a player meets.
    // Under another program's disk writes a frame may take longer, but never waits for
    // the disk: 3 budgets at most, and no sync on the main thread. A run whose script did
    // not reach its end (`measured` false) played some other session: no goal is measured.
    void printGoals(const std::string& prefix, bool window, bool diskWriter, bool measured) const {
        const auto verdict = [this, measured](bool met) {
            return measured && frames_ > 0 ? std::optional(met) : std::nullopt;
        };
        bench_support::printGoal(prefix + " mean frame budget fraction < 1", verdict(mean() < FRAME_BUDGET_MS));
        if (!window) return;
        const double worstBudgets = diskWriter ? 3.0 : 2.0;
        bench_support::printGoal(
            prefix + " worst frame budget fraction <= " + (diskWriter ? "3.0" : "2.0") + " outside the first second",
            verdict(worstSettled_.ms <= worstBudgets * FRAME_BUDGET_MS));
        bench_support::printGoal(prefix + " frames over budget under 1%", verdict(overBudget_ * 100 < frames_));
        if (diskWriter)
            bench_support::printGoal(prefix + " no main-thread sync in the frames", verdict(runSyncs_.inFrames() == 0));
    }

private:
    void printWorst() const {
        for (const TimedFrame& f : worst_) {
            std::printf(
                "  frame %5d: %7.2f ms, %6.3f budgets (%6.2f ms waiting for a worker, %d main-thread syncs), on "
                "\"%s\"%s%s%s\n",
                f.frame, f.ms, f.ms / FRAME_BUDGET_MS, f.waitedMs, f.syncs, f.screenBefore.c_str(),
                f.screenAfter.empty() ? "" : " -> \"", f.screenAfter.c_str(), f.screenAfter.empty() ? "" : "\"");
        }
    }

    std::function<std::string()> screenName_;
    const int settledFrom_;
    double totalMs_ = 0;
    double totalWaitedMs_ = 0;
    int frames_ = 0;
    int overBudget_ = 0;
    playthrough::RunSyncs& runSyncs_;
    int syncsOverBudget_ = 0;
    TimedFrame worstStarting_;
    TimedFrame worstSettled_;
    std::vector<TimedFrame> worst_;  // the slowest first, at most WORST_FRAMES_SHOWN
};

// The stage's targets, counting the named ones of the script that were not found (a
// touch that then goes without its target).
class CountedTargets : public platform::host::TouchTargets {
public:
    explicit CountedTargets(platform::display::Stage& stage) : targets_(stage) {}

    std::optional<platform::display::Point> locate(std::string_view name) override {
        std::optional<platform::display::Point> point = targets_.locate(name);
        if (!point) ++missed_;
        return point;
    }
    int missed() const { return missed_; }

private:
    app::demo::StageTargets targets_;
    int missed_ = 0;
};

// A window with no display: the offscreen video driver, or the dummy one where this SDL
// has none; no sound card. Null, with SDL's reason printed, when neither opens.
std::unique_ptr<platform::host::SdlHost> openOffscreenWindow(const platform::host::HostSettings& settings) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::host::SdlHost::WindowOptions window;
    window.width = settings.width / 2;
    window.height = settings.height / 2;
    std::string error;
    // A driver the caller chose is the only one tried.
    if (std::getenv("SDL_VIDEODRIVER") != nullptr) {
        if (auto host = platform::host::SdlHost::open(settings, error, window)) return host;
        std::fprintf(stderr, "bench_playthrough: %s\n", error.c_str());
        return nullptr;
    }
    for (const char* driver : {"offscreen", "dummy"}) {
        setenv("SDL_VIDEODRIVER", driver, 1);
        if (auto host = platform::host::SdlHost::open(settings, error, window)) return host;
    }
    std::fprintf(stderr, "bench_playthrough: %s\n", error.c_str());
    return nullptr;
}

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

// Another program busy with the disk: writes a file of 64 MiB and syncs it, again and
// again, until stopped.
class DiskWriter {
public:
    explicit DiskWriter(std::filesystem::path file) : file_(std::move(file)) {
        thread_ = std::jthread([this](const std::stop_token& stop) { run(stop); });
    }
    ~DiskWriter() {
        thread_.request_stop();
        thread_.join();
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
    }
    DiskWriter(const DiskWriter&) = delete;
    DiskWriter& operator=(const DiskWriter&) = delete;

    int rounds() const { return rounds_; }

private:
    static constexpr std::size_t CHUNK = 1u << 20;
    static constexpr int CHUNKS = 64;

    void run(const std::stop_token& stop) {
        const std::vector<char> chunk(CHUNK, 'w');
        while (!stop.stop_requested()) {
            const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd < 0) return;
            for (int i = 0; i < CHUNKS && !stop.stop_requested(); ++i) {
                if (::write(fd, chunk.data(), chunk.size()) < 0) break;
            }
            ::fsync(fd);
            ::close(fd);
            ++rounds_;
        }
    }

    std::filesystem::path file_;
    std::atomic<int> rounds_ = 0;
    std::jthread thread_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string device = app::shell::DeviceProfile::defaultProfile().name;
    std::filesystem::path scriptFile = std::filesystem::path(PELAGRIN_FIXTURES) / "playthrough" / "full.touches";
    bool window = false;
    bool diskWriter = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--device" && i + 1 < argc) {
            device = argv[++i];
            if (app::shell::DeviceProfile::find(device) == nullptr) {
                std::fprintf(stderr, "bench_playthrough: no device profile %s\n", device.c_str());
                return 2;
            }
        } else if (argument == "--window") {
            window = true;
        } else if (argument == "--disk-writer") {
            diskWriter = true;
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
    if (diskWriter && !window) {
        std::fprintf(stderr, "bench_playthrough: --disk-writer goes with --window\n");
        return 2;
    }
    const int frames = scriptFrames(scriptFile, *script);
    playthrough::RunSyncs syncs;

    int reports = 0;
    std::string firstReport;
    platform::core::ErrorHook::setSink([&](const platform::core::ErrorHook::Report& report) {
        if (reports++ == 0) firstReport = report.message;
    });

    const auto storage =
        std::filesystem::temp_directory_path() / ("pelagrin-bench-playthrough-" + std::to_string(::getpid()));
    std::filesystem::remove_all(storage);
    app::CommandLine program;
    program.headless = !window;
    program.storageFolder = storage.string();
    program.device = device;
    app::ProgramSetup::StandIns standIns;
    standIns.openWindow = [](const platform::host::HostSettings& settings, std::string&) {
        return openOffscreenWindow(settings);
    };
    const app::ProgramStart run = app::ProgramSetup::start(program, std::move(standIns));
    if (run.program == nullptr || (window && run.program->window() == nullptr)) return 2;
    platform::host::SdlHost* windowHost = run.program->window();
    platform::host::HeadlessHost* headless = run.program->headless();
    const platform::host::HostSettings& settings = window ? windowHost->settings() : headless->settings();
    platform::display::Stage& stage = run.program->stage();
    platform::host::TouchTracker& touches = run.program->touches();
    const auto& application = run.program->application();

    // The first second's frames: a window's run is paced, so they are its first second on
    // the real clock.
    FrameRecord record(
        [&application] {
            const auto state = application->currentGameState();
            return state ? state->id() : std::string("(none)");
        },
        settings.frameRate + 1, syncs);
    CountedTargets targets(stage);
    std::optional<DiskWriter> writer;
    if (diskWriter) writer.emplace(storage.parent_path() / (storage.filename().string() + "-disk-writer"));
    syncs.framesBegin();
    const auto started = Clock::now();
    for (int frame = 1; frame <= frames; ++frame) {
        if (window) {
            // Each frame at its time on the real clock, as the window's own loop runs them;
            // a late frame is followed at once.
            std::this_thread::sleep_until(started +
                                          std::chrono::microseconds(1'000'000LL * (frame - 1) / settings.frameRate));
        }
        // The frame's touches are handled in it, as a window's own loop takes a finger's
        // events with its tick: what a tap does (a save, a screen's start) is the frame's.
        record.time(frame, [&] {
            if (window) {
                windowHost->pumpEvents();
                windowHost->tick();
            } else {
                headless->tick();
            }
            script->send(frame, touches, &targets);
        });
    }

    const int writerRounds = writer ? writer->rounds() : 0;
    writer.reset();
    const auto state = application->currentGameState();
    const std::string ending = state ? state->id() : std::string();
    const auto& status = platform::core::Singleton<orvanta::menu::GameStatus>::current();
    const playthrough::ScriptEnd scriptEnd{targets.missed(), status != nullptr && status->hasCompletedGame, ending,
                                           orvanta::levels::AppCommunicationHelper::ENTER_STATE};
    const bool reachedEnd = scriptEnd.reached();
    const int reportsInRun = reports;

    // The session ends with the program's stop, as a player's does.
    syncs.stop([&] {
        run.program->stop();
        if (window) {
            windowHost->tick();
        } else {
            headless->tick();
        }
    });

    std::printf("playthrough frames: %d on %s at %dx%d in %s, render threads %d, ending on \"%s\" (reports: %d)\n",
                frames, device.c_str(), settings.width, settings.height, window ? "a window" : "the headless host",
                settings.renderThreads, ending.c_str(), reportsInRun);
    std::printf("%s\n", scriptEnd.line().c_str());
    const std::string prefix = diskWriter ? "window, disk writer" : window ? "window" : "playthrough";
    if (diskWriter) std::printf("disk writer: %d files of 64 MiB written and synced\n", writerRounds);
    record.print(prefix);
    record.printGoals(prefix, window, diskWriter, reachedEnd);
    const double peakMegabytes = bench_support::peakResidentMegabytes();
    std::printf("peak resident MB: %.1f\n", peakMegabytes);
    // A window's peak adds what SDL's renderer and the software GL driver hold, which a
    // device's own drivers do not: the goal is on the headless run.
    if (device == "phone-x" && !window) {
        bench_support::printGoal(
            "peak resident MB <= " + std::to_string(PEAK_RESIDENT_GOAL_MB) + " on phone-x",
            reachedEnd && peakMegabytes >= 0 ? std::optional(peakMegabytes <= PEAK_RESIDENT_GOAL_MB) : std::nullopt);
    }
    if (reports > 0) std::fprintf(stderr, "bench_playthrough: first report: %s\n", firstReport.c_str());

    std::error_code ignored;
    std::filesystem::remove_all(storage, ignored);
    return 0;
}
