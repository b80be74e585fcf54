// The demo's intro video at the phone-x size (2436x1125) through the stage's video
// plane on the headless host, paced like the window host: one tick every 16.7 ms of real
// time, the decoder working ahead on its own thread in between. What a displayed frame
// costs the main thread (the stream's tick and the stage's render with the picture
// under it), as a fraction of the frame budget; the goal is 0.25 or less on two cores.
// Beside it, the decoder thread's CPU time a displayed frame, as a fraction of one
// core's frame budget (goal 0.5 or less), and what the process's other threads (the
// conversion's slices, the render threads) spent.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/CommandLine.h"
#include "app/ProgramSetup.h"
#include "app/ProgramStart.h"
#include "app/RunningProgram.h"
#include "app/shell/Pelagrin.h"
#include "orvanta/enterState/EnterState.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/UsableCores.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppFolders.h"
#include "platform/media/NetConnection.h"
#include "platform/media/NetStream.h"
#include "support/GoalVerdict.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double FRAME_BUDGET_MS = 1000.0 / 60.0;
constexpr int PHONE_X_WIDTH = 2436;
constexpr int PHONE_X_HEIGHT = 1125;
constexpr int MAX_FRAMES = 60 * 20;

double milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

double cpuMilliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Milliseconds per displayed frame while the video plays.
struct VideoFigures {
    double mainThread = 0;  // wall time of the ticks
    double decoderCpu = 0;
    double otherThreadsCpu = 0;  // all but the main thread and the decoder's
};

// Nullopt when the video did not play to its end.
std::optional<VideoFigures> videoFrameMilliseconds(const std::string& url, int& framesShown) {
    platform::host::HostSettings settings;
    settings.width = PHONE_X_WIDTH;
    settings.height = PHONE_X_HEIGHT;
    platform::host::HeadlessHost host(settings);
    // Paced on the real clock, as in a window: a tick shows what is ready.
    platform::media::NetStream::setExactFrames(false);

    auto connection = std::make_shared<platform::media::NetConnection>();
    connection->connect(std::nullopt);
    auto stream = std::make_shared<platform::media::NetStream>(connection);
    // The viewport the start-up gives the intro video: full height, centred.
    const double width = std::floor(PHONE_X_HEIGHT * 2688.0 / 1242.0 + 0.5);
    auto& plane = *host.stage().stageVideos().at(0);
    plane.setViewPort(platform::display::Rectangle((PHONE_X_WIDTH - width) * 0.5, 0, width, PHONE_X_HEIGHT));
    plane.attachNetStream(stream);
    const double processCpuBefore = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
    const double mainCpuBefore = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    stream->play(url);

    double busy = 0;
    std::chrono::nanoseconds decoderCpu{0};
    framesShown = 0;
    auto nextFrame = Clock::now();
    for (int i = 0; i < MAX_FRAMES && stream->isPlaying(); ++i) {
        std::this_thread::sleep_until(nextFrame);
        nextFrame += std::chrono::microseconds(16667);
        const auto start = Clock::now();
        host.tick();
        busy += milliseconds(Clock::now() - start);
        ++framesShown;
        // The stream lets its decoder go at the end: its last figure is kept.
        decoderCpu = std::max(decoderCpu, stream->decoderCpuTime());
    }
    const double processCpu = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - processCpuBefore;
    const double mainCpu = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - mainCpuBefore;
    platform::media::NetStream::setExactFrames(true);
    if (stream->isPlaying() || framesShown == 0) return std::nullopt;
    VideoFigures figures;
    figures.mainThread = busy / framesShown;
    figures.decoderCpu = milliseconds(decoderCpu) / framesShown;
    figures.otherThreadsCpu = std::max(0.0, processCpu - mainCpu - milliseconds(decoderCpu)) / framesShown;
    return figures;
}

// Frames from the program's first to the first in which the title takes touches, on a
// run after the first play (no headphones), with the video played to its end; -1 when
// the title never came.
int startToTitleFrames(const std::string& app, int& videoFrames) {
    const auto storage = std::filesystem::temp_directory_path() / "pelagrin-bench-video-start";
    std::filesystem::remove_all(storage);
    std::filesystem::create_directories(storage);
    std::ofstream(storage / "firstTime") << "1";
    ::app::CommandLine program;
    program.headless = true;
    program.applicationFolder = app;
    program.storageFolder = storage.string();
    program.device = "phone-x";
    ::app::ProgramStart started = ::app::ProgramSetup::start(program);
    if (started.program == nullptr) return -1;
    platform::host::HeadlessHost& host = *started.program->headless();
    const auto& application = started.program->application();
    videoFrames = 0;
    for (int frame = 1; frame <= MAX_FRAMES; ++frame) {
        host.tick();
        if (application->startStep() == app::shell::Pelagrin::StartStep::Video) videoFrames = frame;
        const auto title = std::dynamic_pointer_cast<orvanta::enterState::EnterState>(application->currentGameState());
        if (title != nullptr && title->isBuilt()) {
            started.program->stop();
            std::filesystem::remove_all(storage);
            return frame;
        }
    }
    started.program->stop();
    std::filesystem::remove_all(storage);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string app = argc > 1 ? argv[1] : PELAGRIN_DEMO_APP;
    const std::string url = "file://" + app + "/enterState/splash.mp4";
    platform::core::ErrorHook::setSink(
        [](const platform::core::ErrorHook::Report& report) { std::fprintf(stderr, "%s\n", report.message.c_str()); });

    int frames = 0;
    const std::optional<VideoFigures> figures = videoFrameMilliseconds(url, frames);
    if (!figures) {
        std::fprintf(stderr, "the intro video did not play to its end: %s\n", url.c_str());
        return 1;
    }
    std::printf("video frames displayed: %d\n", frames);
    const double perFrame = figures->mainThread;
    std::printf("video main-thread ms per frame: %.3f\n", perFrame);
    std::printf("video frame budget fraction: %.3f\n", perFrame / FRAME_BUDGET_MS);
    std::printf("video decoder thread CPU ms per frame: %.3f\n", figures->decoderCpu);
    std::printf("video decoder thread budget fraction: %.3f\n", figures->decoderCpu / FRAME_BUDGET_MS);
    std::printf("video other threads CPU ms per frame: %.3f\n", figures->otherThreadsCpu);
    std::printf("hardware threads: %u\n", std::max(1u, std::thread::hardware_concurrency()));
    // The goal is set for two cores: on more, meeting it says little.
    const int cores = platform::core::usableCores();
    std::printf("cores the process may use: %d\n", cores);
    bench_support::printGoal("video frame budget fraction <= 0.25 on two cores",
                             cores == 2 ? std::optional(perFrame <= 0.25 * FRAME_BUDGET_MS) : std::nullopt);
    bench_support::printGoal("video decoder thread budget fraction <= 0.5 of one core",
                             figures->decoderCpu <= 0.5 * FRAME_BUDGET_MS);

    int videoFrames = 0;
    const int toTitle = startToTitleFrames(app, videoFrames);
    if (toTitle < 0) {
        std::fprintf(stderr, "the start did not reach the title\n");
        return 1;
    }
    std::printf("start to title frames: %d\n", toTitle);
    std::printf("start video frames: %d\n", videoFrames);
    std::printf("start beyond the video frames: %d\n", toTitle - videoFrames);
    return 0;
}
