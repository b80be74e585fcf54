#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/FrameStats.h"
#include "app/ProgramSetup.h"
#include "app/demo/DemoTour.h"
#include "app/shell/Pelagrin.h"
#include "platform/core/ErrorHook.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/SdlHost.h"
#include "platform/host/TouchScript.h"

namespace {

std::string frameFileName(std::int64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05lld.png", static_cast<long long>(frame));
    return name;
}

int runHeadless(const platform::host::HostSettings& settings, const app::CommandLine& options,
                const std::optional<platform::host::TouchScript>& touches) {
    platform::host::HeadlessHost host(settings);
    const auto application = app::ProgramSetup::startApplication(host.stage());

    auto tour = app::demo::DemoTour::harbour();
    const bool shots = !options.screenshotFolder.empty();
    if (shots) std::filesystem::create_directories(options.screenshotFolder);
    app::FrameStats stats(settings.frameRate);
    for (int frame = 1; frame <= options.frames; ++frame) {
        stats.begin();
        host.tick();
        if (touches) {
            touches->send(frame, host);
        } else {
            tour.step(*application, host);
        }
        stats.end();
        const bool wanted = options.shots.empty()
                                ? frame % options.every == 0 || frame == options.frames
                                : std::find(options.shots.begin(), options.shots.end(), frame) != options.shots.end();
        if (shots && wanted) {
            const auto path = std::filesystem::path(options.screenshotFolder) / frameFileName(frame);
            if (!host.saveFrame(path)) platform::core::ErrorHook::report("could not write " + path.string());
        }
    }
    app::ProgramSetup::stopApplication(application);
    if (options.stats) std::printf("frame time budget fraction: %.3f\n", stats.budgetFraction());
    return 0;
}

int runWindow(platform::host::SdlHost& host, const app::CommandLine& options) {
    const auto application = app::ProgramSetup::startApplication(host.stage());
    host.run(options.framesGiven ? options.frames : 0);
    app::ProgramSetup::stopApplication(application);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = app::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "pelagrin: %s\n%s", error.c_str(), app::CommandLine::usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::CommandLine::usage().c_str(), stdout);
        return 0;
    }
    std::optional<platform::host::TouchScript> touches;
    if (!options->touchesFile.empty()) {
        touches = platform::host::TouchScript::load(options->touchesFile, error);
        if (!touches) {
            std::fprintf(stderr, "pelagrin: --touches: %s\n%s", error.c_str(), app::CommandLine::usage().c_str());
            return 2;
        }
    }
    platform::core::ErrorHook::setSink([verbose = options->verbose](const std::string& message) {
        if (verbose) std::fprintf(stderr, "%s\n", message.c_str());
    });
    const platform::host::HostSettings settings = app::ProgramSetup::apply(*options);

    if (!options->headless) {
        std::string windowError;
        if (auto host = platform::host::SdlHost::open(settings, windowError)) return runWindow(*host, *options);
        platform::core::ErrorHook::report(windowError + "; running headless");
    }
    return runHeadless(settings, *options, touches);
}
