#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/demo/DemoScene.h"
#include "com/kovra/core/CoreLoop.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppFolders.h"

namespace {

std::string frameFileName(std::int64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05lld.png", static_cast<long long>(frame));
    return name;
}

int runHeadless(const app::CommandLine& options) {
    platform::io::AppFolders::setApplicationFolder(options.applicationFolder.empty() ? PELAGRIN_DEFAULT_APP
                                                                                   : options.applicationFolder);
    platform::host::HostSettings settings;
    if (options.seedGiven) settings.seed = options.seed;
    platform::host::HeadlessHost host(settings);

    auto& loop = com::kovra::core::CoreLoop::getInstance();
    loop.startUpdate(host.stage());
    auto scene = app::demo::DemoScene::create(host.stage());
    loop.addObject(scene);

    const bool shots = !options.screenshotFolder.empty();
    if (shots) std::filesystem::create_directories(options.screenshotFolder);
    for (int frame = 1; frame <= options.frames; ++frame) {
        host.tick();
        // A tap now and then, so that a run shows input at work.
        if (frame % 90 == 30) {
            host.tap(host.stage().stageWidth() * (0.2 + 0.15 * ((frame / 90) % 5)), host.stage().stageHeight() * 0.55);
        }
        if (shots && (frame % options.every == 0 || frame == options.frames)) {
            const auto path = std::filesystem::path(options.screenshotFolder) / frameFileName(frame);
            if (!host.saveFrame(path)) platform::core::ErrorHook::report("could not write " + path.string());
        }
    }
    loop.removeObject(scene.get());
    scene->dispose();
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
    platform::core::ErrorHook::setSink([verbose = options->verbose](const std::string& message) {
        if (verbose) std::fprintf(stderr, "%s\n", message.c_str());
    });
    // Only the headless host exists so far: every run is headless.
    return runHeadless(*options);
}
